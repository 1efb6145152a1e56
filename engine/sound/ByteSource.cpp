/*
 * Reads and seeks over bytes held either in memory or behind a file handle. ReadRest serves both
 * kinds, as it relies only on Size, Tell and Read. The memory source keeps its own position,
 * whereas the file source passes each call on to the handle it owns.
 */
#include "sound/ByteSource.h"

#include "files/FileHandle.h"

#include <algorithm>
#include <cstring>

namespace Ostrel {

std::vector<u8> ByteSource::ReadRest()
{
    const i64 left = Size() - Tell();
    std::vector<u8> bytes(left > 0 ? static_cast<size_t>(left) : 0);
    // Read may deliver less than asked for, so the vector shrinks to the bytes that arrived.
    if (!bytes.empty())
        bytes.resize(Read(bytes.data(), static_cast<u32>(bytes.size())));
    return bytes;
}

MemoryByteSource::MemoryByteSource(std::vector<u8> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name))
{
}

u32 MemoryByteSource::Read(void* destination, u32 count)
{
    const i64 left = Size() - position_;
    // With 10 bytes and position 8, asking for 5 copies 2 and leaves the position at 10; the next
    // read returns 0.
    const u32 n = static_cast<u32>(std::clamp<i64>(left, 0, count));
    if (n > 0)
        std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

bool MemoryByteSource::Seek(i64 offset, Origin origin)
{
    const i64 base = origin == Begin ? 0 : origin == Current ? position_ : Size();
    const i64 target = base + offset;
    // The end itself is a valid target, and a refused seek leaves the position unchanged.
    if (target < 0 || target > Size())
        return false;
    position_ = target;
    return true;
}

FileHandleByteSource::FileHandleByteSource(std::unique_ptr<FileHandle> handle) : handle_(std::move(handle))
{
}

FileHandleByteSource::~FileHandleByteSource() = default;

u32 FileHandleByteSource::Read(void* destination, u32 count)
{
    const i32 n = handle_->Read(destination, count);
    // A negative result becomes 0, so callers cannot tell it from a read that delivered nothing.
    return n > 0 ? static_cast<u32>(n) : 0;
}

bool FileHandleByteSource::Seek(i64 offset, Origin origin)
{
    return handle_->Seek(static_cast<i32>(offset), origin) == FileResult::Ok;
}

i64 FileHandleByteSource::Tell() const
{
    return handle_->Tell();
}

i64 FileHandleByteSource::Size() const
{
    return handle_->Size();
}

const char* FileHandleByteSource::Name() const
{
    return handle_->Path().c_str();
}

} // namespace Ostrel
