/*
 * Disk inputs share one folder held in a function-local static, while in-memory inputs lend a
 * member file system to the singleton asset loader, so LoaderFiles objects should not overlap.
 */
#include "FuzzSupport.h"

#include "render/AssetLoader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzzing {
namespace {

class Scratch {
public:
    Scratch()
    {
        // Memory-backed when the system has it: harnesses write a file per input.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/veltrum-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the
        // real folder name.
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz scratch folder");
            std::abort();
        }
        path_ = pattern + "/";
    }
    ~Scratch()
    {
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

std::vector<u8> Bytes(const uint8_t* data, std::size_t size)
{
    return std::vector<u8>(data, data + size);
}

const std::string& ScratchFolder()
{
    static const Scratch scratch;
    return scratch.Path();
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size)
{
    const std::string path = ScratchFolder() + name;
    // A name such as "snd/a.ogg" needs its subfolder first, since ofstream creates none.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes on return, so the bytes are flushed before the caller opens the path.
    return path;
}

LoaderFiles::LoaderFiles(const std::string& path, const uint8_t* data, std::size_t size)
{
    files_.AddFile(path, Bytes(data, size));
    Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
    loader->SetFileSystem(&files_);
    loader->SetEnabled(true);
    loader->SetNoRetry(true);
}

LoaderFiles::~LoaderFiles()
{
    // Runs before files_ is destroyed, so the file system still exists during the clearing.
    Ostrel::AssetLoader::Instance()->Clear();
}

} // namespace fuzzing
