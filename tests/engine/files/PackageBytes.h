#pragma once
// Package files made by hand for the file-system tests, independent of the data builder's
// writer: entries are laid out after the index in the order given.
#include "core/Types.h"
#include "files/BinaryWriter.h"

#include <string>
#include <vector>

struct PackageEntrySpec {
    std::string key;
    std::string data;
};

// A package of the entries; skipBlock bytes of filler go into the index's skipped block.
inline std::vector<u8> MakePackage(const std::vector<PackageEntrySpec>& entries, const std::string& skipBlock = "")
{
    u32 indexSize = 12 + static_cast<u32>(skipBlock.size());
    for (const PackageEntrySpec& entry : entries)
        indexSize += 12 + static_cast<u32>(entry.key.size());
    Ostrel::BinaryWriter writer;
    writer.WriteU32(indexSize);
    writer.WriteU32(0x5A5A5A5A); // unused word
    writer.WriteU32(static_cast<u32>(skipBlock.size()));
    writer.WriteString(skipBlock);
    writer.WriteU32(static_cast<u32>(entries.size()));
    u32 offset = 4 + indexSize;
    for (const PackageEntrySpec& entry : entries) {
        writer.WriteU32(static_cast<u32>(entry.key.size()));
        writer.WriteString(entry.key);
        writer.WriteU32(offset);
        writer.WriteU32(static_cast<u32>(entry.data.size()));
        offset += static_cast<u32>(entry.data.size());
    }
    for (const PackageEntrySpec& entry : entries)
        writer.WriteString(entry.data);
    return writer.Take();
}

inline std::string AsText(const std::vector<u8>& bytes) { return std::string(bytes.begin(), bytes.end()); }
