#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "screens/MapScroller.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

namespace {

TEST(MapScrollerTest, ScrollingCentresThePointWithinTheMap)
{
    {
        HexMap map(40, 30);
        MapScroller scroller(&map);
        EXPECT_EQ(map.Scroller(), &scroller);
        const GLayerManager* layers = GLayerManager::Instance();
        const f32 w = layers->ViewWidth(), h = layers->ViewHeight();
        Ostrel::Vector2 middle;
        HexMap::HexPosition(middle, {20, 15});
        scroller.ScrollTo(middle, nullptr, false);
        EXPECT_FLOAT_EQ(map.CameraOrigin().x, middle.x - w / 2.0f);
        EXPECT_FLOAT_EQ(map.CameraOrigin().y, middle.y - h / 2.0f);

        scroller.ScrollTo({0.0f, 0.0f}, nullptr, true);
        EXPECT_EQ(map.CameraOrigin(), (Ostrel::Vector2{0.0f, 0.0f})) << "not before the first hex";
        Ostrel::Vector2 corner;
        HexMap::HexPosition(corner, {39, 29});
        scroller.ScrollTo(corner, nullptr, false);
        EXPECT_FLOAT_EQ(map.CameraOrigin().x, layers->PixelsToWorldX(MapBackground::HexesWidth(40)) - w);
        EXPECT_FLOAT_EQ(map.CameraOrigin().y, layers->PixelsToWorldY(MapBackground::HexesHeight(30)) - h);
        EXPECT_EQ(scroller.Requests().size(), 3u);
    }
    GLayerManager::DeleteInstance();
}

} // namespace
