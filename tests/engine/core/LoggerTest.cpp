/*
 * Checks how a log entry gets its level and channel, what decides whether it is enabled, and how a
 * written line reaches the output callback. Each test puts a Logger on a local LogSink, declared
 * first so that it outlives the logger holding its address. The last test lends its logger to the
 * engine and has to put the old pointer back.
 */
#include "core/Logger.h"

#include "core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel {
namespace {

TEST(LoggerTest, EngineEntryIsInformationOnTheEngineChannel)
{
    LogSink sink;
    Logger logger(&sink);
    EXPECT_EQ(logger.Sink(), &sink);
    EXPECT_EQ(logger.Prefix(), "INFO (Engine): ");
    EXPECT_TRUE(logger.IsEntryEnabled());
}

TEST(LoggerTest, PrefixNamesLevelAndChannel)
{
    LogSink sink;
    Logger logger(&sink);
    logger.BeginEntry(Logger::Error, "Sound");
    EXPECT_EQ(logger.Prefix(), "ERROR (Sound): ");
    // After "#!#" come a level digit and the channel name: 1 is Warning and the rest, "Files", is
    // the channel.
    logger.ApplyHeader("#!#1Files");
    EXPECT_EQ(logger.Prefix(), "WARNING (Files): ");

    // Not a header: nothing changes.
    logger.ApplyHeader("#!");
    logger.ApplyHeader("plain text");
    EXPECT_EQ(logger.Prefix(), "WARNING (Files): ");
}

TEST(LoggerTest, SwitchesAndChannelFilterDecideWhetherAnEntryIsEnabled)
{
    LogSink sink;
    Logger logger(&sink);
    logger.SetLevelEnabled(Logger::Warning, false);
    logger.BeginEntry(Logger::Warning, "Engine");
    EXPECT_FALSE(logger.IsEntryEnabled());
    logger.BeginEntry(Logger::Error, "Engine");
    EXPECT_TRUE(logger.IsEntryEnabled());

    logger.SetChannelFilter(true);
    logger.AddChannel("Render");
    logger.BeginEntry(Logger::Error, "Engine");
    // The Error level is still on, but with the filter set a channel must be listed as well, and
    // just Render is.
    EXPECT_FALSE(logger.IsEntryEnabled());
    logger.BeginEntry(Logger::Error, "Render");
    EXPECT_TRUE(logger.IsEntryEnabled());

    // A level without a switch is never enabled (and reads nothing out of range).
    logger.ApplyHeader("#!#9Render");
    // Render is on the list, so it is the level that refuses this entry.
    EXPECT_FALSE(logger.IsEntryEnabled());
}

TEST(LoggerTest, WrittenEntriesReachTheOutputWithTheirPrefixUnlessSwitchedOff)
{
    LogSink sink;
    Logger logger(&sink);
    std::vector<std::string> lines;
    logger.SetOutput([&lines](const std::string& line) { lines.push_back(line); });
    logger.Write(Logger::Warning, "Battle", "no order");
    logger.SetLevelEnabled(Logger::Info, false);
    logger.Write(Logger::Info, "Battle", "quiet");
    logger.SetChannelFilter(true);
    logger.Write(Logger::Error, "Battle", "filtered");
    logger.AddChannel("Battle");
    logger.Write(Logger::Error, "Battle", "listed");
    // Two of the four lines arrive: "quiet" fell to the Info switch, and "filtered" was written
    // before Battle was listed.
    EXPECT_EQ(lines, (std::vector<std::string>{"WARNING (Battle): no order", "ERROR (Battle): listed"}));
}

TEST(LoggerTest, LogGoesThroughTheEnginesLoggerWhenThereIsOne)
{
    LogSink sink;
    Logger logger(&sink);
    std::vector<std::string> lines;
    logger.SetOutput([&lines](const std::string& line) { lines.push_back(line); });
    Logger* before = Engine::Instance().logger;
    Engine::Instance().logger = &logger;
    Log(Logger::Warning, "Files", "short read");
    // The local logger dies with the test, so the engine must not keep its address.
    Engine::Instance().logger = before;
    EXPECT_EQ(lines, std::vector<std::string>{"WARNING (Files): short read"});
}

} // namespace
} // namespace Ostrel
