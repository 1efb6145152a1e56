// National borders: the neighbours of a hex edge by edge, a city's own border pieces, the
// nations' pieces that separate owners, their redrawing after a city changes hands and where a
// piece's strokes sit.
#include "CityFixtures.h"
#include "campaign/BorderPiece.h"
#include "campaign/CityBorders.h"
#include "campaign/HexMap.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

namespace {

using Edges = std::array<bool, BorderPiece::EdgeCount>;

// The set edges of a piece as a string of six 0/1 digits, edge 0 first.
std::string EdgeText(const BorderPiece& piece)
{
    std::string text;
    for (u8 edge = 0; edge < BorderPiece::EdgeCount; ++edge)
        text += piece.HasEdge(edge) ? '1' : '0';
    return text;
}

// The nation's piece on the hex; null when it has none.
const BorderPiece* NationPiece(CitiesManager& cities, NationId nation, HexCoord hex)
{
    const PlayerCityRecord* record = cities.NationRecord(nation);
    if (!record || !record->borders)
        return nullptr;
    for (const auto& piece : record->borders->Pieces())
        if (piece->Hex() == hex)
            return piece.get();
    return nullptr;
}

class BordersTest : public citytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        map = std::make_unique<HexMap>(6, 5);
    }
    void TearDown() override
    {
        Cities().Reset();
        map.reset();
        GLayerManager::DeleteInstance();
        EconomyTest::TearDown();
    }
    // A city of the nation on the first hex of its territory.
    City* Place(NationId nation, std::vector<HexCoord> territory)
    {
        const HexCoord hex = territory.front();
        City* city = new City("City", nation, citytest::Spec({}), std::move(territory), map.get());
        Cities().AddCity(nation, city, hex);
        return city;
    }
    // Numbers the cities, marks their territories and binds the map (which builds the borders).
    void Bind()
    {
        Cities().IndexCities();
        Cities().SetHexMap(map.get());
    }

    std::unique_ptr<HexMap> map;
};

TEST(BorderNeighboursTest, EdgesFaceTheirNeighboursOnEvenAndOddRows)
{
    struct Case {
        HexCoord hex;
        std::array<HexCoord, 6> expected;
    };
    const Case cases[] = {
        {{0, 0}, {NoHex, NoHex, NoHex, HexCoord{1, 0}, NoHex, HexCoord{0, 1}}},
        {{0, 1}, {HexCoord{0, 0}, HexCoord{1, 0}, NoHex, HexCoord{1, 1}, HexCoord{0, 2}, HexCoord{1, 2}}},
        {{3, 2}, {HexCoord{2, 1}, HexCoord{3, 1}, HexCoord{2, 2}, HexCoord{4, 2}, HexCoord{2, 3}, HexCoord{3, 3}}},
        {{3, 3}, {HexCoord{3, 2}, HexCoord{4, 2}, HexCoord{2, 3}, HexCoord{4, 3}, HexCoord{3, 4}, HexCoord{4, 4}}},
    };
    for (const Case& c : cases) {
        const std::array<HexCoord, 6> got = BorderNeighbours(c.hex);
        for (u8 edge = 0; edge < 6; ++edge)
            EXPECT_EQ(got[edge], c.expected[edge]) << "hex " << +c.hex.column << "," << +c.hex.row << " edge " << +edge;
    }
}

TEST(BorderPieceTest, EdgesFollowTheFlagsAndCopiesKeepThemWithoutSprites)
{
    BorderPiece piece({2, 2}, Edges{true, false, false, true, false, true}, nullptr);
    EXPECT_EQ(EdgeText(piece), "100101");
    piece.SetEdges(Edges{false, true, false, false, true, false});
    EXPECT_EQ(EdgeText(piece), "010010");
    const std::unique_ptr<BorderPiece> copy = piece.Copy();
    EXPECT_EQ(EdgeText(*copy), "010010");
    EXPECT_EQ(copy->Hex(), (HexCoord{2, 2}));
    EXPECT_TRUE(copy->Sprites().empty());
    EXPECT_EQ(piece.MapLayer(), 2);
}

TEST(BorderPieceTest, EachEdgesStrokeRunsItsWayAlongTheEdgeJustInsideTheHex)
{
    // The hex as drawn is 76 x 88 pixels with pointed tops; a stroke's frame keeps its stroke 4
    // pixels in from its sides, and the stroke lies 3 pixels inside the hex: the frame's corner is
    // the edge's lower left bound moved 3 pixels towards the hex's middle, less 4.
    struct Case {
        u8 edge;
        f32 x;
        f32 y;
        u16 frame; // for player colour 5: 16 frames per way (rising, falling, upright)
    };
    const f32 along = 1.5f;   // 3 x sin 30 (nearly: the hex is a pixel off regular): a slanted
    const f32 up = 2.598f;    // edge's inward move across and along the hex's height, 3 x cos 30
    const Case cases[] = {
        {0, 0 + along - 4, 0 + up - 4, 5},          // upper left, rising
        {1, 38 - along - 4, 0 + up - 4, 21},        // upper right, falling
        {2, 0 + 3 - 4, 22 - 4, 37},                 // left, upright
        {3, 76 - 3 - 4, 22 - 4, 37},                // right, upright
        {4, 0 + along - 4, 66 - up - 4, 21},        // lower left, falling
        {5, 38 - along - 4, 66 - up - 4, 5},        // lower right, rising
    };
    for (const Case& c : cases) {
        const std::array<f32, 2> offset = BorderPiece::EdgeOffset(c.edge);
        EXPECT_NEAR(offset[0], c.x, 0.01f) << "edge " << +c.edge;
        EXPECT_NEAR(offset[1], c.y, 0.01f) << "edge " << +c.edge;
        EXPECT_EQ(BorderPiece::StrokeFrame(5, c.edge), c.frame) << "edge " << +c.edge;
    }
    EXPECT_EQ(BorderPiece::StrokeFrame(-1, 0), BorderPiece::NoFrame) << "an owner without a player";
    EXPECT_EQ(BorderPiece::StrokeFrame(15, 3), 47);
}

TEST_F(BordersTest, StrokesSitOnTheirEdgesInEdgeOrder)
{
    City* city = Place(Human, {{2, 2}});
    BorderPiece piece({2, 2}, Edges{false, true, false, false, true, false}, city);
    piece.CreateSprites();
    ASSERT_EQ(piece.Sprites().size(), 2u);
    piece.SetPosition(1.0f, 2.0f);
    const GLayerManager* layers = GLayerManager::Instance();
    const Ostrel::Vector2 first = piece.Sprites()[0]->Shape()->GetPosition();
    const Ostrel::Vector2 second = piece.Sprites()[1]->Shape()->GetPosition();
    EXPECT_FLOAT_EQ(first.x, 1.0f + BorderPiece::EdgeOffset(1)[0] * layers->PixelsToWorldX(1));
    EXPECT_FLOAT_EQ(first.y, 2.0f + BorderPiece::EdgeOffset(1)[1] * layers->PixelsToWorldY(1));
    EXPECT_FLOAT_EQ(second.x, 1.0f + BorderPiece::EdgeOffset(4)[0] * layers->PixelsToWorldX(1));
    EXPECT_FLOAT_EQ(second.y, 2.0f + BorderPiece::EdgeOffset(4)[1] * layers->PixelsToWorldY(1));
    piece.DestroySprites();
    EXPECT_TRUE(piece.Sprites().empty());
}

TEST_F(BordersTest, MarksLeaveTheirLayerBeforeTheyAreDeleted)
{
    GLayerManager::Instance()->AddLayers(3);
    City* city = Place(Human, {{2, 2}});
    BorderPiece piece({2, 2}, Edges{true, true, true, true, true, true}, city);
    piece.CreateSprites();
    piece.AttachToLayer(BorderPiece::Layer);
    const auto& scene = GLayerManager::Instance()->Layer(BorderPiece::Layer);
    EXPECT_EQ(scene->Components().size(), 6u);
    piece.DestroySprites();
    EXPECT_EQ(scene->Components().size(), 0u);
    piece.CreateSprites();
    EXPECT_EQ(scene->Components().size(), 6u) << "new marks of a piece on the layer join it";
    piece.DetachFromLayer(BorderPiece::Layer);
    EXPECT_EQ(scene->Components().size(), 0u);
}

TEST_F(BordersTest, AOneHexTerritoryHasSixEdgesButItsNationOnlyTheForeignFacingOnes)
{
    // Human's city alone on (2, 2); Computer's city holds (3, 2) and (2, 3), the hexes to the
    // right and lower left of it; the other neighbours are unclaimed.
    City* lone = Place(Human, {{2, 2}});
    Place(Computer, {{3, 2}, {2, 3}});
    Bind();
    ASSERT_EQ(lone->OwnBorders().Pieces().size(), 1u);
    EXPECT_EQ(EdgeText(*lone->OwnBorders().Pieces()[0]), "111111");
    const BorderPiece* piece = NationPiece(Cities(), Human, {2, 2});
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(EdgeText(*piece), "000101");
    EXPECT_EQ(piece->GetCity(), lone);
}

TEST_F(BordersTest, InteriorHexesAndEdgesFacingNoOwnerGetNoPiece)
{
    // A 2 x 2 block of Human's with nothing around: each hex has a piece of its own (the block has
    // no interior), but no edge separates owners, so the nation keeps nothing.
    City* city = Place(Human, {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {0, 0}});
    Bind();
    EXPECT_EQ(city->OwnBorders().Pieces().size(), 5u);
    ASSERT_NE(Cities().NationRecord(Human)->borders, nullptr);
    EXPECT_TRUE(Cities().NationRecord(Human)->borders->Pieces().empty());
    // A hex walled in by the territory has no piece of its own.
    City* big = Place(Computer, {{3, 3}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {3, 4}, {4, 4}});
    const auto& pieces = big->OwnBorders().Pieces();
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return p->Hex() == HexCoord{3, 3}; }), 0);
}

TEST_F(BordersTest, ACityChangingHandsDrawsTheSharedEdgesOnBothSides)
{
    City* west = Place(Human, {{1, 2}});
    City* east = Place(Human, {{2, 2}});
    Place(Computer, {{4, 2}});
    Bind();
    EXPECT_EQ(NationPiece(Cities(), Human, {1, 2}), nullptr) << "no border between two cities of one owner";
    EXPECT_EQ(NationPiece(Cities(), Human, {2, 2}), nullptr);

    GLayerManager::Instance()->AddLayers(5);
    Cities().CreateMapGraphics();
    Cities().TransferCity(Computer, east, false, true, false);
    const BorderPiece* westSide = NationPiece(Cities(), Human, {1, 2});
    const BorderPiece* eastSide = NationPiece(Cities(), Computer, {2, 2});
    ASSERT_NE(westSide, nullptr);
    ASSERT_NE(eastSide, nullptr);
    EXPECT_EQ(EdgeText(*westSide), "000100");
    EXPECT_EQ(EdgeText(*eastSide), "001000");
    EXPECT_EQ(westSide->GetCity(), west);
    EXPECT_EQ(eastSide->GetCity(), east);
    EXPECT_EQ(westSide->Sprites().size(), 1u) << "redrawn borders come with their marks";
    EXPECT_EQ(eastSide->Sprites().size(), 1u);

    // A quiet transfer leaves the borders as they were.
    Cities().TransferCity(Human, east, false, true, true);
    EXPECT_NE(NationPiece(Cities(), Computer, {2, 2}), nullptr);
}

TEST_F(BordersTest, PiecesAndCitiesHangOnTheirHexesUntilTakenOff)
{
    Place(Human, {{1, 2}});
    Place(Computer, {{2, 2}});
    Bind();
    const BorderPiece* piece = NationPiece(Cities(), Human, {1, 2});
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(map->HexAt(1, 2)->HoldsRenderable(piece));
    Cities().RebuildBorders(false);
    EXPECT_TRUE(map->HexAt(1, 2)->HoldsRenderable(NationPiece(Cities(), Human, {1, 2})));
    Cities().DetachFromMap();
    EXPECT_FALSE(map->HexAt(1, 2)->HoldsRenderable(NationPiece(Cities(), Human, {1, 2})));
    EXPECT_FALSE(map->HexAt(1, 2)->HoldsRenderable(Cities().AllCities()[0]));
}

} // namespace
