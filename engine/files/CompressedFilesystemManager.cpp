/*
 * Turns paths into open handles and package entries into byte ranges of package files. Opening an
 * entry runs in a loop between two classes: Open here calls the handle's Open, which calls back
 * LoadEntry, which registers the package on first use, finds the key in entries_ and reads the
 * range through a temporary disk handle. That inner handle is of disk kind, so it does not come
 * back to LoadEntry.
 */
#include "files/CompressedFilesystemManager.h"

#include "files/CompressedFileHandle.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace Ostrel {

std::unique_ptr<FileHandle> CompressedFilesystemManager::Open(const std::string& path, u32 mode, u32 kind)
{
    auto handle = std::make_unique<CompressedFileHandle>(*this);
    if (!handle->Open(root_ + path, mode, kind))
        return nullptr;
    return handle;
}

std::unique_ptr<FileHandle> CompressedFilesystemManager::Create(const std::string& path)
{
    return Open(path, FileMode::CreateNew, FileKind::Disk);
}

i32 CompressedFilesystemManager::Delete(const std::string& path)
{
    // Any failure of unlink gives NotOpen, not just a missing file.
    return ::unlink((root_ + path).c_str()) == 0 ? FileResult::Ok : FileResult::NotOpen;
}

bool CompressedFilesystemManager::IsRegistered(const std::string& package) const
{
    return std::find(packages_.begin(), packages_.end(), package) != packages_.end();
}

void CompressedFilesystemManager::Report(const std::string& package, const std::string& reason)
{
    // Stored even when printing is switched off, so LastError() still tells the reason.
    lastError_ = "Package \"" + package + "\" rejected: " + reason;
    if (reportsRejections_)
        std::fprintf(stderr, "%s\n", lastError_.c_str());
}

bool CompressedFilesystemManager::RegisterPackage(const std::string& package)
{
    CompressedFileHandle file(*this);
    if (!file.Open(package, FileMode::Read, FileKind::Disk))
        return false;
    // Registering again would list the package twice and take back keys that a later package has
    // replaced.
    if (IsRegistered(package))
        return true;
    std::vector<PackageIndexEntry> index;
    std::string error;
    // The index is read into a local list first, so a rejected package leaves entries_ untouched.
    if (!ReadPackageIndex(file, index, error)) {
        Report(package, error);
        return false;
    }
    // When packages A and B list the same key and B registers second, the key belongs to B, and
    // LoadEntry then refuses it for A.
    for (PackageIndexEntry& item : index)
        entries_[std::move(item.name)] = Entry{item.offset, item.size, package};
    packages_.push_back(package);
    return true;
}

bool CompressedFilesystemManager::LoadEntry(const std::string& package, const std::string& path,
                                            std::vector<u8>& buffer)
{
    buffer.clear();
    if (!IsRegistered(package) && !RegisterPackage(package))
        return false;
    CompressedFileHandle file(*this);
    if (!file.Open(package, FileMode::Read, FileKind::Disk))
        return false;
    const auto found = entries_.find(PackageKeyOf(path));
    if (found == entries_.end())
        return false;
    const Entry& entry = found->second;
    // The table is shared by all packages: an offset listed by another package would read
    // unrelated bytes from this one.
    if (entry.package != package)
        return false;
    buffer.resize(entry.size);
    // Read runs only if Seek succeeded, and a short read counts as failure, so the caller gets the
    // complete entry or an empty buffer.
    const bool read = file.Seek(static_cast<i32>(entry.offset), SeekOrigin::Begin) == FileResult::Ok &&
                      file.Read(buffer.data(), entry.size) == static_cast<i32>(entry.size);
    if (!read)
        buffer.clear();
    return read;
}

} // namespace Ostrel
