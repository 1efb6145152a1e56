/*
 * Serves engine code with files from a map of byte vectors instead of the disk. Open counts the
 * request, looks the path up and returns a handle that owns a copy of the bytes, so the handle
 * keeps working after the stored file is replaced or removed. An open handle reads the whole
 * content at once or from a moving position. Creating, deleting and writing change nothing and
 * answer with a null handle or an error result.
 */
#include "support/MemoryFilesystem.h"

#include <algorithm>
#include <cstring>

namespace testsupport {
namespace {

// A read-only handle on a copy of a file's bytes.
class MemoryFileHandle : public Ostrel::FileHandle {
public:
    explicit MemoryFileHandle(std::vector<u8> bytes) : bytes_(std::move(bytes)) {}

    bool Open(const std::string& path, u32, u32) override
    {
        path_ = path;
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    i32 ReadAll(std::vector<u8>& buffer) override
    {
        if (!open_)
            return Ostrel::FileResult::NotOpen;
        buffer = bytes_;
        // A file of no bytes reads as Failed, with buffer already emptied.
        return buffer.empty() ? Ostrel::FileResult::Failed : Ostrel::FileResult::Ok;
    }
    i32 ReadAllDisk(std::vector<u8>&) override { return Ostrel::FileResult::Failed; }
    i32 Tell() override { return open_ ? static_cast<i32>(position_) : Ostrel::FileResult::Closed; }
    i32 Seek(i32 offset, u32 origin) override
    {
        if (!open_)
            return Ostrel::FileResult::NotOpen;
        // An origin that is neither Begin nor Current counts from the end of the bytes.
        const i64 base = origin == Ostrel::SeekOrigin::Begin     ? 0
                         : origin == Ostrel::SeekOrigin::Current ? static_cast<i64>(position_)
                                                                 : static_cast<i64>(bytes_.size());
        // Clamping keeps position_ within 0 and the size, which Read needs for its unsigned
        // subtraction. With 10 bytes and position 4, offset -20 from Current gives 0 and offset 5
        // from the end gives 10.
        position_ = static_cast<std::size_t>(std::clamp<i64>(base + offset, 0, static_cast<i64>(bytes_.size())));
        return Ostrel::FileResult::Ok;
    }
    i32 Read(void* buffer, u32 count) override
    {
        if (!open_)
            return Ostrel::FileResult::Closed;
        const std::size_t available = std::min<std::size_t>(count, bytes_.size() - position_);
        if (available > 0)
            std::memcpy(buffer, bytes_.data() + position_, available);
        position_ += available;
        return static_cast<i32>(available);
    }
    i32 ReadExact(void*, u32) override { return Ostrel::FileResult::Failed; }
    i32 Write(const void*, i32) override { return Ostrel::FileResult::Closed; }
    i32 Size() override { return open_ ? static_cast<i32>(bytes_.size()) : Ostrel::FileResult::Closed; }

private:
    std::vector<u8> bytes_;
    std::size_t position_ = 0;
};

} // namespace

u32 MemoryFilesystem::OpenCount(const std::string& path) const
{
    // find leaves the counters untouched, where operator[] would add an entry and is not allowed
    // in a const method.
    auto entry = opens_.find(path);
    return entry == opens_.end() ? 0 : entry->second;
}

std::unique_ptr<Ostrel::FileHandle> MemoryFilesystem::Open(const std::string& path, u32 mode, u32 kind)
{
    ++opens_[path];
    auto file = files_.find(path);
    if (file == files_.end())
        return nullptr;
    auto handle = std::make_unique<MemoryFileHandle>(file->second);
    // Sets the open flag that the handle's reads, seeks and size check first.
    handle->Open(path, mode, kind);
    return handle;
}

std::unique_ptr<Ostrel::FileHandle> MemoryFilesystem::Create(const std::string&)
{
    return nullptr;
}

i32 MemoryFilesystem::Delete(const std::string&)
{
    return Ostrel::FileResult::NotOpen;
}

} // namespace testsupport
