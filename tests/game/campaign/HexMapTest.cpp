/*
 * Checks the campaign hex map's data and geometry: the shape of the grid, the conversion between
 * hexes and world positions, free hexes, territories, and the renderables a hex holds. Tests build
 * a small HexMap of their own, and many run a table of cases through it, so a new case is often
 * one more row. Those that need players, cities, armies or a campaign id fill global managers, so
 * the fixture deletes the campaign singletons after each test.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/HexMap.h"
#include "campaign/Renderable.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

namespace {

class HexMapTest : public ::testing::Test {
protected:
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
};

TEST_F(HexMapTest, OddRowsAreOneHexShorter)
{
    // With a width of 40, even rows have columns 0 to 39 and odd rows only 0 to 38, so (39, 0) is
    // on the map and (39, 1) is not.
    const HexMap map(40, 30);
    struct Case {
        u8 column;
        u8 row;
        bool onMap;
    };
    const Case cases[] = {{39, 0, true}, {39, 1, false}, {38, 1, true}, {0, 29, true},
                          {0, 30, false}, {0, 255, false}, {255, 0, false}};
    for (const Case& c : cases) {
        const CampaignNode* node = map.HexAt(c.column, c.row);
        EXPECT_EQ(node != nullptr, c.onMap) << int(c.column) << ", " << int(c.row);
        if (node) {
            EXPECT_EQ(node->coord, (HexCoord{c.column, c.row}));
        }
    }
    EXPECT_NE(map.StorageAt(39, 1), nullptr) << "the off-map cell still exists";
    // The packed form has the row in the high byte and the column in the low one: 0x0305 is column
    // 5, row 3.
    EXPECT_EQ(map.HexAtCoord(HexCoord::FromPacked(0x0305)), map.HexAt(5, 3));
}

TEST_F(HexMapTest, NeighboursInTheirFixedOrder)
{
    const HexMap map(10, 10);
    struct Case {
        HexCoord hex;
        std::vector<HexCoord> neighbours;
    };
    // Odd rows stand half a hex to the right, so the diagonal neighbours of column c are c - 1 and
    // c in an even row, c and c + 1 in an odd one. Neighbours off the map are left out: (9, 2)
    // loses (10, 2), and also (9, 1) and (9, 3), because odd rows end at column 8 here.
    const Case cases[] = {
        {{5, 2}, {{4, 3}, {4, 1}, {4, 2}, {6, 2}, {5, 3}, {5, 1}}},
        {{5, 3}, {{5, 4}, {5, 2}, {4, 3}, {6, 3}, {6, 4}, {6, 2}}},
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{9, 2}, {{8, 3}, {8, 1}, {8, 2}}},
    };
    // Starts with a stale entry, so the first case also shows that NeighbourCoords replaces the
    // contents of the vector and does not append to them.
    std::vector<HexCoord> out{{7, 7}};
    for (const Case& c : cases) {
        map.NeighbourCoords(out, c.hex);
        EXPECT_EQ(out, c.neighbours) << int(c.hex.column) << ", " << int(c.hex.row);
    }
    EXPECT_TRUE(map.AreAdjacent(map.HexAt(5, 2), map.HexAt(5, 3)));
    EXPECT_FALSE(map.AreAdjacent(map.HexAt(5, 2), map.HexAt(6, 3)));
}

TEST_F(HexMapTest, PositionsAndTheHexUnderAPoint)
{
    const f32 w = GLayerManager::Instance()->PixelsToWorldX(76);
    const f32 h = GLayerManager::Instance()->PixelsToWorldY(66);
    Ostrel::Vector2 at;
    HexMap::HexPosition(at, {3, 1});
    EXPECT_FLOAT_EQ(at.x, 3 * w + w / 2);
    EXPECT_FLOAT_EQ(at.y, h);

    struct Case {
        Ostrel::Vector2 point;
        HexCoord hex;
    };
    // In an odd row half a width comes off x: 3.6 w becomes 3.1 w, which is column 3, and 0.25 w
    // becomes negative and is held at column 0. Points left of or above the map are held at the
    // first column or row in the same way.
    const Case cases[] = {
        {{-5.0f * w, -2.0f * h}, {0, 0}},
        {{2.5f * w, -0.1f * h}, {2, 0}},
        {{0.25f * w, 1.5f * h}, {0, 1}}, // the left half-hex of an odd row
        {{3.6f * w, 1.5f * h}, {3, 1}},
        {{3.6f * w, 2.5f * h}, {3, 2}},
        {at, {3, 1}},
    };
    for (const Case& c : cases) {
        HexCoord hex;
        HexMap::PositionToHex(hex, c.point);
        EXPECT_EQ(hex, c.hex) << c.point.x / w << ", " << c.point.y / h;
    }
}

TEST_F(HexMapTest, TheDrawnHexUnderAPointFollowsThePointsThatReachIntoTheRowAbove)
{
    // Hexes are drawn 76 x 88 pixels on rows 66 apart: the top 22 pixels of a row are shared by its
    // hexes' upper points and the lower points of the row above.
    const GLayerManager* layers = GLayerManager::Instance();
    const auto at = [layers](f32 x, f32 y) { return Ostrel::Vector2{layers->PixelsToWorldX(x), layers->PixelsToWorldY(y)}; };
    struct Case {
        const char* where;
        Ostrel::Vector2 point;
        HexCoord hex;
    };
    // Hex (2, 2) has its corner at (152, 132); row 1 is offset by half a hex.
    const Case cases[] = {
        {"the middle", at(190, 176), {2, 2}},
        {"just under the upper point", at(190, 134), {2, 2}},
        {"the upper left corner's strip, left of the slope", at(156, 140), {1, 1}},
        {"the upper right corner's strip, right of the slope", at(224, 140), {2, 1}},
        {"on the left slope", at(172, 144), {2, 2}},
        {"the lower part of the row", at(156, 190), {2, 2}},
        {"the first row has no row above", at(156, 4), {2, 0}},
    };
    // The slope runs from 22 pixels down at a hex's left side to 0 at its middle, 38 pixels in. At
    // (172, 144) the point is 20 in and 12 down, below the edge at about 10.4, so it belongs to
    // (2, 2). At (156, 140) it is 4 in and 8 down, above the edge at about 19.7, so the row above
    // gets it.
    for (const Case& c : cases) {
        HexCoord drawn;
        HexMap::PositionToDrawnHex(drawn, c.point);
        EXPECT_EQ(drawn, c.hex) << c.where;
    }
}

TEST_F(HexMapTest, FreeHexesNeedPassageWhenBlocked)
{
    campaigntest::AddPlayers({4});
    campaigntest::InstallRatedUnitTable();
    HexMap map(6, 6);
    struct Case {
        const char* name;
        HexCoord hex;
        bool free;
    };
    map.HexAt(1, 1)->SetFlag(CampaignNodeFlag::Blocked, true);
    map.HexAt(2, 1)->SetFlag(CampaignNodeFlag::Blocked | CampaignNodeFlag::Passage, true);
    map.HexAt(3, 1)->terrain = 5;
    citytest::AddCity(PlayersManager::Instance()->PlayerAt(0)->NationId(), {4, 2});
    campaigntest::AddArmy(4, {2, 2}, {0});
    const Case cases[] = {
        {"plain", {0, 0}, true},        {"flag 1", {1, 1}, false},      {"flags 1 and 2", {2, 1}, true},
        {"terrain 5", {3, 1}, false},   {"city", {4, 2}, false},        {"army", {2, 2}, false},
        {"off the map", {5, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.IsFreeHex(c.hex), c.free) << c.name;
    // Passage only lifts the block; once it is gone the Blocked flag counts again.
    map.HexAt(2, 1)->SetFlag(CampaignNodeFlag::Passage, false);
    EXPECT_FALSE(map.IsFreeHex({2, 1}));
}

TEST_F(HexMapTest, LastTwoColumnsCompleteTheirTerritories)
{
    Player* owner = campaigntest::AddPlayers({4, 6})[0];
    std::vector<City*> cities;
    for (u8 i = 0; i < 3; ++i)
        cities.push_back(citytest::AddCity(owner->NationId(), {i, 0}));
    CitiesManager::Instance()->IndexCities();
    // Columns 3 and 4 are the last two here. A territory passes from left to right, so (4, 1) can
    // end with 1 only if (3, 1) has already taken it from (2, 1).
    HexMap map(5, 3);
    for (u8 row = 0; row < 3; ++row)
        map.StorageAt(2, row)->territory = 1;
    map.StorageAt(3, 0)->territory = 2;
    map.HexAt(4, 2)->terrain = 5;
    map.SetDistanceTableSizes(3, 1);
    map.CompleteTerritories();
    // Every distance is 255: a hex without a territory copies its left neighbour's, which the
    // nearest-city rule then keeps; the rule never runs on terrain 5.
    EXPECT_EQ(map.HexAt(3, 0)->territory, 2);
    EXPECT_EQ(map.HexAt(4, 0)->territory, 2);
    EXPECT_EQ(map.HexAt(3, 1)->territory, 1);
    EXPECT_EQ(map.StorageAt(4, 1)->territory, 1) << "off-map cells take part";
    EXPECT_EQ(map.HexAt(4, 2)->territory, 1);
    EXPECT_EQ(map.HexAt(1, 1)->territory, 255) << "other columns are not touched";
    EXPECT_EQ(map.HexAt(0, 0)->DistanceToCity(cities[2]), 255);

    // With real distances the nearest city decides instead of the copied territory: 9, 4 and 4
    // give city 1.
    HexMap nearest(3, 2);
    nearest.AllocateCityDistances(3);
    CampaignNode* node = nearest.HexAt(2, 0);
    node->SetDistanceToCity(cities[0], 9);
    node->SetDistanceToCity(cities[1], 4);
    node->SetDistanceToCity(cities[2], 4);
    nearest.HexAt(1, 0)->SetFlag(CampaignNodeFlag::Blocked, true);
    nearest.CompleteTerritories();
    EXPECT_EQ(nearest.HexAt(1, 0)->territory, 255) << "a blocked hex gets no city";
    EXPECT_EQ(node->territory, 1) << "the first of two equally near cities";
    EXPECT_EQ(nearest.HexAt(1, 1)->territory, 0) << "all 255: the first city";
}

TEST_F(HexMapTest, CampaignPatchesAfterCompletion)
{
    HexMap map(20, 40);
    GameModeSettings::Instance()->SetCampaignId(5);
    map.SetDistanceTableSizes(0, 0);
    map.CompleteTerritories();
    EXPECT_EQ(map.HexAt(14, 37)->terrain, 5u);
    EXPECT_EQ(map.HexAt(16, 37)->terrain, 5u);
    EXPECT_EQ(map.HexAt(9, 24)->flags, 0);
    // The same map is completed again under another id. The first pass left the flags of (9, 24)
    // alone, so it is campaign 7 that clears the block set here.
    GameModeSettings::Instance()->SetCampaignId(7);
    map.HexAt(9, 24)->SetFlag(CampaignNodeFlag::Blocked, true);
    map.CompleteTerritories();
    EXPECT_FALSE(map.HexAt(9, 24)->IsBlocked());
    EXPECT_EQ(map.HexAt(18, 0)->territory, 0) << "no cities: territory 0";
}

// Records what the hex asks of it.
class RecordingRenderable : public Renderable {
public:
    void AttachToLayer(u8 layer) override { log.push_back("attach " + std::to_string(layer)); }
    void DetachFromLayer(u8 layer) override { log.push_back("detach " + std::to_string(layer)); }
    void SetPosition(f32, f32) override { log.push_back("place"); }
    u8 MapLayer() override { return 3; }
    std::vector<std::string> log;
};

TEST_F(HexMapTest, RenderablesGoOnTheirLayerOnlyWhileTheHexIsShown)
{
    HexMap map(3, 3);
    CampaignNode* node = map.HexAt(1, 1);
    RecordingRenderable hidden;
    RecordingRenderable shown;
    node->DetachRenderable(&hidden);
    EXPECT_TRUE(hidden.log.empty()) << "never attached: nothing happens";
    // Attached while the hex is not shown: the hex holds it but calls nothing on it.
    node->AttachRenderable(&hidden);
    EXPECT_TRUE(hidden.log.empty());
    node->SetFlag(CampaignNodeFlag::Shown, true);
    node->AttachRenderable(&shown);
    node->SetRenderablePosition(&shown, {1.0f, 2.0f});
    Ostrel::Vector2 at;
    node->RenderablePosition(at, &shown);
    EXPECT_EQ(at, (Ostrel::Vector2{1.0f, 2.0f}));
    node->DetachRenderable(&shown);
    node->DetachRenderable(&shown);
    EXPECT_EQ(shown.log, (std::vector<std::string>{"attach 3", "place", "detach 3"}));
    EXPECT_TRUE(node->HoldsRenderable(&hidden));
    EXPECT_FALSE(node->HoldsRenderable(&shown));
}

} // namespace
