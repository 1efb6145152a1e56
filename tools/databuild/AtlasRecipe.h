#pragma once
// Texture atlases drawn by the data builder from recipes under data/atlas/: each "<Name>.txt"
// lists pictures made of simple shapes; the builder packs them on one texture
// "atlas/<Name>.png" and writes "atlas/<Name>.atl" with a region and a frame size per picture.
#include "databuild/AtlasFileWriter.h"
#include "databuild/BuildStep.h"
#include "databuild/Canvas.h"
#include "databuild/SoundRecipe.h"

#include <string>
#include <vector>

namespace databuild {

struct AtlasPicture {
    u32 index = 0;
    Canvas picture;
    // The frame's size as the game shows it, when it differs from the picture's (a picture the
    // game always stretches, drawn smaller to save room on the page); 0 for the picture's own.
    int shownWidth = 0;
    int shownHeight = 0;
};

struct PackedAtlas {
    Canvas texture;
    std::vector<AtlasRegionRecord> regions;  // by picture index
    std::vector<AtlasFrameRecord> frames;
};

struct AtlasRecipeContents {
    std::vector<AtlasPicture> pictures;  // in index order
    int pageWidth = 0;   // a "texture" line's page size; 0 for the smallest page that takes them
    int pageHeight = 0;
};

// A recipe line's colour setting "key=r,g,b" or "r,g,b,a"; throws BuildError for anything else.
Rgba RecipeColour(const RecipeLine& line, const std::string& key);

// Shape lines (rect, border, gradient, disc, ring, line, arc, polygon, outline, roundrect,
// roundgradient, roundborder, text) drawn into a picture; other keywords are not shapes.
bool IsRecipeShape(const RecipeLine& line);
void DrawRecipeShape(const RecipeLine& line, Canvas& canvas);

// The pictures of a recipe text in index order; indices must be 0 .. n-1, each once. The atlas's
// name (for the labels of placeholder frames) is the file's base name. Throws BuildError naming
// file and line.
AtlasRecipeContents ReadAtlasRecipe(const std::string& text, const std::string& file);
std::vector<AtlasPicture> DrawAtlasRecipe(const std::string& text, const std::string& file);

// Packs the pictures (padding free pixels around each, their edge pixels repeated into it) and
// computes each one's texture rectangle (v from the top of the image) and pixel size. A page size
// other than 0 x 0 is used as it is (the texture must have that size); otherwise the smallest
// power-of-two page that takes them.
PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures, int padding, const std::string& name,
                      int pageWidth = 0, int pageHeight = 0);

// Every recipe of data/atlas/ into the "atlas" package.
void BuildAtlases(const BuildContext& context, OutputSet& output);

} // namespace databuild
