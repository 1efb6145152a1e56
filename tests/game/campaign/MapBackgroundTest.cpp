// The world picture behind a campaign map: the window a campaign shows and the tiles that cover
// it, their textures loaded and released with the screen, their sprites on layer 0 following the
// scroll, and a tile missing from the package drawn untextured.
#include "MapGraphicsFixture.h"
#include "campaign/MapBackground.h"
#include "render/TextureMaterial.h"
#include "scene2d/Scene2D.h"

#include <gtest/gtest.h>

namespace {

TEST(MapWindowTest, TheWindowAndItsTilesFollowTheCampaignAndTheMapSize)
{
    struct Case {
        u32 campaign;
        u8 width, height;
        u16 viewHeight;
        u16 windowWidth, windowHeight, firstColumn, firstRow, offsetX, offsetY;
        u8 columns, rows;
        const char* firstTile;
    };
    const Case cases[] = {
        // 75 x 20 + 37 = 1537 (+ 184); 66 x 20 + 16 = 1336.
        {0, 20, 20, 768, 1721, 1336, 3, 1, 284, 144, 4, 3, "mapa_11"},
        // A corner on a tile edge adds no column or row; a small map takes the view's size.
        {4, 10, 10, 768, 1208, 768, 0, 0, 0, 0, 3, 2, "mapa_1"},
        {4, 10, 8, 600, 1208, 600, 0, 0, 0, 0, 3, 2, "mapa_1"},
        {20, 10, 8, 600, 1208, 600, 0, 0, 0, 1, 3, 2, "mapa_1"},
    };
    for (const Case& c : cases) {
        const MapWindow w = MapBackground::WindowOf(c.campaign, c.width, c.height, 1024, c.viewHeight);
        SCOPED_TRACE("campaign " + std::to_string(c.campaign));
        EXPECT_EQ(w.width, c.windowWidth);
        EXPECT_EQ(w.height, c.windowHeight);
        EXPECT_EQ(w.firstColumn, c.firstColumn);
        EXPECT_EQ(w.firstRow, c.firstRow);
        EXPECT_EQ(w.offsetX, c.offsetX);
        EXPECT_EQ(w.offsetY, c.offsetY);
        EXPECT_EQ(w.columns, c.columns);
        EXPECT_EQ(w.rows, c.rows);
        EXPECT_EQ(MapBackground::TileFileName(w.firstColumn, w.firstRow), c.firstTile);
    }
    // A corner 1,024 pixels in starts the third tile column and counts no extra column: the window
    // of 1,208 pixels takes three tiles; 400 pixels further in it reaches into a fourth.
    const MapWindow edge = MapBackground::WindowAt(1024, 512, 10, 10, 1024, 768);
    EXPECT_EQ(edge.firstColumn, 2);
    EXPECT_EQ(edge.offsetX, 0);
    EXPECT_EQ(edge.columns, 3);
    EXPECT_EQ(edge.rows, 2);
    EXPECT_EQ(MapBackground::TileFileName(edge.firstColumn, edge.firstRow), "mapa_10");
    EXPECT_EQ(MapBackground::WindowAt(1424, 512, 10, 10, 1024, 768).columns, 4);
}

class MapBackgroundTest : public MapGraphicsFixture {
protected:
    void SetUp() override
    {
        MapGraphicsFixture::SetUp();
        GameModeSettings::Instance()->SetCampaignId(0);
    }
    // Whether every tile of the grid holds its texture.
    static bool AllLoaded(MapBackground& background)
    {
        TileGrid& tiles = background.Tiles();
        for (u8 i = 0; i < tiles.Columns(); ++i)
            for (u8 j = 0; j < tiles.Rows(); ++j)
                if (!tiles.Entry(i, j).texture)
                    return false;
        return true;
    }
    static size_t LayerSize(u8 layer) { return GLayerManager::Instance()->Layer(layer)->Components().size(); }
};

TEST_F(MapBackgroundTest, TexturesComeWithARefreshAndGoWithARelease)
{
    MapBackground background(20, 20);
    ASSERT_EQ(background.TileColumns(), 4);
    ASSERT_EQ(background.TileRows(), 3);
    EXPECT_EQ(background.Tiles().Entry(0, 0).name, "mapa_11");
    EXPECT_FALSE(AllLoaded(background));
    background.Refresh();
    EXPECT_TRUE(AllLoaded(background)) << "the built data holds every tile of the window";
    EXPECT_EQ(background.VisibleRange(), (std::array<u8, 4>{0, 0, 3, 2}));
    background.PositionTiles();
    EXPECT_EQ(LayerSize(TileGrid::Layer), 12u);

    background.ReleaseTiles();
    EXPECT_EQ(background.VisibleRange(), (std::array<u8, 4>{0, 0, 0, 0}));
    EXPECT_EQ(LayerSize(TileGrid::Layer), 0u);
    EXPECT_EQ(background.Tiles().Entry(2, 1).texture, nullptr);
    background.Refresh();
    EXPECT_TRUE(AllLoaded(background)) << "a refresh after a release loads every texture again";
}

TEST_F(MapBackgroundTest, TilesFollowTheViewOrigin)
{
    MapBackground background(20, 20);
    background.Refresh();
    background.SetViewOrigin(100, 50);
    EXPECT_EQ(background.ViewOriginX(), 100 + 284);
    EXPECT_EQ(background.ViewOriginY(), 50 + 144);
    background.PositionTiles();
    const GLayerManager* layers = GLayerManager::Instance();
    const Ostrel::Vector2 at = background.Tiles().TileAt(1, 2)->Shape()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, layers->ViewLeft() + layers->PixelsToWorldX(512 - 384));
    EXPECT_FLOAT_EQ(at.y, layers->ViewTopEdge() + layers->PixelsToWorldY(1024 - 194));
    const Sprite* tile = background.Tiles().TileAt(1, 2);
    EXPECT_FLOAT_EQ(tile->Shape()->Width(), layers->PixelsToWorldX(512));
    ASSERT_NE(tile->GetTextureMaterial(), nullptr);
    EXPECT_EQ(tile->GetTextureMaterial()->texture, background.Tiles().Entry(1, 2).texture);
    EXPECT_EQ(LayerSize(TileGrid::Layer), 12u) << "placing the tiles again adds no sprite";
}

TEST_F(MapBackgroundTest, AMissingTileIsDrawnUntexturedAndNeverTwice)
{
    TileGrid tiles(1, 1, "Main");
    tiles.Entry(0, 0).name = "mapa_999";
    tiles.LoadTileTexture(0, 0);
    EXPECT_EQ(tiles.Entry(0, 0).texture, nullptr);
    Sprite* sprite = tiles.TileAt(0, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(tiles.TileAt(0, 0), sprite) << "an untextured tile keeps its sprite";
    EXPECT_EQ(LayerSize(TileGrid::Layer), 1u);
    tiles.ReleaseAll();
    EXPECT_EQ(LayerSize(TileGrid::Layer), 0u);
}

} // namespace
