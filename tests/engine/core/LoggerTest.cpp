#include "core/Logger.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(logger.IsEntryEnabled());
    logger.BeginEntry(Logger::Error, "Render");
    EXPECT_TRUE(logger.IsEntryEnabled());

    // A level without a switch is never enabled (and reads nothing out of range).
    logger.ApplyHeader("#!#9Render");
    EXPECT_FALSE(logger.IsEntryEnabled());
}

} // namespace
} // namespace Ostrel
