#pragma once
// Reading a slot file from the save folder, as the loader and the mending of the slot list do.
#include "core/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace SaveSlotFile {

// The file's bytes, read up to one byte past a slot file (enough to tell a longer file); none
// when it cannot be opened.
std::optional<std::vector<u8>> Read(const std::string& path);
// The file's real size; read when it cannot be asked (the bytes read).
std::size_t Size(const std::string& path, std::size_t read);

} // namespace SaveSlotFile
