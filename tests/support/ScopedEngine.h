#pragma once
// The whole engine started for a test in a fresh temporary working folder: offscreen video when
// there is no X display, silent sound, system message boxes swallowed. Shut down when the object
// goes, unless the test did it already.
#include "support/TempFolder.h"

#include <optional>

namespace testsupport {

class ScopedEngine {
public:
    ScopedEngine();
    ~ScopedEngine();
    ScopedEngine(const ScopedEngine&) = delete;
    ScopedEngine& operator=(const ScopedEngine&) = delete;

    // True when start-up filled the engine object.
    bool Started() const;

private:
    TempFolder folder_;
    ScopedCurrentFolder inFolder_;
    std::optional<ScopedEnvironment> driver_;
    ScopedEnvironment sound_;
};

} // namespace testsupport
