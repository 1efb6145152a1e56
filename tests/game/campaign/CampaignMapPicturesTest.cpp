// The campaign map as a player sees it on both screen heights: the world picture under the hexes
// (the land of each hex's terrain), national borders in their owners' colours, redrawn when a
// city changes hands, and cities with their icon and flag; the map scrolls with the arrow keys
// and the pointer at the screen's edge, the picture with it. Checked by pixels of the drawn frame;
// screenshots are kept in test-artifacts.
#include "CampaignTestScreenFixture.h"
#include "campaign/BorderPiece.h"
#include "campaign/CityBorders.h"
#include "campaign/MapBackground.h"
#include "campaign/PathFinder.h"
#include "scene2d/String2D.h"
#include "shell/GInputManager.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// The typical colours of the picture's kinds of land, 0 to 5.
constexpr std::array<Ostrel::Colour, 6> KindLooks = {{
    {146, 168, 92, 255}, {52, 96, 48, 255}, {150, 122, 84, 255}, {214, 188, 128, 255}, {88, 132, 112, 255}, {38, 70, 122, 255},
}};
// The town's temple wall, the same spot on every city icon.
constexpr Ostrel::Colour TempleWall{236, 226, 196, 255};

i32 Distance(Ostrel::Colour a, Ostrel::Colour b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

std::string Text(Ostrel::Colour c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class CampaignMapPicturesTest : public CampaignTestScreenTest, public testing::WithParamInterface<i32> {
protected:
    // Campaign 0: fourteen cities of six nations on a 20 x 20 map, taller than either screen.
    CampaignMapPicturesTest()
    {
        screenHeight = GetParam();
        campaign_ = 0;
    }

    // The kind whose look is nearest to the mean colour of the 5 x 5 pixels around the point.
    u8 KindAt(Ostrel::Vector2 at) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        i32 sum[3] = {0, 0, 0};
        for (i32 dy = -2; dy <= 2; ++dy)
            for (i32 dx = -2; dx <= 2; ++dx) {
                const Ostrel::Colour c = screen->FramePixel(px + dx, py + dy);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        const Ostrel::Colour mean{static_cast<u8>(sum[0] / 25), static_cast<u8>(sum[1] / 25), static_cast<u8>(sum[2] / 25), 255};
        u8 best = 0;
        for (u8 kind = 1; kind < KindLooks.size(); ++kind)
            if (Distance(mean, KindLooks[kind]) < Distance(mean, KindLooks[best]))
                best = kind;
        return best;
    }
    // A shown hex far from cities and armies, among hexes of its own terrain, whose middle is in
    // view: the picture alone shows there.
    CampaignNode* PlainHex() const
    {
        for (u8 column = 1; column + 1 < Map().Width(); ++column)
            for (u8 row = 1; row + 1 < Map().Height(); ++row) {
                CampaignNode* hex = Map().HexAt(column, row);
                if (!hex || !hex->HasFlag(CampaignNodeFlag::Shown) || !InView(PointOf(*hex, 38, 33)) || NearOccupant(*hex))
                    continue;
                std::vector<HexCoord> around;
                Map().NeighbourCoords(around, hex->coord);
                if (around.size() == 6 && std::all_of(around.begin(), around.end(), [&](HexCoord c) {
                        return Map().HexAtCoord(c)->terrain == hex->terrain;
                    }))
                    return hex;
            }
        return nullptr;
    }
    bool NearOccupant(const CampaignNode& hex) const
    {
        for (u8 column = 0; column < Map().Width(); ++column)
            for (u8 row = 0; row < Map().Height(); ++row) {
                const CampaignNode* other = Map().HexAt(column, row);
                if (other && (other->city || other->army) && HexDistance(&hex.coord, &other->coord, 1) < 3)
                    return true;
            }
        return false;
    }
    // A city without an army on its hex and a player's nation that, taking it, would have borders
    // along it: some land beside the city's territory belongs to another nation than the taker.
    std::pair<City*, NationId> CityToTake() const
    {
        for (City* city : CitiesManager::Instance()->AllCities()) {
            if (Map().HexAtCoord(city->Hex())->army)
                continue;
            std::vector<NationId> beside;
            for (const HexCoord& hex : city->Territory())
                for (const HexCoord& next : BorderNeighbours(hex)) {
                    const CampaignNode* node = Map().HexAtCoord(next);
                    const City* other = node && node->territory != CampaignNode::NoTerritory
                                            ? CitiesManager::Instance()->CityById(node->territory)
                                            : nullptr;
                    if (other && other != city)
                        beside.push_back(other->Owner());
                }
            for (const Player* player : PlayersManager::Instance()->AllPlayers()) {
                const NationId taker = player->NationId();
                if (taker != city->Owner() &&
                    std::any_of(beside.begin(), beside.end(), [&](NationId n) { return n != taker; }))
                    return {city, taker};
            }
        }
        return {nullptr, NoNation};
    }
    // The first mark of the nation's borders shown in view, with its middle on screen.
    static const Sprite* ShownBorderMark(NationId nation, const City* city)
    {
        const PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(nation);
        if (!record || !record->borders)
            return nullptr;
        for (const auto& piece : record->borders->Pieces())
            for (const auto& mark : piece->Sprites()) {
                const Ostrel::Vector2 at = MarkMiddle(*mark);
                if ((!city || piece->GetCity() == city) && InView(at) && !UnderPointer(at) &&
                    GLayerManager::Instance()->Layer(2)->Contains(mark->Shape().Get()))
                    return mark.get();
            }
        return nullptr;
    }
    // The pointer's picture is drawn over the map: a point near it shows the pointer.
    static bool UnderPointer(Ostrel::Vector2 at)
    {
        const Ostrel::Vector2 pointer = GInputManager::Instance()->pointerPosition;
        const GLayerManager* layers = GLayerManager::Instance();
        return std::abs(at.x - pointer.x) < layers->PixelsToWorldX(48) && std::abs(at.y - pointer.y) < layers->PixelsToWorldY(48);
    }
    // The pixel within a few pixels of the point closest to the colour: a mark is a small disc,
    // and its middle lands a pixel or two apart on the two screen heights.
    Ostrel::Colour ClosestPixelAround(Ostrel::Vector2 at, Ostrel::Colour colour, i32 reach = 5) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        Ostrel::Colour best = screen->FramePixel(px, py);
        for (i32 dy = -reach; dy <= reach; ++dy)
            for (i32 dx = -reach; dx <= reach; ++dx) {
                const Ostrel::Colour pixel = screen->FramePixel(px + dx, py + dy);
                if (Distance(pixel, colour) < Distance(best, colour))
                    best = pixel;
            }
        return best;
    }
    // A point of a hex edge as drawn (the hex is 76 x 88 pixels with pointed tops), a share of the
    // way along it and inside the hex by the given pixels.
    static Ostrel::Vector2 EdgePoint(const CampaignNode& hex, u8 edge, f32 share, f32 inside)
    {
        static constexpr f32 Corners[6][2] = {{0, 22}, {38, 0}, {76, 22}, {76, 66}, {38, 88}, {0, 66}};
        static constexpr u8 Ends[6][2] = {{0, 1}, {1, 2}, {0, 5}, {2, 3}, {5, 4}, {4, 3}};
        const f32* a = Corners[Ends[edge][0]];
        const f32* b = Corners[Ends[edge][1]];
        f32 nx = 38 - (a[0] + b[0]) / 2;
        f32 ny = 44 - (a[1] + b[1]) / 2;
        const f32 length = std::sqrt(nx * nx + ny * ny);
        nx *= inside / length;
        ny *= inside / length;
        Ostrel::Vector2 at;
        hex.ScreenPosition(at);
        return at + Ostrel::Vector2{MenuSprites::PlainX(1) * (a[0] + share * (b[0] - a[0]) + nx),
                                    MenuSprites::PlainY(1) * (a[1] + share * (b[1] - a[1]) + ny)};
    }
    // A border edge of the nation on a shown hex away from every town and army, wholly in view.
    std::pair<const CampaignNode*, u8> ShownClearBorderEdge(NationId nation) const
    {
        const PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(nation);
        if (!record || !record->borders)
            return {nullptr, 0};
        for (const auto& piece : record->borders->Pieces()) {
            const CampaignNode* hex = Map().HexAtCoord(piece->Hex());
            if (!hex || !hex->HasFlag(CampaignNodeFlag::Shown) || NearOccupant(*hex))
                continue;
            for (u8 edge = 0; edge < BorderPiece::EdgeCount; ++edge) {
                const Ostrel::Vector2 ends[2] = {EdgePoint(*hex, edge, 0, 0), EdgePoint(*hex, edge, 1, 0)};
                if (piece->HasEdge(edge) && InView(ends[0]) && InView(ends[1]) && !UnderPointer(ends[0]) && !UnderPointer(ends[1]))
                    return {hex, edge};
            }
        }
        return {nullptr, 0};
    }
    static Ostrel::Vector2 MarkMiddle(const Sprite& mark)
    {
        const auto& shape = mark.Shape();
        return shape->GetPosition() + Ostrel::Vector2{shape->Width() / 2.0f, shape->Height() / 2.0f};
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RealFrame();
    }
    std::string Suffix() const { return "_" + std::to_string(screenHeight) + ".png"; }
};

TEST_P(CampaignMapPicturesTest, CitiesBordersAndTheLandShowWhereTheModelPutsThem)
{
    const auto [city, taker] = CityToTake();
    ASSERT_NE(city, nullptr);
    CampaignNode* cityHex = Map().HexAtCoord(city->Hex());
    screen_->LookAt(cityHex);
    Frames(2);
    ASSERT_TRUE(cityHex->HasFlag(CampaignNodeFlag::Shown));

    // The town on its hex and its owner's flag in the hex's upper right corner.
    const Ostrel::Colour wall = PixelAt(PointOf(*cityHex, 32, 27));
    EXPECT_LT(Distance(wall, TempleWall), 60) << "the temple of the city icon: " << Text(wall);
    const u8 owner = static_cast<u8>(city->OwnerIndex());
    const Ostrel::Colour flag = PixelAt(PointOf(*cityHex, 66, 10));
    EXPECT_LT(Distance(flag, PlayerColour(owner)), 60) << "the owner's flag: " << Text(flag);

    // A border mark on a known edge, in its owner's colour.
    const Sprite* mark = ShownBorderMark(city->Owner(), nullptr);
    ASSERT_NE(mark, nullptr) << "the city's nation shows a border in view";
    const Ostrel::Colour stud = ClosestPixelAround(MarkMiddle(*mark), PlayerColour(owner));
    EXPECT_LT(Distance(stud, PlayerColour(owner)), 60) << "a border mark: " << Text(stud);
    // The border is one line along the edge, not a row of beads: all along an edge away from the
    // towns and armies, 3 pixels inside its hex, the owner's colour.
    const auto [edgeHex, edge] = ShownClearBorderEdge(city->Owner());
    ASSERT_NE(edgeHex, nullptr) << "a border edge in view away from towns and armies";
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const Ostrel::Colour line = ClosestPixelAround(EdgePoint(*edgeHex, edge, tenth / 10.0f, 3), PlayerColour(owner), 1);
        EXPECT_LT(Distance(line, PlayerColour(owner)), 60)
            << "edge " << +edge << " of hex " << +edgeHex->coord.column << "," << +edgeHex->coord.row << " at " << tenth
            << "/10: " << Text(line);
    }

    // The picture under a hex shows the hex's terrain.
    CampaignNode* plain = PlainHex();
    ASSERT_NE(plain, nullptr) << "a hex of the picture alone in view";
    EXPECT_EQ(KindAt(PointOf(*plain, 38, 33)), plain->terrain) << "hex " << +plain->coord.column << "," << +plain->coord.row;
    Screenshot("campaign_map_pictures" + Suffix());

    // The city changes hands: its flag and its borders take the new owner's colour.
    CitiesManager::Instance()->TransferCity(taker, city, false, true, false);
    Frames(2);
    const u8 newOwner = static_cast<u8>(city->OwnerIndex());
    const Ostrel::Colour newFlag = PixelAt(PointOf(*cityHex, 66, 10));
    EXPECT_LT(Distance(newFlag, PlayerColour(newOwner)), 60) << "the new owner's flag: " << Text(newFlag);
    const Sprite* newMark = ShownBorderMark(taker, city);
    ASSERT_NE(newMark, nullptr) << "the taken city's edges are borders of its new nation";
    const Ostrel::Colour newStud = ClosestPixelAround(MarkMiddle(*newMark), PlayerColour(newOwner));
    EXPECT_LT(Distance(newStud, PlayerColour(newOwner)), 60) << "a redrawn border mark: " << Text(newStud);
    Screenshot("campaign_map_captured" + Suffix());
}

TEST_P(CampaignMapPicturesTest, TheArrowKeysAndThePointerAtTheEdgeScrollTheMapAndItsPicture)
{
    HexMap& map = Map();
    map.SetCameraOrigin({0.0f, 0.0f});
    Frames(2);
    CampaignNode* plain = PlainHex();
    ASSERT_NE(plain, nullptr);
    const Ostrel::Vector2 spot = PointOf(*plain, 38, 33);
    const u8 kind = KindAt(spot);
    const Ostrel::Colour before = PixelAt(spot);
    const GLayerManager* layers = GLayerManager::Instance();

    // Right and down for three frames each.
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}) {
        Injector().KeyDown(key);
        Frames(3);
        Injector().KeyUp(key);
        Frames(1);
    }
    const Ostrel::Vector2 moved = map.CameraOrigin();
    const i32 dx = static_cast<i32>(std::lround(moved.x / layers->PixelsToWorldX(1)));
    const i32 dy = static_cast<i32>(std::lround(moved.y / layers->PixelsToWorldY(1)));
    const MapBackground& picture = *screen_->Campaign().Background();
    const i32 roomDown = picture.WindowHeight() - screenHeight;
    EXPECT_GT(dx, 0);
    EXPECT_EQ(dy > 0, roomDown > 0) << "the map scrolls down only when its picture is taller than the screen";
    EXPECT_LE(dy, std::max(roomDown, 0));
    EXPECT_EQ(dx % campaigntest::CampaignTestScreen::ScrollStep, 0);
    EXPECT_EQ(dy % campaigntest::CampaignTestScreen::ScrollStep, 0);
    // The hex and the land under it moved together, by the scroll.
    const Ostrel::Vector2 after = PointOf(*plain, 38, 33);
    EXPECT_NEAR(after.x, spot.x - layers->PixelsToWorldX(dx), 1e-4f);
    EXPECT_NEAR(after.y, spot.y - layers->PixelsToWorldY(dy), 1e-4f);
    ASSERT_TRUE(InView(after));
    EXPECT_EQ(KindAt(after), kind);
    EXPECT_LT(Distance(PixelAt(after), before), 24) << "the same spot of the picture: " << Text(PixelAt(after)) << " against "
                                                     << Text(before);
    EXPECT_EQ(picture.ViewOriginX(), dx + picture.TileOffsetX());
    Screenshot("campaign_map_scrolled" + Suffix());

    // The pointer resting at the left edge scrolls back, and the map stops at the window's edge.
    i32 px = 0;
    i32 py = 0;
    screen->WorldToPixel(0.0f, 0.0f, px, py);
    Injector().MouseMove(1, py);
    Frames(dx / campaigntest::CampaignTestScreen::ScrollStep + 3);
    EXPECT_FLOAT_EQ(map.CameraOrigin().x, 0.0f);
    EXPECT_FLOAT_EQ(map.CameraOrigin().y, moved.y);
}

TEST_P(CampaignMapPicturesTest, ASelectedArmyShowsItsRowsItsCitysRowAndItsUnitsInTheirGrid)
{
    const Player* human = screen_->Campaign().CurrentPlayer();
    Army* army = nullptr;
    for (Army* own : ArmiesManager::Instance()->ArmiesOf(human->NationId()))
        if (!own->IsGarrison() && own->UnitCount() >= 2)
            army = own;
    ASSERT_NE(army, nullptr);
    CampaignNode* hex = Map().HexAtCoord(army->Position());
    screen_->LookAt(hex);
    Frames(2);
    ClickHex(*hex);
    const campaigntest::CampaignListRows& rows = screen_->Rows();
    ASSERT_EQ(rows.ShownArmy(), army);
    ASSERT_NE(rows.ShownCity(), nullptr);
    Frames(1);

    // Every unit has its picture and a strength bar in the grid's cells, in the lower left corner.
    const auto* first = static_cast<const UnitLite*>(army->GetItems()[0]);
    ASSERT_NE(first->UnitSprite(), nullptr);
    const auto& bar = first->StrengthBar()->Shape();
    EXPECT_TRUE(GLayerManager::Instance()->Layer(campaigntest::CampaignTestScreen::ListLayer())->Contains(bar.Get()));
    const Ostrel::Vector2 barMiddle = bar->GetPosition() + Ostrel::Vector2{bar->Width() / 2.0f, bar->Height() / 2.0f};
    EXPECT_TRUE(InView(barMiddle) || barMiddle.y < GLayerManager::Instance()->ViewBottomEdge());
    const Ostrel::Colour red = PixelAt(barMiddle);
    EXPECT_LT(Distance(red, {140, 23, 23, 255}), 40) << "the strength bar: " << Text(red);
    const auto* second = static_cast<const UnitLite*>(army->GetItems()[1]);
    EXPECT_GT(second->x, first->x) << "the second unit in the next cell";
    // The army's and the city's rows above the grid, each with its name.
    ASSERT_NE(army->Label(), nullptr);
    ASSERT_NE(rows.ShownCity()->Label(), nullptr);
    EXPECT_EQ(std::u16string(rows.ShownCity()->Label()->GetText()),
              CampaignMapObject::WideName(rows.ShownCity()->Name(), CampaignMapObject::RowNameLength));
    EXPECT_LT(rows.ShownCity()->y, army->y);
    EXPECT_LT(army->y, first->y);
    Screenshot("campaign_map_rows" + Suffix());

    // A click on a hex out of the army's reach takes the rows away.
    CampaignNode* away = nullptr;
    for (u8 column = 0; column < Map().Width() && !away; ++column)
        for (u8 row = 0; row < Map().Height() && !away; ++row) {
            CampaignNode* other = Map().HexAt(column, row);
            if (other && !other->HasFlag(CampaignNodeFlag::Highlighted) && !other->army && InView(MiddleOf(*other)))
                away = other;
        }
    ASSERT_NE(away, nullptr);
    ClickHex(*away);
    EXPECT_EQ(rows.ShownArmy(), nullptr);
    EXPECT_EQ(first->UnitSprite(), nullptr);
    EXPECT_EQ(army->Label(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, CampaignMapPicturesTest, testing::Values(768, 600),
                         [](const testing::TestParamInfo<i32>& info) { return "Height" + std::to_string(info.param); });

} // namespace
