#pragma once
// A file system over files held in memory, counting how often each one is opened, for tests of
// code that reads through the engine's file system (asset loading).
#include "files/FilesystemManager.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class MemoryFilesystem : public Ostrel::FilesystemManager {
public:
    void AddFile(const std::string& path, std::vector<u8> bytes) { files_[path] = std::move(bytes); }
    void AddFile(const std::string& path, const std::string& text) { files_[path].assign(text.begin(), text.end()); }
    void RemoveFile(const std::string& path) { files_.erase(path); }
    // How often path was opened (successfully or not).
    u32 OpenCount(const std::string& path) const;

    // Any kind opens the file at path (without the root); null when there is none.
    std::unique_ptr<Ostrel::FileHandle> Open(const std::string& path, u32 mode, u32 kind) override;
    std::unique_ptr<Ostrel::FileHandle> Create(const std::string& path) override;
    i32 Delete(const std::string& path) override;

private:
    std::map<std::string, std::vector<u8>> files_;
    std::map<std::string, u32> opens_;
};

} // namespace testsupport
