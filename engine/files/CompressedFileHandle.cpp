/*
 * Puts two kinds of storage behind one interface, chosen by kind_ at Open. A package entry is
 * fetched whole through the file system's LoadEntry and then served from data_, with position_ and
 * size_ kept here; a disk file works on descriptor_, whose position the kernel keeps. Operations
 * test open_ and branch on kind_, so both must be set before any of them is used. Closing gives
 * back the memory or the descriptor, and the destructor does it too.
 */
#include "files/CompressedFileHandle.h"

#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel {

namespace {

// Access and creation flags of each disk mode; false for an unknown mode.
bool OpenFlagsOf(u32 mode, int& flags)
{
    switch (mode) {
    case FileMode::Append: flags = O_WRONLY; return true;
    case FileMode::Read: flags = O_RDONLY; return true;
    case FileMode::Write: flags = O_WRONLY; return true;
    case FileMode::ReadWrite: flags = O_RDWR; return true;
    case FileMode::Truncate: flags = O_WRONLY; return true; // emptied once the file is held
    // O_EXCL makes the open fail when the path exists. The other modes lack O_CREAT, so they fail
    // when it does not.
    case FileMode::CreateNew: flags = O_WRONLY | O_CREAT | O_EXCL; return true;
    default: return false;
    }
}

} // namespace

CompressedFileHandle::CompressedFileHandle(CompressedFilesystemManager& fileSystem) : fileSystem_(fileSystem) {}

CompressedFileHandle::~CompressedFileHandle() { Close(); }

bool CompressedFileHandle::Open(const std::string& path, u32 mode, u32 kind)
{
    // An open handle keeps its file even if another path is asked for; Close must come first to
    // switch.
    if (open_)
        return true;
    // Both are stored before the outcome is known, so a failed open still changes Path() and
    // Kind().
    path_ = path;
    kind_ = kind;
    if (kind == FileKind::Disk)
        return OpenDisk(path, mode);
    if (kind == FileKind::Package)
        return OpenPackageEntry(path);
    return false;
}

bool CompressedFileHandle::OpenDisk(const std::string& path, u32 mode)
{
    int flags = 0;
    if (!OpenFlagsOf(mode, flags))
        return false;
    int descriptor;
    // A signal can interrupt open, which is then simply repeated. O_CLOEXEC keeps the descriptor
    // out of programs started later; 0666 matters only when a file is created and is reduced by
    // the umask.
    do
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    // Readers share a file; a writer has it to itself: while a writer holds it every other opener
    // fails, and a writer fails while anybody reads it. (Several readers of one package, such as
    // the music worker and the main thread, must not refuse each other.) The lock is taken before
    // truncating, so a refused opener never empties somebody's file.
    const int lock = mode == FileMode::Read ? LOCK_SH : LOCK_EX;
    // LOCK_NB turns a conflicting lock into an immediate failure instead of a wait. The lock
    // belongs to this one open, so two handles in the same process conflict as well.
    const bool held = ::flock(descriptor, lock | LOCK_NB) == 0;
    if (!held || (mode == FileMode::Truncate && ::ftruncate(descriptor, 0) != 0)) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    // Set only once the lock and the truncation have succeeded, and before the Seek below, which
    // refuses a closed handle.
    open_ = true;
    // The file is not opened with O_APPEND, so the end is sought just once: a later Seek moves
    // where writes go.
    if (mode == FileMode::Append)
        Seek(0, SeekOrigin::End);
    return true;
}

bool CompressedFileHandle::OpenPackageEntry(const std::string& path)
{
    if (!fileSystem_.LoadEntry(PackageNameOf(path), path, data_))
        return false;
    size_ = static_cast<u32>(data_.size());
    position_ = 0;
    open_ = true;
    return true;
}

void CompressedFileHandle::Close()
{
    if (!open_)
        return;
    if (kind_ == FileKind::Package) {
        // Swapping with an empty vector frees the memory; clear() would keep the capacity.
        std::vector<u8>().swap(data_);
    } else {
        // Linux releases the descriptor even when close reports an error.
        ::close(descriptor_);
        descriptor_ = -1;
    }
    open_ = false;
}

i32 CompressedFileHandle::ReadAll(std::vector<u8>& buffer)
{
    buffer.clear();
    if (!open_)
        return FileResult::NotOpen;
    const i32 size = Size();
    // Covers the error results of Size(), -1 and 0, as well as an empty file.
    if (size <= 0)
        return FileResult::Failed;
    if (kind_ == FileKind::Package) {
        // The entry is copied whole wherever position_ stands, whereas a disk file is read from
        // its current position and may give fewer bytes, to which the buffer is trimmed below.
        buffer = data_;
        position_ = size_;
        return FileResult::Ok;
    }
    buffer.resize(static_cast<std::size_t>(size));
    const i32 read = Read(buffer.data(), static_cast<u32>(size));
    if (read <= 0) {
        buffer.clear();
        return FileResult::Failed;
    }
    buffer.resize(static_cast<std::size_t>(read));
    return FileResult::Ok;
}

i32 CompressedFileHandle::ReadAllDisk(std::vector<u8>& buffer)
{
    buffer.clear();
    // Tested before open_, so a package handle gets Failed even when closed.
    if (kind_ == FileKind::Package)
        return FileResult::Failed;
    if (!open_)
        return FileResult::NotOpen;
    const i32 size = Size();
    if (size < 1)
        return FileResult::Failed;
    buffer.resize(static_cast<std::size_t>(size));
    // Reads from the current position but demands the full size, so a handle that has already read
    // part of its file fails here.
    const i32 result = ReadExact(buffer.data(), static_cast<u32>(size));
    if (result != FileResult::Ok)
        buffer.clear();
    return result;
}

i32 CompressedFileHandle::Tell()
{
    if (!open_)
        return FileResult::Closed;
    if (kind_ == FileKind::Package)
        return static_cast<i32>(position_);
    return static_cast<i32>(::lseek(descriptor_, 0, SEEK_CUR));
}

i32 CompressedFileHandle::Seek(i32 offset, u32 origin)
{
    if (!open_)
        return FileResult::NotOpen;
    return kind_ == FileKind::Package ? SeekEntry(offset, origin) : SeekDisk(offset, origin);
}

i32 CompressedFileHandle::SeekEntry(i32 offset, u32 origin)
{
    // 64 bits keep the sums from wrapping: position 10 with offset -20 gives -10, which is clamped
    // to 0. From the end, size 100 with offset 10 gives 90.
    i64 target = offset;
    if (origin == SeekOrigin::Current)
        target = static_cast<i64>(position_) + offset;
    else if (origin == SeekOrigin::End)
        target = static_cast<i64>(size_) - offset;
    // Kept inside the entry, so that Read can never start beyond its end.
    position_ = static_cast<u32>(std::clamp<i64>(target, 0, size_));
    return FileResult::Ok;
}

i32 CompressedFileHandle::SeekDisk(i32 offset, u32 origin)
{
    int whence = SEEK_SET;
    if (origin == SeekOrigin::Current)
        whence = SEEK_CUR;
    else if (origin == SeekOrigin::End)
        whence = SEEK_END;
    return ::lseek(descriptor_, offset, whence) < 0 ? FileResult::Failed : FileResult::Ok;
}

i32 CompressedFileHandle::Read(void* buffer, u32 count)
{
    if (!open_)
        return FileResult::Closed;
    if (kind_ != FileKind::Package)
        return ReadDisk(buffer, count);
    // position_ never exceeds size_, so this cannot wrap: at 90 of 100, a request for 20 becomes
    // 10.
    count = std::min(count, size_ - position_);
    // The result is an i32; a larger count would come back negative and look like an error code.
    if (count > static_cast<u32>(INT32_MAX))
        count = static_cast<u32>(INT32_MAX);
    if (count)
        std::memcpy(buffer, data_.data() + position_, count);
    position_ += count;
    return static_cast<i32>(count);
}

i32 CompressedFileHandle::ReadDisk(void* buffer, u32 count)
{
    if (count > static_cast<u32>(INT32_MAX))
        count = static_cast<u32>(INT32_MAX);
    u8* at = static_cast<u8*>(buffer);
    u32 total = 0;
    // read may deliver less than asked, so it is repeated until count is reached or the file ends.
    while (total < count) {
        const ssize_t got = ::read(descriptor_, at + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        // The bytes of earlier rounds are not reported, though the file position has moved past
        // them.
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        total += static_cast<u32>(got);
    }
    return static_cast<i32>(total);
}

i32 CompressedFileHandle::ReadExact(void* buffer, u32 count)
{
    if (kind_ == FileKind::Package)
        return FileResult::Failed;
    const i32 read = Read(buffer, count);
    // The sign is tested first, because -1 cast to u32 would equal a count of 0xFFFFFFFF.
    return read >= 0 && static_cast<u32>(read) == count ? FileResult::Ok : FileResult::Failed;
}

i32 CompressedFileHandle::Write(const void* buffer, i32 count)
{
    if (!open_ || !buffer || count < 1 || kind_ == FileKind::Package)
        return FileResult::Closed;
    const u8* at = static_cast<const u8*>(buffer);
    i32 total = 0;
    while (total < count) {
        const ssize_t put = ::write(descriptor_, at + total, static_cast<std::size_t>(count - total));
        if (put < 0 && errno == EINTR)
            continue;
        // Returns what earlier rounds wrote, so a caller must compare the result with count to
        // notice a partial write.
        if (put <= 0)
            break;
        total += static_cast<i32>(put);
    }
    return total;
}

i32 CompressedFileHandle::Size()
{
    if (!open_)
        return FileResult::Closed;
    if (kind_ == FileKind::Package)
        return static_cast<i32>(size_);
    // Asked anew on each call, so growth of a disk file shows; an entry's size is fixed at Open.
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0)
        return 0;
    return static_cast<i32>(static_cast<u32>(info.st_size));
}

} // namespace Ostrel
