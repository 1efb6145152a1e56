/*
 * Turns paths into package names and entry keys, and decodes a package's index into a list of
 * entries. ReadPackageIndex fetches the leading size word and the index bytes from the file, then
 * passes them to ParsePackageIndex, which works on memory alone. Both stop at the first problem
 * with false and a reason; entries parsed before it stay in the vector, so use its contents only
 * after true.
 */
#include "files/PackageIndex.h"

#include "files/BinaryReader.h"
#include "files/FileHandle.h"

namespace Ostrel {

namespace {

// nameLen, offset and size: the least an index entry takes besides its name.
constexpr std::size_t MinimumEntryBytes = 12;

bool Reject(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

} // namespace

std::string PackageNameOf(std::string_view path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::string(RootPackageName);
    return std::string(path.substr(0, slash));
}

// Dropping the separators means that different paths can share a key: "a/bc" and "ab/c" both give
// "abc".
std::string PackageKeyOf(std::string_view path)
{
    std::string key;
    key.reserve(path.size());
    for (char c : path)
        if (c != '/' && c != '\\')
            key.push_back(c);
    return key;
}

bool ParsePackageIndex(std::span<const u8> index, u64 fileSize, std::vector<PackageIndexEntry>& entries,
                       std::string& error)
{
    entries.clear();
    BinaryReader reader(index);
    reader.ReadU32(); // unused word
    const u32 skipLength = reader.ReadU32();
    if (reader.Failed() || !reader.Skip(skipLength))
        return Reject(error, "index header is truncated");
    const u32 count = reader.ReadU32();
    if (reader.Failed())
        return Reject(error, "index has no entry count");
    // Checked before reserve, so that a damaged count cannot ask for a huge block of memory. At 12
    // bytes or more per entry, a count of 1000 calls for at least 12000 bytes still unread.
    if (!reader.HasRoomFor(count, MinimumEntryBytes))
        return Reject(error, "index lists " + std::to_string(count) + " entries but holds fewer");
    entries.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        PackageIndexEntry entry;
        const u32 nameLength = reader.ReadU32();
        entry.name = reader.ReadString(nameLength);
        entry.offset = reader.ReadU32();
        entry.size = reader.ReadU32();
        // One test covers the four reads above, which relies on the reader remembering a failure.
        if (reader.Failed())
            return Reject(error, "index entry " + std::to_string(i) + " is truncated");
        // The sum is made in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
        // bits and pass. An entry that ends exactly at the end of the file is accepted.
        if (static_cast<u64>(entry.offset) + entry.size > fileSize)
            return Reject(error, "entry \"" + entry.name + "\" lies beyond the end of the file");
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ReadPackageIndex(FileHandle& file, std::vector<PackageIndexEntry>& entries, std::string& error)
{
    const i32 fileSize = file.Size();
    u8 word[4] = {};
    if (fileSize < 4 || file.Seek(0, SeekOrigin::Begin) != FileResult::Ok || file.Read(word, 4) != 4)
        return Reject(error, "file is too short for a package");
    const u32 indexSize = BinaryReader(word, 4).ReadU32();
    // The file has at least 4 bytes here, so the subtraction cannot wrap; a 20-byte file allows an
    // index of 16. The bound also keeps the cast of indexSize to i32 below in range.
    if (indexSize > static_cast<u32>(fileSize) - 4)
        return Reject(error, "index size " + std::to_string(indexSize) + " exceeds the file");
    std::vector<u8> index(indexSize);
    if (indexSize && file.Read(index.data(), indexSize) != static_cast<i32>(indexSize))
        return Reject(error, "index could not be read");
    return ParsePackageIndex(index, static_cast<u64>(fileSize), entries, error);
}

} // namespace Ostrel
