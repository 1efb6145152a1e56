#pragma once
// Writes texture atlas files (".atl"): magic "atl", the region count, the texture's file name,
// the region records and, when there are frames, the "idi" frame block. Little-endian.
#include "core/Types.h"

#include <string>
#include <vector>

namespace databuild {

struct AtlasRegionRecord {
    u32 index = 0;
    f32 u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // top-left and bottom-right, v from the top of the image
};

struct AtlasFrameRecord {
    u32 index = 0;
    u32 width = 0, height = 0;  // the picture's size in pixels
};

// One record per region and per frame, written in the order given; the counts are the numbers of
// records. No frame block is written when there are no frames. Throws BuildError for a texture
// name longer than 255 bytes.
std::vector<u8> WriteAtlasFile(const std::string& textureName, const std::vector<AtlasRegionRecord>& regions,
                               const std::vector<AtlasFrameRecord>& frames);

} // namespace databuild
