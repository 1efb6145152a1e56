// A package file, registered by the engine's file system the first time one of its entries is
// asked for, then every entry its index lists opened and read whole as the asset loader does.
#include "FuzzSupport.h"
#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Packages are found in the working folder.
    static const bool inFolder = chdir(fuzzing::ScratchFolder().c_str()) == 0;
    if (!inFolder)
        std::abort();
    fuzzing::WriteScratchFile("Root", data, size);
    Ostrel::CompressedFilesystemManager fileSystem;
    if (!fileSystem.RegisterPackage("Root"))
        return 0;
    std::unique_ptr<Ostrel::FileHandle> package = fileSystem.Open("Root", Ostrel::FileMode::Read, Ostrel::FileKind::Disk);
    std::vector<Ostrel::PackageIndexEntry> index;
    std::string error;
    if (!package || !Ostrel::ReadPackageIndex(*package, index, error))
        std::abort(); // registered, so its index reads
    std::vector<u8> bytes;
    for (std::size_t i = 0; i < index.size() && i < 64; ++i) {
        if (Ostrel::FilesystemManager::ReadWholeFile(fileSystem, index[i].name, &bytes) == Ostrel::FileResult::Ok &&
            bytes.size() > size)
            std::abort();
    }
    return 0;
}
