#pragma once
// Files for tests: a fresh temporary folder removed with everything in it at the end of the
// test, whole-file helpers, and scoped changes of the working folder and of environment
// variables (each test runs in its own process, but a test still puts back what it changed).
#include "core/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFileBytes(const std::string& path, const std::vector<u8>& bytes);
void WriteFileText(const std::string& path, const std::string& text);
// The file's bytes, or nothing when it cannot be read.
std::optional<std::vector<u8>> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& path);

// Makes folder the working folder until destroyed.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string previous_;
};

// Sets (or with no value, unsets) an environment variable until destroyed.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string& name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace testsupport
