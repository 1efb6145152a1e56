// The campaign maps step: terrain from the world model under each hex, territories by step
// distance, the distance file, and the checks that refuse maps the game or the campaign rules
// could not play.
#include "campaign/GameModeSettings.h"
#include "databuild/BuildError.h"
#include "databuild/CampaignMapCheck.h"
#include "databuild/CampaignMapStep.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace databuild;

// Campaign 16: nations 12 and 8 may be chosen, no scripted set-up; its window starts at
// (1634, 730). Hex (c, r) has its centre at (1634 + 76c + 38 (odd r) + 38, 730 + 66r + 33).
constexpr u32 Quick = 16;

std::string World(const std::string& shapes = "")
{
    // The shapes follow the default, so a test's lake overrides kind 2 where it lies and the rest
    // stays enterable land.
    return "size 3584 3584\ndefault 2\n" + shapes;
}

// 8 x 4 hexes: nation 12 at (1, 1), nation 8 at (6, 1) defending (6, 2), nation 11 (two
// cities) at (3, 3) and (5, 3); an army of nation 8 at (4, 0).
CampaignSource SmallSource()
{
    // Each test changes its own copy of this source, which passes every check as it stands.
    // Positions in the cities list matter: tests reach West, East, South and Other as cities[0] to
    // cities[3].
    CampaignSource source;
    source.file = "campaigns/Small.xml";
    source.width = 8;
    source.height = 4;
    source.startYear = 300;
    source.endYear = 290;
    source.cities = {
        {{1, 1}, 12, "West", 100, {{0, 1}}, {1, 3}, {}},
        {{6, 1}, 8, "East", 0, {{0, 0}, {1, 0}}, {}, {{6, 2}}},
        {{3, 3}, 11, "South", 0, {{0, 0}}, {}, {}},
        {{5, 3}, 11, "Other", 0, {{0, 0}}, {}, {}},
    };
    source.armies = {{{4, 0}, 8, "Army", {1, 3}}};
    source.objectives = {{7, 290}};
    return source;
}

BuiltCampaignMap Build(const CampaignSource& source, const std::string& world = World(), u32 campaign = Quick)
{
    // Stops before CheckCampaignMap, so a test can look at the image and distances whether or not
    // the map would be accepted.
    return BuildCampaignMap(source, WorldTerrain::Parse(world, "world"), campaign);
}

void Check(const CampaignSource& source, const std::string& world = World(), u32 campaign = Quick,
           const SideMarks& marks = SideMarks::Drawn())
{
    // The terrain is parsed once and handed to both the builder and the check, so the map is
    // judged against the same world it was made from. Either of the two may throw the BuildError a
    // test waits for.
    const WorldTerrain terrain = WorldTerrain::Parse(world, "world");
    CheckCampaignMap(BuildCampaignMap(source, terrain, campaign).image, terrain, campaign, source.file, marks);
}

TEST(CampaignMapBuilderTest, TerrainTerritoriesAndDistances)
{
    // A lake under hex (3, 1) only: its centre is (1634 + 38 + 228 + 38, 730 + 66 + 33).
    const BuiltCampaignMap built = Build(SmallSource(), World("ellipse 5 1938 829 10 10\n"));
    const CampaignMapImage& map = built.image;
    EXPECT_EQ(map.At(3, 1).terrain, 5);
    EXPECT_EQ(map.At(2, 1).terrain, 2);
    // Hexes join the nearest city; the lake joins none.
    const auto territoryOf = [&](HexCoord city) {
        std::vector<HexCoord> hexes;
        // A city's territory list can hold entries of other kinds, so only those marked
        // TerritoryHex are taken as hexes.
        for (const MapTerritoryEntry& entry : map.At(city.column, city.row).city.territory)
            if (entry.kind == TerritoryHex)
                hexes.push_back({static_cast<u8>(entry.column), static_cast<u8>(entry.row)});
        return hexes;
    };
    const std::vector<HexCoord> west = territoryOf({1, 1});
    EXPECT_NE(std::find(west.begin(), west.end(), HexCoord{0, 0}), west.end());
    EXPECT_EQ(std::find(west.begin(), west.end(), HexCoord{3, 1}), west.end());
    EXPECT_NE(std::find(territoryOf({6, 1}).begin(), territoryOf({6, 1}).end(), HexCoord{7, 0}), territoryOf({6, 1}).end());
    // 8 x 4 with two short rows: 30 hexes, each with 4 cities and 1 defend point.
    ASSERT_EQ(built.distances.size(), 2u + 30u * 5u);
    // The file holds two leading values, then five per hex, row by row. Even rows have 8 hexes and
    // odd rows 7, hence the subtraction. For hex (2, 1) and target 0 the index is 8 + 2 = 10 and
    // the value read is at 2 + 10 * 5 + 0 = 52.
    const auto distance = [&](HexCoord hex, u32 target) {
        u32 index = 0;
        for (u8 row = 0; row < hex.row; ++row)
            index += 8 - row % 2;
        return built.distances[2 + (index + hex.column) * 5 + target];
    };
    // Cities by hex: West (1,1), South (3,3), Other (5,3), East (6,1); then the defend point.
    EXPECT_EQ(distance({1, 1}, 0), 0);
    EXPECT_EQ(distance({2, 1}, 0), 1);
    // Straight along the row from column 4 to column 1 would be 3 steps, but (3, 1) is the lake,
    // so the path takes one more.
    EXPECT_EQ(distance({4, 1}, 0), 4); // around the lake
    EXPECT_EQ(distance({6, 2}, 4), 0);
    EXPECT_EQ(distance({3, 1}, 3), 127); // the lake is reached by nothing
}

TEST(CampaignMapBuilderTest, AHexWhoseArmyWouldStandAFifthInTheWaterCannotBeEntered)
{
    // The hex's middle at (1000, 1000); an army or town covers about 28 x 28 pixels around it.
    struct Case {
        const char* what;
        const char* lake;
        u8 kind;
    };
    // A fifth of 28 x 28 is about 157 pixels. The first lake covers only some 79 but wets the
    // middle, which is enough alone. The second reaches from x 1004 to the square's edge at 1014,
    // about 220 pixels. The third puts a quarter circle of about 28 pixels on the corner, and the
    // fourth begins at x 1020, outside the square.
    const Case cases[] = {
        {"under the middle", "ellipse 5 1000 1000 5 5\n", 5},
        {"over the right third", "ellipse 5 1014 1000 10 14\n", 5},
        {"a corner only", "ellipse 5 1014 1014 6 6\n", 2},
        {"beside it", "ellipse 5 1030 1000 10 14\n", 2},
    };
    for (const Case& c : cases) {
        const WorldTerrain world = WorldTerrain::Parse(World(c.lake), "world");
        EXPECT_EQ(world.HexKindAt(1000, 1000), c.kind) << c.what;
    }
}

TEST(CampaignMapBuilderTest, ASplitMapJoinsHexesToTheCityOnTheirSide)
{
    CampaignSource source = SmallSource();
    // The split puts columns 0 to 3 on one side and 4 upwards on the other. Each side has two
    // cities, at columns 1 and 3 and at columns 5 and 6, so hexes on both sides find a city to
    // join.
    source.split = 3;
    const CampaignMapImage map = Build(source).image;
    for (const MapTerritoryEntry& entry : map.At(6, 1).city.territory) {
        if (entry.kind == TerritoryHex) {
            EXPECT_GT(entry.column, 3);
        }
    }
    for (const MapTerritoryEntry& entry : map.At(1, 1).city.territory)
        EXPECT_LE(entry.column, 3);
}

TEST(CampaignMapBuilderTest, TheSmallSourcePassesItsChecks)
{
    EXPECT_NO_THROW(Check(SmallSource()));
    // Two more nations after the others: the lime and dark green fall to them, and they do not meet.
    CampaignSource more = SmallSource();
    more.cities.push_back({{0, 3}, 30, "Far", 0, {{0, 0}}, {}, {}});
    more.cities.push_back({{7, 0}, 31, "Near", 0, {{0, 0}}, {}, {}});
    EXPECT_NO_THROW(Check(more));
}

TEST(CampaignMapBuilderTest, AChosenNationMeetsALookAlikeColourOnlyUnderAnotherMark)
{
    // Nations 1 and 2 come first: 11 takes the lime of index 3, 12 the dark green of 4, and they meet.
    CampaignSource source = SmallSource();
    source.cities.push_back({{0, 3}, 1, "Far", 0, {{0, 0}}, {}, {}});
    source.cities.push_back({{7, 0}, 2, "Near", 0, {{0, 0}}, {}, {}});
    EXPECT_NO_THROW(Check(source));
    // With the same mark for every side only the colour is left to tell players apart. The source
    // is the one that has just passed with the default marks, so the refusal can come from the
    // marks alone.
    std::array<SideMark, SideCount> plain{};
    plain.fill(SideMark::Disc);
    try {
        Check(source, World(), Quick, SideMarks(plain));
        ADD_FAILURE() << "look-alike players with one mark passed";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find("look alike in colour and mark: 11 and 12"), std::string::npos)
            << error.what();
    }
}

// One way to spoil the small source. The change edits a fresh copy, and the message is a part of
// the expected error text. World and campaign keep their defaults unless the fault lies there, in
// which case the change does nothing.
struct Fault {
    const char* what;
    std::function<void(CampaignSource&)> change;
    const char* message;
    std::string world = World();
    u32 campaign = Quick;
};

TEST(CampaignMapBuilderTest, MapsTheGameCouldNotPlayAreRefused)
{
    // Some numbers behind the cases: 30 columns end at 1634 + 76 * 30 = 3914, past the 3584 of the
    // picture. 65 columns would pass it too, yet the column limit is what must be reported, so
    // that check has to come first. City (1, 1) has its centre at (1786, 829), right under its
    // lake. Army (4, 0) stands at (1976, 763), and its lake is centred 14 pixels to the right,
    // leaving the middle dry. Years 300 to 811 make 512 rounds with both ends counted.
    const std::vector<Fault> faults = {
        {"65 columns", [](CampaignSource& s) { s.width = 65; }, "outside 1 to 64"},
        {"a window past the picture", [](CampaignSource& s) { s.width = 30; }, "passes the world picture"},
        {"a short tall campaign", [](CampaignSource&) {}, "at least 38 rows", World(), 4},
        {"a city in a lake", [](CampaignSource&) {}, "city West at (1, 1) cannot be entered",
         World("ellipse 5 1786 829 10 10\n")},
        {"an army at a lake's edge, its middle dry", [](CampaignSource&) {}, "army at (4, 0) cannot be entered",
         World("ellipse 5 1990 763 10 14\n")},
        {"a choosable nation without a city", [](CampaignSource& s) { s.cities[1].owner = 11; },
         "nation 8, which a human may choose, owns no city"},
        {"two town halls", [](CampaignSource& s) { s.cities[0].buildings.push_back({0, 2}); }, "2 town halls"},
        {"no town hall", [](CampaignSource& s) { s.cities[2].buildings = {{1, 0}}; }, "0 town halls"},
        {"a defend point on its city", [](CampaignSource& s) { s.cities[1].defendPoints = {{6, 1}}; },
         "defend point lies on the city"},
        {"a defend point twice", [](CampaignSource& s) { s.cities[0].defendPoints = {{6, 2}}; }, "given twice"},
        {"a unit its owner may not field", [](CampaignSource& s) { s.armies[0].units = {4}; },
         "unit type 4, which nation 8"},
        {"a garrison of seven", [](CampaignSource& s) { s.cities[0].garrison.assign(7, 1); }, "more than 6"},
        {"an objective on no city", [](CampaignSource& s) { s.objectives.push_back({0, 0, 0, 0, {{2, 2}}}); },
         "holds no city"},
        {"a city to take that a human holds", [](CampaignSource& s) { s.objectives.push_back({0, 0, 0, 0, {{1, 1}}}); },
         "met at once for nation 12"},
        {"a tribe a human may be", [](CampaignSource& s) { s.objectives.push_back({4, 295, 0, 8}); }, "defeat nation 8"},
        {"a tribe not on the map", [](CampaignSource& s) { s.objectives.push_back({4, 295, 0, 30}); }, "defeat nation 30"},
        {"most cities held by a human", [](CampaignSource& s) { s.cities[3].owner = 12; s.objectives = {{6, 290}}; },
         "most cities is met at once for nation 12"},
        {"512 rounds", [](CampaignSource& s) { s.endYear = 811; }, "more rounds than a save counts"},
        {"a scripted garrison's hex without a city", [](CampaignSource&) {},
         "(10, 3) holds no city", World(), 28},
    };
    for (const Fault& fault : faults) {
        // Starting again from the sound source keeps the faults apart: each error can only come
        // from its own change.
        CampaignSource source = SmallSource();
        fault.change(source);
        try {
            Check(source, fault.world, fault.campaign);
            ADD_FAILURE() << fault.what << " passed";
        } catch (const BuildError& error) {
            EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << fault.what << ": " << error.what();
        }
    }
}

TEST(CampaignMapBuilderTest, ScriptedArmiesNeedFreeHexesAndRoomOnTheMap)
{
    // Campaign 0 places nations 8 and 10 at (15, 11), (6, 11), (9, 2) and (16, 5).
    CampaignSource source = SmallSource();
    // The scripted hexes set this size. Odd rows are one hex shorter, so with 18 columns row 5
    // ends at column 16, just enough for (16, 5), and 12 rows reach row 11.
    source.width = 18;
    source.height = 12;
    source.cities[0].owner = 12;
    source.cities[2].owner = 10;
    EXPECT_NO_THROW(Check(source, World(), 0));
    // This hex is one of the scripted places, so two armies would share it. The army is taken out
    // again below before the limit on armies is tried.
    source.armies.push_back({{6, 11}, 8, "Army", {1}});
    EXPECT_THROW(Check(source, World(), 0), BuildError);
    source.armies.pop_back();
    // Fills rows 4 to 8 from the left, 17 to a row, which is the length of the shorter odd rows.
    // Index 80, the last, lands on (12, 8).
    for (u8 i = 0; i < 81; ++i)
        source.armies.push_back({{static_cast<u8>(i % 17), static_cast<u8>(4 + i / 17)}, 8, "Army", {1}});
    // Hexes already in use are cleared so that only the number of armies can be at fault. Of those
    // listed only (16, 5) was filled, which leaves 80 new armies. With the one at (4, 0) and the
    // four scripted ones that makes 85, one over the limit.
    std::erase_if(source.armies, [&](const SourceArmy& army) {
        for (const HexCoord taken : {HexCoord{6, 11}, HexCoord{15, 11}, HexCoord{9, 2}, HexCoord{16, 5}, HexCoord{3, 3},
                                     HexCoord{5, 3}, HexCoord{6, 2}})
            if (army.hex == taken)
                return true;
        return false;
    });
    try {
        Check(source, World(), 0);
        ADD_FAILURE() << "too many armies passed";
    } catch (const BuildError& error) {
        // The text is checked, not just the type, since a shared hex would also raise a
        // BuildError.
        EXPECT_NE(std::string(error.what()).find("scripted ones, more than 84"), std::string::npos) << error.what();
    }
}

} // namespace
