/*
 * Loads a package entry whole into memory, either into a vector or into space taken from a
 * caller's arena. Both overloads go through OpenWhole, which hands back the handle together with
 * the size, so the space is set aside before one single Read fills it. The handle is owned locally
 * and closes on each way out.
 */
#include "files/FilesystemManager.h"

#include "files/BumpArena.h"

namespace Ostrel {

namespace {

// Opens path as a package entry and answers its size; null for a missing or empty entry.
std::unique_ptr<FileHandle> OpenWhole(FilesystemManager& fileSystem, const std::string& path, i32& size)
{
    std::unique_ptr<FileHandle> handle = fileSystem.Open(path, FileMode::Read, FileKind::Package);
    size = handle ? handle->Size() : 0;
    // Size is signed, so a negative answer is turned away along with zero and the later casts to
    // unsigned types keep the value.
    if (size <= 0)
        return nullptr;
    return handle;
}

} // namespace

i32 FilesystemManager::ReadWholeFile(FilesystemManager& fileSystem, const std::string& path,
                                     std::vector<u8>* buffer)
{
    if (!buffer)
        return FileResult::NoSizeOutput;
    // Cleared before the open, so that no failure leaves bytes from an earlier read behind.
    buffer->clear();
    i32 size = 0;
    std::unique_ptr<FileHandle> handle = OpenWhole(fileSystem, path, size);
    if (!handle)
        return FileResult::Failed;
    buffer->resize(static_cast<std::size_t>(size));
    const i32 read = handle->Read(buffer->data(), static_cast<u32>(size));
    if (read < 0) {
        buffer->clear();
        return FileResult::Failed;
    }
    // Read may deliver less than asked: with a size of 100 and a read of 60 the vector ends at 60
    // bytes, not with 40 zeros at its tail.
    buffer->resize(static_cast<std::size_t>(read));
    return FileResult::Ok;
}

i32 FilesystemManager::ReadWholeFile(FilesystemManager& fileSystem, const std::string& path, u8** buffer,
                                     u32* size, BumpArena& arena)
{
    if (!size || !buffer)
        return FileResult::NoSizeOutput;
    *buffer = nullptr;
    i32 fileSize = 0;
    std::unique_ptr<FileHandle> handle = OpenWhole(fileSystem, path, fileSize);
    *size = static_cast<u32>(fileSize > 0 ? fileSize : 0);
    // From here on a failure leaves *buffer null while *size may already hold the entry's size, so
    // go by the result and not by *size.
    if (!handle)
        return FileResult::Failed;
    u8* space = arena.Allocate(static_cast<std::size_t>(fileSize));
    if (!space)
        return FileResult::Failed;
    if (handle->Read(space, static_cast<u32>(fileSize)) < 0) {
        arena.Reset();
        return FileResult::Failed;
    }
    *buffer = space;
    return FileResult::Ok;
}

} // namespace Ostrel
