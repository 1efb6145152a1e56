/*
 * Runs CreateSoundSystem on a worker and passes the result, with its warning, through a future
 * that either Take or the destructor empties.
 */
#include "sound/SoundSystemOpening.h"

#include "sound/SoundLog.h"

#include <system_error>
#include <utility>

namespace Ostrel {

SoundSystemOpening::SoundSystemOpening(std::string libraryName) : libraryName_(std::move(libraryName))
{
    try {
        // Open is static and gets a copy of the name, so the worker never touches this object.
        opening_ = std::async(std::launch::async, &SoundSystemOpening::Open, libraryName_);
    } catch (const std::system_error&) {
        // No thread to spare: Take opens the sound in place.
    }
}

SoundSystemOpening::~SoundSystemOpening()
{
    if (!opening_.valid())
        return;
    Opened unused = opening_.get();
    DestroySoundSystem(unused.system);
}

SoundSystemOpening::Opened SoundSystemOpening::Open(const std::string& libraryName)
{
    Opened opened;
    opened.system = CreateSoundSystem(libraryName, opened.warning);
    return opened;
}

SoundSystem SoundSystemOpening::Take()
{
    if (taken_)
        return {};
    // The future is no longer valid after get, so without this flag a second call would open the
    // sound again.
    taken_ = true;
    Opened opened = opening_.valid() ? opening_.get() : Open(libraryName_);
    if (!opened.warning.empty())
        LogSoundWarning(opened.warning);
    return opened.system;
}

} // namespace Ostrel
