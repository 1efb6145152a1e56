// The texts of the city's information cards and economy line, built from the game's language
// texts for a table of city states.
#include "CityFixtures.h"
#include "files/CompressedFilesystemManager.h"
#include "RecordingCityPanels.h"
#include "shell/GameTexts.h"
#include "support/DataFolderAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
namespace B = BuildingTypes;

// Expected texts are put together from the same text numbers that the cards use, so the tests
// check which texts are chosen and in what order, not their wording.
class CityCardsTest : public citytest::EconomyTest {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once but GoogleTest still runs TearDown, where folder_ is then
        // empty and its reset does nothing.
        if (!testsupport::DataFolderAssets::Built())
            GTEST_SKIP() << "the data folder has not been built";
        citytest::EconomyTest::SetUp();
        // The data folder has to be the current one before the language texts are loaded from it.
        folder_.emplace(VELTRUM_DATA_DIR);
        GameTexts::Instance()->LoadGroups(built_);
    }
    void TearDown() override
    {
        GameTexts::DeleteInstance();
        folder_.reset();
        citytest::EconomyTest::TearDown();
    }
    static std::u16string Message(u32 id) { return GameTexts::Instance()->MessageText(id); }
    static std::u16string Other(u32 id) { return GameTexts::Instance()->OtherText(id); }
    // The line for a building that is lacking. Levels count from 0 in the rules but from 1 for the
    // player, so a missing level 0 reads as level 1.
    static std::u16string Missing(BuildingType type, u8 level)
    {
        return GameTexts::Instance()->MessageText(47, GameTexts::Instance()->BuildingName(static_cast<u8>(type)), level + 1);
    }

    // Optional, so that the folder is entered only after the skip check and left in TearDown
    // rather than with the fixture object.
    std::optional<testsupport::ScopedCurrentFolder> folder_;
    Ostrel::CompressedFilesystemManager built_;
};

TEST_F(CityCardsTest, TheTreasuryLineShowsTheSignOfTheBalance)
{
    City* city = AddCity(Computer, {{B::TownHall, 0}});
    SetTreasury(Computer, 120);
    // The last argument carries the sign: 15 x -1 is a balance of -15. The two signs are also
    // spaced differently, which the exact strings pin down.
    city->SetIncomeValues(0, 0.0f, 0, 0.0f, 15, -1.0f);
    EXPECT_EQ(city->TreasuryText(), u"120\n  -15");
    city->SetIncomeValues(0, 0.0f, 0, 0.0f, 15, 1.0f);
    EXPECT_EQ(city->TreasuryText(), u"120\n+ 15");
}

TEST_F(CityCardsTest, UpgradeAndBuildingCardsExplainWhatIsMissing)
{
    // Were the texts empty, both sides of many comparisons below would be empty too and prove
    // nothing.
    ASSERT_FALSE(Message(3).empty());
    // Barracks level 2 needs a Blacksmith; the test adds Market 1 and Well 0 after it.
    BuildingLevelInfo* barracks2 = Cities().GetBuildingLevelInfo(B::Barracks, 2);
    ASSERT_NE(barracks2, nullptr);
    // These edits go into the loaded rules themselves, so they hold for each case below, even
    // after Cities().Reset().
    barracks2->prerequisites.push_back({B::Market, 1});
    barracks2->prerequisites.push_back({B::Well, 0});
    Cities().GetBuildingLevelInfo(B::Houses, 1)->population = 200;

    struct Case {
        const char* name;
        std::initializer_list<BuildingLevel> buildings;
        u16 treasury;
        bool captured;
        BuildingType type;
        u8 level;
        std::u16string expected;
    };
    // The third case holds Market 1 and 500 gold against a price of 200, so just Well and
    // Blacksmith are listed, the later prerequisite first. A captured city hides its other
    // shortages, and Armoury has no level 1, which gives an empty text.
    const Case cases[] = {
        {"only gold short", {{B::TownHall, 0}, {B::Houses, 0}}, 10, false, B::Well, 0, Message(3) + u"\n" + Other(19)},
        {"gold and population", {{B::TownHall, 0}, {B::Houses, 0}}, 10, false, B::Houses, 1,
         Message(3) + u"\n" + Other(19) + u"\n" + Other(20)},
        {"prerequisites last to first", {{B::TownHall, 0}, {B::Barracks, 1}, {B::Market, 1}}, 500, false, B::Barracks, 2,
         Message(3) + u"\n" + Missing(B::Well, 0) + u"\n" + Missing(B::Blacksmith, 0)},
        {"captured: 48 alone", {{B::TownHall, 0}}, 0, true, B::Barracks, 2, Message(48)},
        {"no such level", {{B::TownHall, 0}}, 0, false, B::Armoury, 1, u""},
    };
    for (const Case& c : cases) {
        // Every case puts its city on the same hex, so the city of the case before has to go
        // first.
        Cities().Reset();
        City* city = AddCity(Human, c.buildings);
        SetTreasury(Human, c.treasury);
        city->SetLockedAfterCapture(c.captured);
        EXPECT_EQ(city->UpgradeCardText(c.type, c.level), c.expected) << c.name;
    }

    // A unique building already held: 68 alone, even short of gold.
    Cities().Reset();
    City* city = AddCity(Human, {{B::TownHall, 0}});
    SetTreasury(Human, 0);
    // Set after AddCity, since adding a city overwrites this flag.
    Cities().SetUniqueBuilt(Human, true);
    EXPECT_EQ(city->BuildingCardText(B::Castle), Message(68));
    Cities().SetUniqueBuilt(Human, false);
    EXPECT_EQ(city->BuildingCardText(B::Castle), Message(3) + u"\n" + Other(19));
}

TEST_F(CityCardsTest, TheUnitCardAndDescriptionNameTheMissingBuildings)
{
    // Replaces the cost file and loads the rules again, which gives unit 8 two required buildings.
    // The city has Barracks at level 0 where level 1 is needed, and no Blacksmith.
    files.AddFile("schema.cfg", "<schema><units><unit id='8' cost='50' population='10' time='3'>"
                                "<building id='8' lvl='1'/><building id='10' lvl='0'/></unit></units>"
                                "<buildings/></schema>");
    ASSERT_TRUE(LoadRulesSchema(files, error)) << error;
    City* city = AddCity(Human, {{B::TownHall, 0}, {B::Barracks, 0}});
    SetTreasury(Human, 0);
    city->SetPopulation(1);
    UnitCost cost;
    Cities().GetUnitCost(cost, city, 8);
    // With a price of 0 the empty treasury would not be short, and the card would rightly lack its
    // gold line.
    ASSERT_GT(cost.cost, 0);
    EXPECT_EQ(city->UnitCardText(8), Message(60) + u"\n" + Missing(B::Barracks, 1) + u"\n" + Missing(B::Blacksmith, 0) +
                                         u"\n" + Other(19) + u"\n" + Other(20));

    RecordingCityPanels panels;
    city->AttachPanels(&panels);
    city->DescribeUnit(8);
    const std::u16string description = GameTexts::Instance()->UnitDescription(8);
    // The hint lists only missing buildings, not gold or population, and leaves a space after
    // each, the last one included.
    EXPECT_EQ(city->HintText(), description + u" " + Missing(B::Barracks, 1) + u" " + Missing(B::Blacksmith, 0) + u" ");
    EXPECT_TRUE(city->IsHintVisible());
    ASSERT_EQ(panels.Calls().size(), 1u);
    EXPECT_EQ(panels.Calls()[0], (CityPanelCall{CityPanelCall::ShowUnitType, nullptr, 8}));

    // A unit the city can recruit: the description alone.
    SetTreasury(Human, 1000);
    // Each of the four shortages is removed: gold, population, Blacksmith and the Barracks level.
    city->SetPopulation(200);
    city->SetBuilding(B::Blacksmith, city->RandomFreeSlot());
    city->UpgradeBuilding(city->FindBuilding(B::Barracks)->Slot());
    city->DescribeUnit(8);
    EXPECT_EQ(city->HintText(), description);
    // The panels are a local of this test while the city lives on in the manager, so the city must
    // let go of them first.
    city->AttachPanels(nullptr);
}

} // namespace
