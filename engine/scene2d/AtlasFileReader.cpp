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

bool ReadRegions(BinaryReader& reader, AtlasFileContents& out, std::string& error)
{
    const u32 count = reader.ReadU32();
    const u8 nameLength = reader.ReadU8();
    out.textureName = reader.ReadString(nameLength);
    if (reader.Failed())
        return Reject(error, "the header is cut short");
    if (!reader.HasRoomFor(count, kRegionRecordSize))
        return Reject(error, "the file is too short for its " + std::to_string(count) + " region records");
    out.regions.assign(count, AtlasRegion{});
    for (u32 i = 0; i < count; ++i) {
        const u32 index = reader.ReadU32();
        AtlasRegion region;
        region.u0 = reader.ReadF32();
        region.v0 = reader.ReadF32();
        region.u1 = reader.ReadF32();
        region.v1 = reader.ReadF32();
        if (index >= count)
            return Reject(error, "region record " + std::to_string(i) + " has index " + std::to_string(index) +
                                     ", outside the table of " + std::to_string(count));
        out.regions[index] = region;
    }
    return true;
}

bool ReadFrames(BinaryReader& reader, AtlasFileContents& out, std::string& error)
{
    if (!ReadMagic(reader, "idi"))
        return Reject(error, "the bytes after the region records are not a frame block");
    const u32 count = reader.ReadU32();
    if (reader.Failed() || !reader.HasRoomFor(count, kFrameRecordSize))
        return Reject(error, "the frame block is too short for its " + std::to_string(count) + " frame records");
    out.frames.assign(count, AtlasFrame{});
    for (u32 i = 0; i < count; ++i) {
        const u32 index = reader.ReadU32();
        AtlasFrame frame;
        frame.width = reader.ReadU32();
        frame.height = reader.ReadU32();
        if (index >= count)
            return Reject(error, "frame record " + std::to_string(i) + " has index " + std::to_string(index) +
                                     ", outside the table of " + std::to_string(count));
        out.frames[index] = frame;
    }
    return true;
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
    if (reader.Remaining() > kFrameHeaderSize && !ReadFrames(reader, out, error))
        return false;
    return true;
}

} // namespace Ostrel
