#pragma once
// The package file format and its naming rules, shared by the file system, the data builder and
// the package dump tool.
//
// Layout (all integers u32, little-endian):
//   indexSize                         number of index bytes that follow
//   index: unused word, L, L bytes skipped, count,
//          count x { nameLen, name bytes, offset from the start of the file, size }
//   entry data at the offsets given, stored as is.
// An entry's name is its key: the file's path with every '/' and '\' removed. A package is named
// after the first folder of a path ("Root" for a path with no '/').
#include "core/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel {

class FileHandle;

inline constexpr std::string_view RootPackageName = "Root";

// "config/config.xml" -> "config"; "readme.txt" -> "Root"; "a\b/c.dat" -> "a\b".
std::string PackageNameOf(std::string_view path);
// "config/config.xml" -> "configconfig.xml"; "a\b/c.dat" -> "abc.dat".
std::string PackageKeyOf(std::string_view path);

struct PackageIndexEntry {
    std::string name;
    u32 offset = 0;
    u32 size = 0;
};

// Parses the index bytes (the indexSize bytes after the first word) of a package file of
// fileSize bytes. Every count, length, offset and size is checked against the bytes present;
// false with a reason in error when the index is truncated or points outside the file.
bool ParsePackageIndex(std::span<const u8> index, u64 fileSize, std::vector<PackageIndexEntry>& entries,
                       std::string& error);

// Reads and parses the index of an open package file (from its start).
bool ReadPackageIndex(FileHandle& file, std::vector<PackageIndexEntry>& entries, std::string& error);

} // namespace Ostrel
