/*
 * Checks which rows a building offers in its menu, whether they are enabled, and what their
 * actions do to the city. The menu options are plain data, so most tests turn them into Row values
 * and compare whole lists with a table; RunMenuAction then carries out a chosen option without a
 * screen. The city's state (treasury, garrison, running task, capture) is changed between
 * comparisons, and each change is expected to alter the rows built by the next MenuOptions call.
 * The last two tests cover sprite frames, unique buildings and the hit box.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace B = BuildingTypes;
using citytest::EconomyTest;

// What a menu row shows and does, in a form a table can hold.
struct Row {
    u32 label;
    bool enabled;
    std::u16string value;
    MenuAction action;
    u32 actionArg = 0;
    // Compares every field in order, so a row with the right label but another card number in
    // actionArg is a mismatch. keepOpen and labelIsBuildingName are not part of Row and are
    // checked on the option itself.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator through Row's namespace and prints readable rows on a failure.
// The value is narrowed character by character, which suits the digits used here.
std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << "{label " << r.label << (r.enabled ? " enabled" : " grey") << " value "
               << std::string(r.value.begin(), r.value.end()) << " action " << int(r.action) << " " << r.actionArg
               << "}";
}

std::vector<Row> Rows(const std::vector<BuildingMenuOption>& options)
{
    std::vector<Row> rows;
    for (const BuildingMenuOption& o : options)
        rows.push_back({o.label, !o.greyed, o.value, o.action, o.actionArg});
    return rows;
}

class BuildingMenuTest : public EconomyTest {
protected:
    void TearDown() override
    {
        GLayerManager::DeleteInstance();
        EconomyTest::TearDown();
    }
    // A human city: town hall, Houses at the level, Barracks, Blacksmith, Armoury and a free slot.
    City* MenuCity(u8 housesLevel, u16 gold)
    {
        City* city = AddCity(Human, {{B::TownHall, 0},
                                     {B::Houses, housesLevel},
                                     {B::Barracks, 2},
                                     {B::Blacksmith, 0},
                                     {B::Armoury, 0},
                                     {B::EmptyBuildingSlot, 0}});
        // The treasury belongs to the nation, not the city, so it is set again with each new city
        // and the gold of an earlier case does not carry over.
        SetTreasury(Human, gold);
        return city;
    }
};

TEST_F(BuildingMenuTest, UpgradeAndDemolishFollowTheCityState)
{
    using A = MenuAction;
    struct Case {
        const char* name;
        u8 housesLevel;
        u16 gold;
        std::vector<Row> rows;
    };
    // The upgrade row shows the cost of the next level, 60 and then 100, and is grey one coin
    // short of it (59). The demolition values lie one below 70 percent of what the levels cost
    // together: 40 gives 27, 40 + 60 = 100 gives 69, and 200 gives 139. At the top level the
    // upgrade row is absent instead of grey.
    const Case cases[] = {
        {"affordable", 0, 100, {{8, true, u"60", A::StartUpgrade}, {10, true, u"27", A::AskDemolish}}},
        {"short of gold", 0, 59, {{8, false, u"60", A::AskUpgrade}, {10, true, u"27", A::AskDemolish}}},
        {"costs 40 + 60", 1, 120, {{8, true, u"100", A::StartUpgrade}, {10, true, u"69", A::AskDemolish}}},
        {"top level, costs 200", 2, 120, {{10, true, u"139", A::AskDemolish}}},
    };
    for (const Case& c : cases) {
        City* city = MenuCity(c.housesLevel, c.gold);
        EXPECT_EQ(Rows(city->FindBuilding(B::Houses)->MenuOptions()), c.rows) << c.name;
    }
    // The Barracks at level 2 need this Blacksmith: it cannot be demolished.
    City* city = MenuCity(0, 120);
    // Two different reasons for grey: 120 gold is short of 150 for the upgrade, while demolition
    // is refused with card 46 although its value is still shown.
    EXPECT_EQ(Rows(city->FindBuilding(B::Blacksmith)->MenuOptions()),
              (std::vector<Row>{{8, false, u"150", A::AskUpgrade}, {10, false, u"55", A::Card, 46}}));
    // A captured city cannot build.
    Cities().TransferCity(Human, city, false, false, true);
    // With 120 gold the price of 60 is covered again, so the capture alone makes the row grey.
    SetTreasury(Human, 120);
    EXPECT_EQ(Rows(city->FindBuilding(B::Houses)->MenuOptions())[0], (Row{8, false, u"60", A::AskUpgrade}));
}

TEST_F(BuildingMenuTest, TownHallOffersTheGarrisonButNeverDemolition)
{
    using A = MenuAction;
    City* city = MenuCity(0, 120);
    Building* hall = city->FindBuilding(B::TownHall);
    // With no units in the garrison both army rows stay visible but grey, and lead to card 33
    // instead of their screens.
    EXPECT_EQ(Rows(hall->MenuOptions()), (std::vector<Row>{{8, false, u"150", A::AskUpgrade},
                                                          {14, false, u"0", A::Card, 33},
                                                          {46, false, u"", A::Card, 33}}));
    Recruit(*city, 3, 2);
    // Slot 5 is the free slot at the end of MenuCity's list. The running construction removes the
    // upgrade row, which shifts the army rows to indices 0 and 1.
    city->OrderConstruction(B::Well, 5);
    const std::vector<BuildingMenuOption> busy = hall->MenuOptions();
    EXPECT_EQ(Rows(busy), (std::vector<Row>{{14, true, u"2", A::ArmyScreen}, {46, true, u"", A::MergeArmies}}))
        << "no upgrade while the city is busy";
    EXPECT_EQ(busy[1].keepOpen, 1);
    EXPECT_EQ(Rows(hall->GarrisonMenuOptions()), (std::vector<Row>{{14, true, u"2", A::SpyArmyScreen}}));

    // The spy's version of the garrison row raises both requests: the army screen and the mark
    // that a spy is looking.
    RunMenuAction(*hall, hall->GarrisonMenuOptions()[0]);
    EXPECT_TRUE(city->ArmyScreenRequested());
    EXPECT_TRUE(city->SpyScreenRequested());
    RunMenuAction(*hall, busy[1]);
    EXPECT_TRUE(city->MergeArmiesRequested());
}

TEST_F(BuildingMenuTest, BarracksRecruitOptionAndItsUnitLists)
{
    using A = MenuAction;
    City* city = MenuCity(0, 120);
    auto* barracks = static_cast<Barracks*>(city->FindBuilding(B::Barracks));
    EXPECT_EQ(Rows(barracks->MenuOptions())[0], (Row{13, true, u"", A::RecruitMenu}));
    EXPECT_EQ(Rows(barracks->MenuOptions()).size(), 2u) << "at its top level: recruit and demolish";
    std::vector<u32> labels;
    for (const BuildingMenuOption& o : barracks->RecruitMenuOptions())
        labels.push_back(o.label);
    EXPECT_EQ(labels, (std::vector<u32>{16, 17})) << "the Barracks list first, then those the city has";
    // Six units in the garrison turn the recruit row grey with card 35; the capture below replaces
    // that card with no action at all.
    Recruit(*city, 3, 6);
    EXPECT_EQ(Rows(barracks->MenuOptions())[0], (Row{13, false, u"", A::Card, 35}));
    Cities().TransferCity(Human, city, false, false, true);
    EXPECT_EQ(Rows(barracks->MenuOptions())[0], (Row{13, false, u"", A::Nothing}));
}

TEST_F(BuildingMenuTest, AFreeSlotOffersTheListsAndTheNationsUniqueBuilding)
{
    using A = MenuAction;
    City* city = MenuCity(0, 120);
    // The Vault stands in the first city, yet the Castle is on offer in the second, which holds
    // nothing but a town hall.
    city->SetBuilding(B::Vault, 5);
    SetTreasury(Human, 300);
    City* other = AddCity(Human, {{B::TownHall, 0}}, 3);
    Building* slot = other->BuildingAt(1);
    const std::vector<Row> open = Rows(slot->MenuOptions());
    EXPECT_EQ(open, (std::vector<Row>{{11, true, u"", A::EconomyList},
                                      {12, true, u"", A::MilitaryList},
                                      {B::Castle, true, u"300", A::OrderConstruction, B::Castle}}));
    EXPECT_TRUE(slot->MenuOptions()[2].labelIsBuildingName);

    // Exactly 300 gold is enough. The order takes the whole price at once, and cancelling gives
    // all of it back.
    RunMenuAction(*slot, slot->MenuOptions()[2]);
    EXPECT_EQ(other->Task(), ConstructionTask);
    EXPECT_EQ(other->TaskSlot(), 1);
    EXPECT_EQ(Treasury(Human), 0);
    other->CancelTask();
    EXPECT_EQ(Treasury(Human), 300);

    // The treasury is back at 300 here, so the flag is the one thing that greys the row; below it
    // is cleared again so that 299 gold is tested alone.
    Cities().SetUniqueBuilt(Human, true);
    EXPECT_EQ(Rows(slot->MenuOptions())[2], (Row{B::Castle, false, u"300", A::ShowRequirements, B::Castle}))
        << "one unique building per nation";
    Cities().SetUniqueBuilt(Human, false);
    SetTreasury(Human, 299);
    EXPECT_EQ(Rows(slot->MenuOptions())[2], (Row{B::Castle, false, u"300", A::ShowRequirements, B::Castle}));
    Cities().TransferCity(Human, other, false, false, true);
    EXPECT_EQ(Rows(slot->MenuOptions()), (std::vector<Row>{{11, false, u"", A::Card, 48},
                                                           {12, false, u"", A::Card, 48},
                                                           {B::Castle, false, u"300", A::ShowRequirements, B::Castle}}));
}

TEST(BuildingTables, FramesAndUniqueBuildings)
{
    struct Frame {
        BuildingType type;
        u8 level;
        u16 frame;
        u16 listFrame;
    };
    // The Fortification has one frame for level 0 and another from level 1 on, while the frame
    // used in lists ignores the level and stays 5.
    for (const Frame& f : {Frame{B::Fortification, 0, 5, 5}, Frame{B::Fortification, 1, 6, 5},
                           Frame{B::Fortification, 2, 6, 5}, Frame{B::TownHall, 1, 16, 16}, Frame{B::Palace, 0, 22, 22},
                           Frame{B::EmptyBuildingSlot, 0, 4, 4}}) {
        const Building building(f.type, nullptr, 0, f.level);
        EXPECT_EQ(building.SpriteFrame(), f.frame) << f.type << " level " << int(f.level);
        EXPECT_EQ(BuildingTypeFrame(f.type), f.listFrame) << f.type;
    }
    // Numbers without a frame of their own fall back to 4, the frame of the empty slot.
    EXPECT_EQ(BuildingTypeFrame(16), 4);
    EXPECT_EQ(BuildingTypeFrame(40), 4);
    const std::pair<i32, BuildingType> nations[] = {{15, B::Pyramid}, {31, B::Pyramid}, {8, B::Babel},
                                                    {10, B::IshtarGate}, {7, B::Tumulus}, {42, B::Ziggurat},
                                                    {43, B::Castle}, {0, B::Palace}, {55, B::Palace}};
    // Several nations can share a unique building, and nations 0 and 55 both get the Palace.
    for (const auto& [nation, unique] : nations)
        EXPECT_EQ(NationUniqueBuilding(nation), unique) << "nation " << nation;
    EXPECT_EQ(MakeBuilding(B::NoSlot, nullptr, 0, 0), nullptr);
    EXPECT_EQ(MakeBuilding(24, nullptr, 0, 0), nullptr);
}

TEST(BuildingTables, TheHitBoxContainsItsEdges)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 w = 0.1f;
    const f32 h = 0.2f;
    // The box is 150 pixels wide, centred on the width, and reaches 150 pixels up from h. The edge
    // points are tested without tolerance, so the order of these float operations matters: a
    // regrouped formula may round differently and put an edge point outside.
    const f32 left = 0.5f * w - layers->PixelsToWorldX(75);
    const f32 right = left + layers->PixelsToWorldX(150);
    const f32 top = h - layers->PixelsToWorldY(150);
    const f32 eps = 1e-4f;
    struct Point {
        f32 x;
        f32 y;
        bool inside;
    };
    for (const Point p : {Point{left, h, true}, Point{right, top, true}, Point{0.05f, 0.1f, true},
                          Point{left - eps, h, false}, Point{right + eps, h, false}, Point{0.05f, h + eps, false},
                          Point{0.05f, top - eps, false}})
        EXPECT_EQ(Building::HitBoxContains(0.0f, 0.0f, w, h, p.x, p.y), p.inside) << p.x << ", " << p.y;
    // There is no fixture to delete the layer manager. The loop uses EXPECT, so this line is
    // reached after a mismatch too.
    GLayerManager::DeleteInstance();
}

} // namespace
