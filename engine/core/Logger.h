#pragma once
// The engine logger: builds the prefix of log entries by level and channel, and writes the
// program's few entries (warnings of conditions the program recovers from), one line each, to its
// output: standard error unless another output is set.
#include "core/Types.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Ostrel {

// Where log entries would go; it has no behaviour.
struct LogSink {
    u8 unused = 0;
};

class Logger {
public:
    enum Level : i32 { Error = 0, Warning = 1, Info = 2 };

    // Starts the engine's entry: level Info, channel "Engine".
    explicit Logger(LogSink* sink);

    // Starts an entry of the level on the channel.
    void BeginEntry(i32 level, const std::string& channel);
    // Applies an entry header: "#!#", the level as one decimal digit, then the channel name.
    // Texts that are not headers change nothing.
    void ApplyHeader(const std::string& header);

    LogSink* Sink() const { return sink_; }
    // "ERROR (", "WARNING (" or "INFO (", the channel and "): ".
    const std::string& Prefix() const { return prefix_; }
    bool IsEntryEnabled() const { return entryEnabled_ != 0; }

    // Begins an entry of the level on the channel and, when it is enabled, hands its prefix and
    // the text to the output as one line.
    void Write(i32 level, const std::string& channel, const std::string& text);
    // Where written lines go; an empty output restores standard error.
    using Output = std::function<void(const std::string& line)>;
    void SetOutput(Output output) { output_ = std::move(output); }

    void SetLevelEnabled(i32 level, bool enabled);
    // With the filter on, only entries of listed channels are enabled.
    void SetChannelFilter(bool on) { channelFilter_ = on ? 1 : 0; }
    void AddChannel(const std::string& channel) { channels_.insert(channel); }

private:
    LogSink* sink_;
    std::string prefix_;
    std::vector<bool> levels_;
    std::set<std::string> channels_;
    u8 channelFilter_ = 0;
    u8 entryEnabled_ = 0;
    Output output_;
};

// Writes the entry through the engine's logger, or, before the engine has started (tools, tests
// without a window), through a logger of the process's own with the same output rules.
void Log(i32 level, const std::string& channel, const std::string& text);

} // namespace Ostrel
