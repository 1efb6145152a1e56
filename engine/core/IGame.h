/*
 * Holds the running flag and exit code behind hooks that do nothing unless overridden. Quit only
 * clears the flag and records the code; the loop has to ask IsRunning to notice.
 */
#pragma once
#include "core/Event.h"
#include "core/Types.h"

namespace Ostrel {

// The game as the engine's frame loop drives it.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual void Draw() {}
    virtual void Update() {}
    virtual bool IsRunning() { return running_ != 0; }
    virtual void Quit(i32 exitCode)
    {
        running_ = 0;
        exitCode_ = exitCode;
    }
    virtual void OnEvent(const Event&) {}

    i32 ExitCode() const { return exitCode_; }

protected:
    u8 running_ = 1;
    i32 exitCode_ = 0;
};

} // namespace Ostrel
