#pragma once
// The engine's file system: disk files, and package files registered the first time one of
// their entries is requested. All packages share one table from entry key to the entry's place.
#include "core/Singleton.h"
#include "files/FilesystemManager.h"
#include "files/PackageIndex.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Ostrel {

class CompressedFilesystemManager : public FilesystemManager, public Singleton<CompressedFilesystemManager> {
public:
    CompressedFilesystemManager() = default;

    std::unique_ptr<FileHandle> Open(const std::string& path, u32 mode, u32 kind) override;
    std::unique_ptr<FileHandle> Create(const std::string& path) override;
    i32 Delete(const std::string& path) override;

    // Reads the index of the package file named exactly package (relative to the working
    // folder, no root, no extension) into the shared table; a key already there is replaced.
    // True when it is (or already was) registered; a missing file or a truncated or lying index
    // registers nothing.
    bool RegisterPackage(const std::string& package);
    // Reads the entry of path (key: path without separators) from package into buffer,
    // registering the package first when needed.
    bool LoadEntry(const std::string& package, const std::string& path, std::vector<u8>& buffer);

    bool IsRegistered(const std::string& package) const;
    const std::vector<std::string>& RegisteredPackages() const { return packages_; }
    // Why the last package was rejected (empty when none was).
    const std::string& LastError() const { return lastError_; }
    // Whether a rejected package is reported on the error stream (it is unless told otherwise): a
    // reader ahead of time stays silent, and the rejection is reported where the file is used.
    void SetReportsRejections(bool reports) { reportsRejections_ = reports; }

private:
    struct Entry {
        u32 offset = 0;
        u32 size = 0;
        std::string package; // the package whose index listed it last
    };

    void Report(const std::string& package, const std::string& reason);

    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> packages_;
    std::string lastError_;
    bool reportsRejections_ = true;
};

} // namespace Ostrel
