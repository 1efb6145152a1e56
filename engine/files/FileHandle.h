#pragma once
// A handle on one file: an entry of a package (read-only, held in memory) or a disk file.
// Results are small codes, never exceptions.
#include "core/Types.h"

#include <string>
#include <vector>

namespace Ostrel {

// Result codes of the file layer.
namespace FileResult {
constexpr i32 Ok = 0;
constexpr i32 Failed = 3;        // failure, or an operation this kind of handle does not support
constexpr i32 NoSizeOutput = 5;  // a whole-file read was given no size output
constexpr i32 NotOpen = 7;       // the handle is not open (for Delete: the file cannot be deleted)
constexpr i32 Closed = -1;       // position, size, read and write on a closed handle
} // namespace FileResult

// Open modes (disk files; package entries ignore the mode).
namespace FileMode {
constexpr u32 Append = 1;     // write; must exist; starts at the end
constexpr u32 Read = 2;       // read; must exist
constexpr u32 Write = 4;      // write; must exist; starts at 0, bytes beyond what is written stay
constexpr u32 ReadWrite = 8;  // read and write; must exist
constexpr u32 Truncate = 16;  // write; must exist; emptied on opening
constexpr u32 CreateNew = 32; // write; must not exist; created
} // namespace FileMode

// Open kinds.
namespace FileKind {
constexpr u32 Package = 0;
constexpr u32 Disk = 1;
} // namespace FileKind

// Seek origins.
namespace SeekOrigin {
constexpr u32 Begin = 0;
constexpr u32 Current = 1;
constexpr u32 End = 2;
} // namespace SeekOrigin

class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    virtual ~FileHandle() = default;

    virtual bool Open(const std::string& path, u32 mode, u32 kind) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const { return open_; }
    // Stores a caller's value in the handle and returns it.
    virtual u32 SetUserValue(u32 value) { return userValue_ = value; }
    // The whole file into buffer (resized to the bytes read): 0, 3 (empty file or failure;
    // the buffer is then empty) or 7 (not open).
    virtual i32 ReadAll(std::vector<u8>& buffer) = 0;
    // The whole disk file, exactly: 0, 3 (package entry, empty or short) or 7 (not open).
    virtual i32 ReadAllDisk(std::vector<u8>& buffer) = 0;
    // The position; -1 when not open.
    virtual i32 Tell() = 0;
    // Moves the position (see SeekOrigin): 0, 3 on a system failure, 7 when not open.
    virtual i32 Seek(i32 offset, u32 origin) = 0;
    // Bytes read (fewer at the end, 0 on a system failure); -1 when not open.
    virtual i32 Read(void* buffer, u32 count) = 0;
    // 0 when exactly count bytes were read from a disk file, else 3 (always 3 for an entry).
    virtual i32 ReadExact(void* buffer, u32 count) = 0;
    // Bytes written (0 on a system failure); -1 when not open, for a null buffer, count < 1
    // or a package entry.
    virtual i32 Write(const void* buffer, i32 count) = 0;
    // The size in bytes; -1 when not open.
    virtual i32 Size() = 0;

    const std::string& Path() const { return path_; }
    u32 UserValue() const { return userValue_; }

protected:
    bool open_ = false;
    std::string path_;
    u32 userValue_ = 0;
};

} // namespace Ostrel
