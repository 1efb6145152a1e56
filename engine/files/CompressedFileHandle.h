#pragma once
// The engine's file handle: a package entry read whole into memory at Open, or a disk file
// opened through POSIX calls with the access and creation rule of its mode.
#include "files/FileHandle.h"

namespace Ostrel {

class CompressedFilesystemManager;

class CompressedFileHandle : public FileHandle {
public:
    // fileSystem loads the entries of package handles; it must outlive them.
    explicit CompressedFileHandle(CompressedFilesystemManager& fileSystem);
    ~CompressedFileHandle() override;

    // Opens path as a package entry (kind 0) or a disk file (kind 1). Already open: true and
    // nothing changes. Other kinds fail.
    bool Open(const std::string& path, u32 mode, u32 kind) override;
    void Close() override;
    i32 ReadAll(std::vector<u8>& buffer) override;
    i32 ReadAllDisk(std::vector<u8>& buffer) override;
    i32 Tell() override;
    // Package entry: Begin sets the position, Current adds to it, End sets it to size - offset;
    // the result is kept within 0..size. Disk file: the system seek (End counts size + offset,
    // an unknown origin counts from the start).
    i32 Seek(i32 offset, u32 origin) override;
    i32 Read(void* buffer, u32 count) override;
    i32 ReadExact(void* buffer, u32 count) override;
    i32 Write(const void* buffer, i32 count) override;
    i32 Size() override;

    u32 Kind() const { return kind_; }

private:
    bool OpenDisk(const std::string& path, u32 mode);
    bool OpenPackageEntry(const std::string& path);
    i32 SeekEntry(i32 offset, u32 origin);
    i32 SeekDisk(i32 offset, u32 origin);
    i32 ReadDisk(void* buffer, u32 count);

    int descriptor_ = -1;  // disk kind
    std::vector<u8> data_; // package kind: the whole entry
    u32 position_ = 0;     // package kind: read position in data_
    u32 size_ = 0xFFFFFFFFu;
    u32 kind_ = FileKind::Disk;
    CompressedFilesystemManager& fileSystem_;
};

} // namespace Ostrel
