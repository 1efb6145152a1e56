/*
 * Turns the bytes of an atlas file into a texture name and two tables, in one forward pass over a
 * BinaryReader. The region block is required and comes first; a frame block is read only when
 * enough bytes are left. Both tables go through one template that checks the count before
 * allocating and each index before storing. The first failure puts its reason in error and ends
 * the read, and whatever was filled by then stays in out.
 */
#include "scene2d/AtlasFileReader.h"

#include "files/BinaryReader.h"

namespace Ostrel {

namespace {

constexpr std::size_t kRegionRecordSize = 20;
constexpr std::size_t kFrameRecordSize = 12;
constexpr std::size_t kFrameHeaderSize = 8;

// The three magic characters and the byte after them.
bool ReadMagic(BinaryReader& reader, const char* magic)
{
    for (int i = 0; i < 3; ++i)
        if (reader.ReadChar() != magic[i])
            return false;
    reader.ReadU8();
    return !reader.Failed();
}

bool Reject(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

// count records of recordSize bytes, each an index and an entry, into a table of count entries.
template <class Entry, class ReadEntry>
bool ReadTable(BinaryReader& reader, u32 count, std::size_t recordSize, const std::string& what,
               std::vector<Entry>& table, std::string& error, ReadEntry readEntry)
{
    // Checked before the assign below, so that a count the file cannot hold never decides the size
    // of an allocation.
    if (reader.Failed() || !reader.HasRoomFor(count, recordSize))
        return Reject(error, "the file is too short for its " + std::to_string(count) + " " + what + " records");
    table.assign(count, Entry{});
    for (u32 i = 0; i < count; ++i) {
        const u32 index = reader.ReadU32();
        const Entry entry = readEntry(reader);
        if (index >= count)
            return Reject(error, what + " record " + std::to_string(i) + " has index " + std::to_string(index) +
                                     ", outside the table of " + std::to_string(count));
        // A repeated index overwrites the earlier record, and an index that no record names keeps
        // its default Entry.
        table[index] = entry;
    }
    return true;
}

AtlasRegion ReadRegion(BinaryReader& reader)
{
    AtlasRegion region;
    region.u0 = reader.ReadF32();
    region.v0 = reader.ReadF32();
    region.u1 = reader.ReadF32();
    region.v1 = reader.ReadF32();
    return region;
}

AtlasFrame ReadFrame(BinaryReader& reader)
{
    AtlasFrame frame;
    frame.width = reader.ReadU32();
    frame.height = reader.ReadU32();
    return frame;
}

bool ReadRegions(BinaryReader& reader, AtlasFileContents& out, std::string& error)
{
    const u32 count = reader.ReadU32();
    const u8 nameLength = reader.ReadU8();
    out.textureName = reader.ReadString(nameLength);
    // The three reads above are checked together here, before count is used.
    if (reader.Failed())
        return Reject(error, "the header is cut short");
    return ReadTable(reader, count, kRegionRecordSize, "region", out.regions, error, &ReadRegion);
}

bool ReadFrames(BinaryReader& reader, AtlasFileContents& out, std::string& error)
{
    if (!ReadMagic(reader, "idi"))
        return Reject(error, "the bytes after the region records are not a frame block");
    const u32 count = reader.ReadU32();
    return ReadTable(reader, count, kFrameRecordSize, "frame", out.frames, error, &ReadFrame);
}

} // namespace

bool ReadAtlasFile(const u8* data, std::size_t size, AtlasFileContents& out, std::string& error)
{
    out = AtlasFileContents{};
    BinaryReader reader(data, size);
    if (!ReadMagic(reader, "atl"))
        return Reject(error, "not an atlas file (no \"atl\" magic)");
    if (!ReadRegions(reader, out, error))
        return false;
    // Exactly 8 bytes could hold no more than a frame block of zero records, so skipping them
    // leaves the same empty table. From 9 bytes on, the rest must start with the frame magic or
    // the file is rejected.
    if (reader.Remaining() > kFrameHeaderSize && !ReadFrames(reader, out, error))
        return false;
    return true;
}

} // namespace Ostrel
