#pragma once
// Warnings of the sound system (a missing device, a rejected file).
#include <string>

namespace Ostrel {

void LogSoundWarning(const std::string& message);

} // namespace Ostrel
