/*
 * Turns what a build step read into 64-bit stamps and keeps the list of those readings. Note
 * gathers them under a lock while the step runs, and Sorted hands back an ordered copy.
 * CurrentStamp later reads one recorded input again, so that an equal stamp means nothing changed
 * there.
 */
#include "databuild/StepInputs.h"

#include "databuild/BuildError.h"
#include "databuild/BuildStep.h"

#include <algorithm>
#include <cstring>

namespace databuild {

namespace {
constexpr u64 FnvOffset = 14695981039346656037ull;
constexpr u64 FnvPrime = 1099511628211ull;

// FNV-1a over eight bytes at a time (then the last few one by one): programs are hashed too.
u64 Mix(u64 hash, std::span<const u8> bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        u64 word;
        // Copied because the bytes may not be aligned for a u64. The word takes the machine's byte
        // order, so stamps differ between machines of different byte order.
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * FnvPrime;
        // The multiplication carries changes only upwards; the shift brings high bits back down
        // before the next word.
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ bytes[i]) * FnvPrime;
    return hash;
}
} // namespace

u64 StampOfBytes(std::span<const u8> bytes)
{
    return Mix(FnvOffset, bytes);
}

u64 StampOfNames(const std::vector<std::string>& names, bool folderExists)
{
    if (!folderExists)
        return 0;
    u64 hash = FnvOffset;
    const u8 end = 0;
    for (const std::string& name : names) {
        hash = Mix(hash, {reinterpret_cast<const u8*>(name.data()), name.size()});
        // The end byte keeps the lists "ab", "c" and "a", "bc" apart. An existing but empty folder
        // stamps as FnvOffset, not 0.
        hash = Mix(hash, {&end, 1});
    }
    return hash;
}

u64 StampOfFile(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return 0;
    const auto changed = std::filesystem::last_write_time(path, error);
    if (error)
        return 0;
    const u64 ticks = static_cast<u64>(changed.time_since_epoch().count());
    const u64 parts[] = {static_cast<u64>(size), ticks};
    return StampOfBytes({reinterpret_cast<const u8*>(parts), sizeof parts});
}

u64 CurrentStamp(const BuildContext& context, const StepInput& input)
{
    try {
        switch (input.kind) {
        case StepInput::Kind::Source:
            return StampOfBytes(context.ReadSource(input.path));
        case StepInput::Kind::Listing: {
            const bool exists = context.HasSourceFolder(input.path);
            return StampOfNames(exists ? context.ListSources(input.path) : std::vector<std::string>{}, exists);
        }
        case StepInput::Kind::External:
            return StampOfFile(input.path);
        }
    } catch (const BuildError&) {
        // A source gone missing: the step runs again and says so itself.
    }
    // The complement differs from the recorded stamp in every bit, so the two cannot compare
    // equal.
    return ~input.stamp;
}

void StepInputs::Note(StepInput input)
{
    const std::lock_guard<std::mutex> guard(lock_);
    inputs_.push_back(std::move(input));
}

std::vector<StepInput> StepInputs::Sorted() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<StepInput> sorted = inputs_;
    std::sort(sorted.begin(), sorted.end());
    // unique drops only neighbours, hence the sort before it. One path noted with two different
    // stamps stays in twice.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

} // namespace databuild
