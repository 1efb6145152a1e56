// The world picture behind the campaign maps: each kind of land has its own look with soft edges,
// the land under a hex's centre reads as that hex's terrain, and every campaign's window lies
// inside the picture with all its tiles built.
#include "campaign/GameModeSettings.h"
#include "campaign/MapBackground.h"
#include "databuild/CampaignMapCheck.h"
#include "databuild/CampaignMapStep.h"
#include "databuild/ColourDifference.h"
#include "databuild/WorldPicturePainter.h"
#include "databuild/WorldPictureStep.h"
#include "render/AssetLoader.h"
#include "support/DataFolderAssets.h"

#include <gtest/gtest.h>

#include <map>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// The kind whose typical colour is nearest to the mean colour of the 5 x 5 pixels around (x, y).
u8 NearestKind(const Canvas& tile, int x, int y)
{
    f64 mean[3] = {0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int c = 0; c < 3; ++c)
                mean[c] += tile.Get(x + dx, y + dy)[c] / 25.0;
    u8 best = 0;
    f64 bestDistance = 1e18;
    for (u8 kind = 0; kind <= WorldTerrain::Impassable; ++kind) {
        const Rgba colour = WorldTerrainColour(kind);
        f64 distance = 0;
        for (int c = 0; c < 3; ++c)
            distance += (mean[c] - colour[c]) * (mean[c] - colour[c]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = kind;
        }
    }
    return best;
}

CampaignSource Source(u32 campaign)
{
    const std::string path = std::string("campaigns/") + GameModeSettings::CampaignDataName(campaign) + ".xml";
    return ParseCampaignSource(BuildContext(Sources).ReadSourceText(path), path);
}

TEST(WorldPictureTest, EveryKindHasItsLookAndKindsMeetInSoftEdges)
{
    // Tile (1, 0): six 150-pixel squares of kinds 0..5 side by side on a kind-2 ground.
    std::string text = "size 3584 3584\ndefault 2\n";
    for (int kind = 0; kind <= 5; ++kind)
        text += "rect " + std::to_string(kind) + " " + std::to_string(512 + 10 + kind * 82) + " 100 " +
                std::to_string(512 + 10 + kind * 82 + 80) + " 250\n";
    text += "rect 0 512 300 1024 512\nrect 5 600 300 1024 512\n";
    const WorldTerrain world = WorldTerrain::Parse(text, "world");
    const Canvas tile = PaintWorldTile(world, 1, 0);
    ASSERT_EQ(tile.Width(), WorldTileSize);
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(NearestKind(tile, 10 + kind * 82 + 40, 175), kind) << "kind " << kind;
    // Plains (x < 600) meet the sea: no step from one colour to the other at the edge.
    const Rgba plains = tile.Get(40, 400);
    const Rgba edge = tile.Get(600 - 512, 400);
    const Rgba sea = tile.Get(200, 400);
    EXPECT_EQ(NearestKind(tile, 40, 400), 0);
    EXPECT_EQ(NearestKind(tile, 200, 400), 5);
    for (int c : {0, 2})
        EXPECT_TRUE((edge[c] > std::min(plains[c], sea[c])) && (edge[c] < std::max(plains[c], sea[c])))
            << "channel " << c << ": " << +plains[c] << " " << +edge[c] << " " << +sea[c];
}

TEST(WorldPictureTest, AMarshReadsAsLandAndNotAsOpenWater)
{
    // Tile (0, 0) all marsh: its reeds and pools must keep the green of the land, with none of
    // the blue of the sea, or an army in it seems to stand in a lake.
    const WorldTerrain world = WorldTerrain::Parse("size 3584 3584\ndefault 4\n", "world");
    const Canvas tile = PaintWorldTile(world, 0, 0);
    u32 bluish = 0;
    u32 pixels = 0;
    for (int y = 0; y < WorldTileSize; y += 2)
        for (int x = 0; x < WorldTileSize; x += 2) {
            const Rgba colour = tile.Get(x, y);
            const f64 hue = LabHue(ToLab({colour[0], colour[1], colour[2]}));
            bluish += hue > 170.0 && hue < 330.0;
            ++pixels;
        }
    EXPECT_LT(bluish, pixels / 100) << bluish << " of " << pixels << " pixels";
    const Rgba sea = WorldTerrainColour(WorldTerrain::Impassable);
    EXPECT_GT(LabHue(ToLab({sea[0], sea[1], sea[2]})), 170.0);
}

TEST(WorldPictureTest, TheLandUnderEachHexCentreIsTheHexsTerrain)
{
    const std::string worldPath = "world/terrain.txt";
    const WorldTerrain world = WorldTerrain::Parse(BuildContext(Sources).ReadSourceText(worldPath), worldPath);
    std::map<std::pair<i32, i32>, Canvas> tiles;
    for (u32 campaign : {0u, 9u, 18u}) {
        const CampaignSource source = Source(campaign);
        const BuiltCampaignMap built = BuildCampaignMap(source, world, campaign);
        const i32 left = MapBackground::WindowOffsetX(campaign);
        const i32 top = MapBackground::WindowOffsetY(campaign);
        size_t checked = 0;
        for (u8 row = 0; row < built.image.height; ++row)
            for (u8 column = 0; column < built.image.width; ++column) {
                const i32 x = left + HexCentreX({column, row});
                const i32 y = top + HexCentreY({column, row});
                const u8 kind = world.KindAt(x, y);
                // Hexes near an edge between kinds show the blend; the rest must read clearly.
                bool clear = true;
                for (i32 d : {-30, 30})
                    clear = clear && world.KindAt(x + d, y) == kind && world.KindAt(x, y + d) == kind;
                if (!clear || built.image.At(column, row).terrain != kind)
                    continue;
                const std::pair<i32, i32> key{x / WorldTileSize, y / WorldTileSize};
                if (!tiles.count(key))
                    tiles.emplace(key, PaintWorldTile(world, static_cast<u32>(key.first), static_cast<u32>(key.second)));
                const Canvas& tile = tiles.at(key);
                const int px = std::clamp(x % WorldTileSize, 2, WorldTileSize - 3);
                const int py = std::clamp(y % WorldTileSize, 2, WorldTileSize - 3);
                EXPECT_EQ(NearestKind(tile, px, py), kind) << "campaign " << campaign << " hex " << +column << "," << +row;
                ++checked;
            }
        EXPECT_GT(checked, 50u) << "campaign " << campaign;
    }
}

TEST(WorldPictureTest, EveryCampaignWindowLiesInsideThePictureWithItsTilesBuilt)
{
    if (!testsupport::DataFolderAssets::Built())
        GTEST_SKIP() << "the data folder has not been built";
    testsupport::DataFolderAssets assets;
    for (u32 campaign : OfferedCampaigns()) {
        const CampaignSource source = Source(campaign);
        for (u16 height : {768, 600}) {
            const MapWindow window = MapBackground::WindowOf(campaign, source.width, source.height, 1024, height);
            SCOPED_TRACE("campaign " + std::to_string(campaign) + " at 1024 x " + std::to_string(height));
            EXPECT_LE(window.firstColumn + window.columns, MapBackground::TilesPerRow) << "tile columns stay below 7";
            EXPECT_LE(window.firstRow + window.rows, MapBackground::TilesPerRow);
            for (u32 i = 0; i < window.columns; ++i)
                for (u32 j = 0; j < window.rows; ++j) {
                    const std::string name = "Main/" + MapBackground::TileFileName(window.firstColumn + i, window.firstRow + j) + ".tex";
                    std::vector<u8> bytes;
                    EXPECT_TRUE(Ostrel::AssetLoader::Instance()->ReadFile(name, bytes)) << name;
                }
        }
    }
}

} // namespace
