/*
 * Paints the small campaign pictures for the minimap straight from the world terrain.
 * BuildCampaignPictures goes through the picture atlases, finds the first offered campaign that
 * uses one, and takes the map window from that campaign's source. PaintCampaignPicture scales the
 * window into the area inside the frame by averaging terrain colours, and the result is packed
 * alone into an atlas and written as a texture with its description.
 */
#include "databuild/CampaignPictureStep.h"

#include "campaign/GameModeSettings.h"
#include "campaign/MapBackground.h"
#include "databuild/AtlasFileWriter.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/CampaignMapStep.h"
#include "databuild/CampaignSource.h"
#include "databuild/PngWriter.h"
#include "databuild/WorldPicturePainter.h"
#include "screens/CampaignMinimap.h"
#include "shell/GAtlasManager.h"

#include <array>

namespace databuild {

namespace {
constexpr int Frame = 4;    // pixels of the frame round the picture
constexpr int Samples = 3;  // per side of a pixel, averaged
constexpr int Padding = 2;
constexpr u16 ViewWidth = 1024;
constexpr u16 ViewHeight = 768;
constexpr Rgba FrameOuter{52, 38, 22, 255};
constexpr Rgba FrameInner{206, 170, 96, 255};

// The average colour of the land under the pixel's samples.
Rgba SampleLand(const WorldTerrain& world, const PictureWindow& window, int x, int y, int innerWidth, int innerHeight)
{
    // Samples sit at 1/6, 1/2 and 5/6 of the pixel on both axes. With a window 1000 wide drawn 200
    // wide, pixel 10 reads the columns 50, 52 and 54 from the window's left. The fractions stay
    // below 1, so no sample falls past the window's far edge.
    std::array<u32, 3> sum{};
    for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
            const f64 u = (x + (sx + 0.5) / Samples) / innerWidth;
            const f64 v = (y + (sy + 0.5) / Samples) / innerHeight;
            const Rgba colour = WorldTerrainColour(world.KindAt(static_cast<i32>(window.x + u * window.width),
                                                                static_cast<i32>(window.y + v * window.height)));
            for (int c = 0; c < 3; ++c)
                sum[c] += colour[c];
        }
    }
    constexpr u32 count = Samples * Samples;
    // Whole-number division rounds down: nine samples adding up to 1000 give 111. The land is
    // always opaque.
    return {static_cast<u8>(sum[0] / count), static_cast<u8>(sum[1] / count), static_cast<u8>(sum[2] / count), 255};
}
} // namespace

Canvas PaintCampaignPicture(const WorldTerrain& world, const PictureWindow& window, int width, int height)
{
    Canvas picture(width, height);
    const int innerWidth = width - 2 * Frame;
    const int innerHeight = height - 2 * Frame;
    for (int y = 0; y < innerHeight; ++y)
        for (int x = 0; x < innerWidth; ++x)
            picture.Set(x + Frame, y + Frame, SampleLand(world, window, x, y, innerWidth, innerHeight));
    // The order matters, as the second border is drawn over the first. It starts one pixel in and
    // is 1.5 wide, so along a side pixel 1 takes the inner colour fully, pixel 2 half, and pixels
    // 0 and 3 keep the outer colour.
    picture.DrawBorder(0, 0, width, height, Frame, FrameOuter);
    picture.DrawBorder(1, 1, width - 2, height - 2, 1.5, FrameInner);
    return picture;
}

void BuildCampaignPictures(const BuildContext& context, OutputSet& output)
{
    const std::string worldPath = "world/terrain.txt";
    const WorldTerrain world = WorldTerrain::Parse(context.ReadSourceText(worldPath), worldPath);
    for (AtlasId atlas = AtlasIds::Minimap + 1; atlas <= AtlasIds::Last; ++atlas) {
        u16 width = 0;
        u16 height = 0;
        // An atlas without a design size has no picture to paint here.
        if (!GAtlasManager::PictureDesignSize(atlas, width, height))
            continue;
        // The picture shows the first built campaign that uses it.
        for (u32 id : OfferedCampaigns()) {
            if (CampaignMinimap::PictureAtlas(id) != atlas)
                continue;
            const std::string path = std::string("campaigns/") + GameModeSettings::CampaignDataName(id) + ".xml";
            const CampaignSource source = ParseCampaignSource(context.ReadSourceText(path), path);
            // The source is parsed for its size in hexes alone, which settles how much of the
            // world the window covers in a view of ViewWidth by ViewHeight.
            const MapWindow mapWindow = MapBackground::WindowOf(id, source.width, source.height, ViewWidth, ViewHeight);
            const PictureWindow window{MapBackground::WindowOffsetX(id), MapBackground::WindowOffsetY(id), mapWindow.width,
                                       mapWindow.height};
            const std::string name = GAtlasManager::AtlasName(atlas);
            // The atlas is the picture plus its padding on both sides and nothing more: a 200 x
            // 150 picture gives a 204 x 154 texture.
            const PackedAtlas packed = PackAtlas({AtlasPicture{0, PaintCampaignPicture(world, window, width, height)}},
                                                 Padding, name, width + 2 * Padding, height + 2 * Padding);
            output.Add("atlas/" + name + ".png", EncodePng(packed.texture));
            output.Add("atlas/" + name + ".atl", WriteAtlasFile("atlas/" + name + ".png", packed.regions, packed.frames));
            // Stops at the first match, so an atlas is written once even when several campaigns
            // share it.
            break;
        }
    }
}

} // namespace databuild
