#pragma once
// What one build step read: the source files (by their bytes), the source folders it listed (by
// the names found) and the files outside the source folder it used (by size and time of last
// change). A step whose inputs all read the same again need not run again.
#include "core/Types.h"

#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace databuild {

class BuildContext;

struct StepInput {
    enum class Kind : u8 { Source = 1, Listing = 2, External = 3 };
    Kind kind = Kind::Source;
    std::string path;  // relative to the source folder, except for External
    u64 stamp = 0;     // what the input read as (see the stamp functions below)

    bool operator==(const StepInput&) const = default;
    bool operator<(const StepInput& other) const
    {
        return kind != other.kind ? kind < other.kind : path != other.path ? path < other.path : stamp < other.stamp;
    }
};

// Stamps: a 64-bit FNV-1a-like hash of the bytes; of the names, each followed by a 0 byte (a missing
// folder stamps as 0); of an outside file's size and time of last change (0 when it is missing).
u64 StampOfBytes(std::span<const u8> bytes);
u64 StampOfNames(const std::vector<std::string>& names, bool folderExists);
u64 StampOfFile(const std::filesystem::path& path);

// The stamp the input has now; the sources are read again.
u64 CurrentStamp(const BuildContext& context, const StepInput& input);

// Collects a step's inputs; steps read from several threads at once.
class StepInputs {
public:
    void Note(StepInput input);
    // Sorted, each once.
    std::vector<StepInput> Sorted() const;

private:
    mutable std::mutex lock_;
    std::vector<StepInput> inputs_;
};

} // namespace databuild
