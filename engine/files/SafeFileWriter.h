#pragma once
// Replaces a whole file so that a crash or a failed write at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary file is then renamed over the target.
#include "core/Types.h"

#include <span>
#include <string>

namespace Ostrel {

// True when path now holds exactly data. On failure the old file is untouched, no temporary
// file is left behind, and error (when given) says what failed.
bool WriteWholeFileSafely(const std::string& path, std::span<const u8> data, std::string* error = nullptr);

} // namespace Ostrel
