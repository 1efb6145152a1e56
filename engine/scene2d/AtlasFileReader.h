#pragma once
// Reads texture atlas files (".atl"), all numbers little-endian:
//   "atl" + 1 ignored byte, u32 region count N, u8 name length L, L bytes texture file name,
//   N region records (u32 index, f32 u0, v0, u1, v1),
//   optional frame block: "idi" + 1 ignored byte, u32 frame count M, M frame records
//   (u32 index, u32 width, u32 height).
// Records may come in any order; each index says which table entry it fills. Every count and
// index is checked against the data: a wrong magic, a count the file cannot hold, an index
// outside its table or a truncated block rejects the file with a reason.
#include "core/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Ostrel {

// A texture-coordinate rectangle: (u0, v0) top-left, (u1, v1) bottom-right, v measured from the
// top of the image. Entries the file does not list cover the whole texture.
struct AtlasRegion {
    f32 u0 = 0.0f;
    f32 v0 = 0.0f;
    f32 u1 = 1.0f;
    f32 v1 = 1.0f;
    bool operator==(const AtlasRegion&) const = default;
};

// A picture's size in pixels; entries the file does not list are 0 x 0.
struct AtlasFrame {
    u32 width = 0;
    u32 height = 0;
    bool operator==(const AtlasFrame&) const = default;
};

struct AtlasFileContents {
    std::string textureName;
    std::vector<AtlasRegion> regions;
    std::vector<AtlasFrame> frames;  // empty when the file has no frame block
};

// False, with the reason in error, when the bytes are not a whole atlas file. Up to 8 bytes after
// the region records are too short for a frame block and are ignored; bytes after the frame
// records are ignored.
bool ReadAtlasFile(const u8* data, std::size_t size, AtlasFileContents& out, std::string& error);

} // namespace Ostrel
