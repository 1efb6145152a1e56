/*
 * Turns a level and channel into a textual header, parses that header back into a prefix and an
 * enabled flag, and writes lines whose flag is set. BeginEntry and direct callers of ApplyHeader
 * thus share one parser. The prefix and flag stay in the logger until the next header, so Write
 * starts its own entry first.
 */
#include "core/Logger.h"

#include "core/Engine.h"

#include <cstdio>

namespace Ostrel {
namespace {

const char kHeaderMark[] = "#!#";
const std::string::size_type kHeaderMarkLength = sizeof(kHeaderMark) - 1;

const char* LevelWord(i32 level)
{
    switch (level) {
    case Logger::Error:
        return "ERROR (";
    case Logger::Warning:
        return "WARNING (";
    case Logger::Info:
        return "INFO (";
    default:
        return "(";
    }
}

} // namespace

Logger::Logger(LogSink* sink) : sink_(sink), levels_(3, true)
{
    BeginEntry(Info, "Engine");
}

void Logger::BeginEntry(i32 level, const std::string& channel)
{
    ApplyHeader(kHeaderMark + std::to_string(level) + channel);
}

void Logger::ApplyHeader(const std::string& header)
{
    if (header.size() <= kHeaderMarkLength || header.compare(0, kHeaderMarkLength, kHeaderMark) != 0)
        return;
    // Exactly one character is the level, so levels must be 0 to 9: "#!#1Net" gives level 1,
    // channel "Net" and prefix "WARNING (Net): ".
    const i32 level = header[kHeaderMarkLength] - '0';
    const std::string channel = header.substr(kHeaderMarkLength + 1);

    // Levels without a switch are never enabled.
    const bool known = level >= 0 && level < static_cast<i32>(levels_.size());
    bool enabled = known && levels_[level];
    // With the filter on and no channel listed, every entry is disabled.
    if (channelFilter_)
        enabled = enabled && channels_.count(channel) != 0;
    entryEnabled_ = enabled ? 1 : 0;
    prefix_ = std::string(LevelWord(level)) + channel + "): ";
}

void Logger::Write(i32 level, const std::string& channel, const std::string& text)
{
    BeginEntry(level, channel);
    if (!entryEnabled_)
        return;
    const std::string line = prefix_ + text;
    if (output_)
        output_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Log(i32 level, const std::string& channel, const std::string& text)
{
    // Has no engine dependency: all three levels on, no filter, output to standard error.
    static Logger fallback(nullptr);
    Logger* logger = Engine::Instance().logger;
    (logger ? *logger : fallback).Write(level, channel, text);
}

void Logger::SetLevelEnabled(i32 level, bool enabled)
{
    if (level >= 0 && level < static_cast<i32>(levels_.size()))
        levels_[level] = enabled;
}

} // namespace Ostrel
