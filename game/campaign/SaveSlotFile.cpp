/*
 * Reads at most one byte more than a slot file holds, which keeps memory bounded for a file of
 * whatever length, and separately asks the file system for the size that refusal messages name.
 */
#include "campaign/SaveSlotFile.h"

#include "campaign/SaveSlotImage.h"

#include <filesystem>
#include <fstream>

namespace SaveSlotFile {

std::optional<std::vector<u8>> Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<u8> bytes(SaveSlotLayout::Size + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A shorter file sets the stream's fail state, but gcount still gives the bytes that arrived.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::size_t Size(const std::string& path, std::size_t read)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? read : static_cast<std::size_t>(size);
}

} // namespace SaveSlotFile
