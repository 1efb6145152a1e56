#pragma once
// Opens the engine's sound on a worker thread while the main thread makes the window and its
// OpenGL context: loading the library, probing every device and opening the chosen one takes
// about as long as they do. The main thread takes the result once, where start-up files the sound device; a
// warning the opening raised is logged then, by the taking thread, so it appears where it did when
// the sound was opened in place.
#include "sound/SoundSystem.h"

#include <future>
#include <string>

namespace Ostrel {

class SoundSystemOpening {
public:
    // Starts the opening; when no thread can be made, Take opens the sound itself.
    explicit SoundSystemOpening(std::string libraryName = OpenALLibraryName);
    // Waits for an opening that was not taken and closes what it opened.
    ~SoundSystemOpening();
    SoundSystemOpening(const SoundSystemOpening&) = delete;
    SoundSystemOpening& operator=(const SoundSystemOpening&) = delete;

    // Waits for the opening and hands its sound system over: all null, with the warning logged,
    // when it failed. A second call opens nothing and gives all null.
    SoundSystem Take();

private:
    struct Opened {
        SoundSystem system;
        std::string warning;
    };
    static Opened Open(const std::string& libraryName);

    std::string libraryName_;
    std::future<Opened> opening_;
    bool taken_ = false;
};

} // namespace Ostrel
