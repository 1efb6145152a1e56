/*
 * Writes a warning to stderr with a fixed prefix and newline.
 */
#include "sound/SoundLog.h"

#include <cstdio>

namespace Ostrel {

void LogSoundWarning(const std::string& message)
{
    std::fprintf(stderr, "WARNING (Engine): %s\n", message.c_str());
}

} // namespace Ostrel
