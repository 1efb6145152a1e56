#pragma once
// Receives notifications that a file has changed on disk.
#include "core/Types.h"

#include <string>

namespace Ostrel {

struct FileChangeRecord {
    u32 kind = 0;
    u32 flags = 0;
    std::string fileName;
};

class IFileObserver {
public:
    virtual ~IFileObserver() = default;
    virtual void OnFileChanged(const FileChangeRecord& record) = 0;
};

} // namespace Ostrel
