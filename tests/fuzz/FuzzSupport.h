#pragma once
// What the fuzz harnesses share: the fuzzer's bytes as a file, either in the tests' in-memory
// file system (readers that go through the engine's file system) or in a private folder on disk
// (readers that open a path themselves), and the engine's asset loader pointed at the former.
#include "core/Types.h"
#include "support/MemoryFilesystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

std::vector<u8> Bytes(const uint8_t* data, std::size_t size);

// A folder of this process's own, with a trailing '/', made on first use and removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to ScratchFolder() + name (replacing the file) and gives the full path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

// An in-memory file system holding the bytes at path, installed as the asset loader's file
// system (enabled, without retries, so one input is read once) until destroyed.
class LoaderFiles {
public:
    LoaderFiles(const std::string& path, const uint8_t* data, std::size_t size);
    ~LoaderFiles();
    LoaderFiles(const LoaderFiles&) = delete;
    LoaderFiles& operator=(const LoaderFiles&) = delete;
    testsupport::MemoryFilesystem& Files() { return files_; }

private:
    testsupport::MemoryFilesystem files_;
};

} // namespace fuzzing
