/*
 * Add only collects entries. Finish works out the index size first, because each data offset
 * depends on the length of the whole index, and then writes index and data in two passes over the
 * same order.
 */
#include "databuild/PackageWriter.h"

#include "databuild/BuildError.h"
#include "files/BinaryWriter.h"

#include <limits>

namespace databuild {

void PackageWriter::Add(const std::string& key, std::vector<u8> bytes)
{
    if (!keys_.insert(key).second)
        throw BuildError("package entry \"" + key + "\" is added twice");
    entries_.push_back({key, std::move(bytes)});
}

std::vector<u8> PackageWriter::Finish() const
{
    // Index: unused word, skip length 0, count, then the entries.
    u64 indexSize = 12;
    u64 dataSize = 0;
    for (const Entry& entry : entries_) {
        indexSize += 12 + entry.key.size();
        dataSize += entry.bytes.size();
    }
    // The sums are 64-bit, so a total past the limit is caught before the casts below could cut it
    // short.
    if (4 + indexSize + dataSize > std::numeric_limits<u32>::max())
        throw BuildError("package would exceed 4 GiB");

    Ostrel::BinaryWriter writer;
    writer.WriteU32(static_cast<u32>(indexSize));
    writer.WriteU32(0);
    writer.WriteU32(0);
    writer.WriteU32(static_cast<u32>(entries_.size()));
    // The first word does not count its own four bytes. One entry with key "ab" and 5 bytes gives
    // an index of 12 + 14 = 26, data at 30 and a 35-byte file.
    u64 offset = 4 + indexSize;
    for (const Entry& entry : entries_) {
        writer.WriteU32(static_cast<u32>(entry.key.size()));
        writer.WriteString(entry.key);
        writer.WriteU32(static_cast<u32>(offset));
        writer.WriteU32(static_cast<u32>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    for (const Entry& entry : entries_)
        writer.WriteBytes(entry.bytes);
    return writer.Take();
}

} // namespace databuild
