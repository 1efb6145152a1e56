/*
 * Replaces a file through a temporary one, using POSIX calls directly. The order carries the
 * guarantee: mode, bytes and fsync are finished before the rename, so the target's name is not
 * given to data that is still unflushed, and the folder is synced last. Fail words its message
 * from errno, so each error path calls it before the unlink, which could change errno.
 */
#include "files/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel {

namespace {

// "data/a.bin" gives "data" and "a.bin" gives "."; "/a.bin" needs its own case, as the plain cut
// would give an empty name instead of "/".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int descriptor, std::span<const u8> data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the loop goes on from done; a call interrupted
        // by a signal before it wrote anything is simply repeated.
        const ssize_t put = ::write(descriptor, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, otherwise a write that makes no progress would loop
        // forever.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool WriteWholeFileSafely(const std::string& path, std::span<const u8> data, std::string* error)
{
    std::string temporary = path + ".tmp-XXXXXX";
    // mkostemp overwrites the X's in place, so temporary holds the real name afterwards.
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return Fail(error, "cannot create a temporary file beside " + path);
    // mkostemp creates the file readable by its owner alone; fchmod is not subject to the umask,
    // so the result has mode 0644 everywhere.
    const bool written = ::fchmod(descriptor, 0644) == 0 && WriteAll(descriptor, data) && ::fsync(descriptor) == 0;
    // close may overwrite errno, so the reason of a failed write is kept for the message. When
    // only the close failed, its own errno is reported.
    const int savedErrno = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        errno = written ? errno : savedErrno;
        const bool result = Fail(error, "cannot write " + temporary);
        ::unlink(temporary.c_str());
        return result;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const bool result = Fail(error, "cannot replace " + path);
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(FolderOf(path));
    return true;
}

} // namespace Ostrel
