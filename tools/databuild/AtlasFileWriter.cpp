/*
 * Lays out an atlas file in memory in one pass: the header, the region records, then the frame
 * block if there is one.
 */
#include "databuild/AtlasFileWriter.h"

#include "databuild/BuildError.h"
#include "files/BinaryWriter.h"

namespace databuild {

std::vector<u8> WriteAtlasFile(const std::string& textureName, const std::vector<AtlasRegionRecord>& regions,
                               const std::vector<AtlasFrameRecord>& frames)
{
    // The length is stored in one byte ahead of the name, where 256 would become 0.
    if (textureName.size() > 255)
        throw BuildError("atlas texture name '" + textureName + "' is longer than 255 bytes");
    Ostrel::BinaryWriter out;
    out.WriteString("atl");
    out.WriteU8(0);
    out.WriteU32(static_cast<u32>(regions.size()));
    out.WriteU8(static_cast<u8>(textureName.size()));
    out.WriteString(textureName);
    // Five four-byte fields make 20 bytes for each region, so three regions take 60.
    for (const AtlasRegionRecord& region : regions) {
        out.WriteU32(region.index);
        out.WriteF32(region.u0);
        out.WriteF32(region.v0);
        out.WriteF32(region.u1);
        out.WriteF32(region.v1);
    }
    if (!frames.empty()) {
        out.WriteString("idi");
        out.WriteU8(0);
        out.WriteU32(static_cast<u32>(frames.size()));
        for (const AtlasFrameRecord& frame : frames) {
            out.WriteU32(frame.index);
            out.WriteU32(frame.width);
            out.WriteU32(frame.height);
        }
    }
    return out.Take();
}

} // namespace databuild
