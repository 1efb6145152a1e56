#pragma once
// The file system interface: opens package entries and disk files by path below a root path.
#include "core/Types.h"
#include "files/FileHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel {

class BumpArena;

class FilesystemManager {
public:
    FilesystemManager() = default;
    FilesystemManager(const FilesystemManager&) = delete;
    FilesystemManager& operator=(const FilesystemManager&) = delete;
    virtual ~FilesystemManager() = default;

    // A handle opened on root + path, or null when it cannot be opened. Deleting the handle
    // closes it.
    virtual std::unique_ptr<FileHandle> Open(const std::string& path, u32 mode, u32 kind) = 0;
    // A new disk file (fails when it exists).
    virtual std::unique_ptr<FileHandle> Create(const std::string& path) = 0;
    // Deletes the disk file root + path: 0, or 7 when it cannot be deleted.
    virtual i32 Delete(const std::string& path) = 0;
    virtual void SetRoot(const std::string& path) { root_ = path; }
    virtual void AppendRoot(const std::string& path) { root_ += path; }
    const std::string& Root() const { return root_; }

    // Reads the package entry at path whole into buffer: 0; 5 when buffer is null; 3 when the
    // entry cannot be opened, is empty or cannot be read (the buffer is then empty).
    static i32 ReadWholeFile(FilesystemManager& fileSystem, const std::string& path, std::vector<u8>* buffer);
    // The same into space taken from arena; the arena's cursor is put back on a failed read.
    static i32 ReadWholeFile(FilesystemManager& fileSystem, const std::string& path, u8** buffer, u32* size,
                             BumpArena& arena);

protected:
    std::string root_;
};

} // namespace Ostrel
