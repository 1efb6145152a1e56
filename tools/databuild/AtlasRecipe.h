#pragma once
// Texture atlases drawn by the data builder from recipes under data/atlas/: each "<Name>.txt"
// lists pictures made of simple shapes; the builder packs them on one texture
// "atlas/<Name>.png" and writes "atlas/<Name>.atl" with a region and a frame size per picture.
#include "databuild/AtlasFileWriter.h"
#include "databuild/BuildStep.h"
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

struct AtlasPicture {
    u32 index = 0;
    Canvas picture;
};

struct PackedAtlas {
    Canvas texture;
    std::vector<AtlasRegionRecord> regions;  // by picture index
    std::vector<AtlasFrameRecord> frames;
};

// The pictures of a recipe text in index order; indices must be 0 .. n-1, each once. Throws
// BuildError naming file and line.
std::vector<AtlasPicture> DrawAtlasRecipe(const std::string& text, const std::string& file);

// Packs the pictures (padding free pixels around each, their edge pixels repeated into it) and
// computes each one's texture rectangle (v from the top of the image) and pixel size.
PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures, int padding, const std::string& name);

// Every recipe of data/atlas/ into the "atlas" package.
void BuildAtlases(const BuildContext& context, OutputSet& output);

} // namespace databuild
