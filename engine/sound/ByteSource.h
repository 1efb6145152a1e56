#pragma once
// A readable, seekable run of bytes a sound is loaded from: an engine file handle in the game,
// a block of memory in tests and tools.
#include "core/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel {

class FileHandle;

class ByteSource {
public:
    enum Origin : u32 { Begin = 0, Current = 1, End = 2 };

    virtual ~ByteSource() = default;
    // Bytes delivered (0 at the end or on failure).
    virtual u32 Read(void* destination, u32 count) = 0;
    // Moves the position; false when the source cannot.
    virtual bool Seek(i64 offset, Origin origin) = 0;
    virtual i64 Tell() const = 0;
    virtual i64 Size() const = 0;
    // A name for messages (the path).
    virtual const char* Name() const = 0;

    // Everything from the current position to the end.
    std::vector<u8> ReadRest();
};

// Bytes held in memory (copied in).
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<u8> bytes, std::string name = "memory");

    u32 Read(void* destination, u32 count) override;
    bool Seek(i64 offset, Origin origin) override;
    i64 Tell() const override { return position_; }
    i64 Size() const override { return static_cast<i64>(bytes_.size()); }
    const char* Name() const override { return name_.c_str(); }

private:
    std::vector<u8> bytes_;
    i64 position_ = 0;
    std::string name_;
};

// An engine file handle, owned and closed with the source.
class FileHandleByteSource : public ByteSource {
public:
    explicit FileHandleByteSource(std::unique_ptr<FileHandle> handle);
    ~FileHandleByteSource() override;

    u32 Read(void* destination, u32 count) override;
    bool Seek(i64 offset, Origin origin) override;
    i64 Tell() const override;
    i64 Size() const override;
    const char* Name() const override;

private:
    std::unique_ptr<FileHandle> handle_;
};

} // namespace Ostrel
