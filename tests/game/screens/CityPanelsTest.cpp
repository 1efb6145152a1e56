// The city screen's info panels and choice lists on a real screen with the built data: what they
// show for a city (requirements, costs, refunds, unit values, the order and colours of the lists),
// how the info panels slide and change sides, and what the lists answer for points.
#include "CityPanelsFixture.h"
#include "campaign/Building.h"
#include "scene2d/String2D.h"
#include "screens/BuildingStats.h"
#include "screens/CityUnitStats.h"
#include "screens/UnitListPanel.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"
#include "ui/TexButton.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace citypanels;

std::u16string TextOf(const Ostrel::Graphics2D::String2D* text) { return text ? text->GetText() : u"<none>"; }

// The tint of a cell's picture: 255 untouched, 100 grey, 10 dark.
u8 Shade(const StatIndicator& cell) { return cell.Icon()->GetMaterial()->background.r; }

// Holds at most one building panel and one unit panel at a time. The helpers hand out references
// to panels that are already built; such a reference is dead once its pointer is reset or the same
// helper is called again.
class CityPanelsTest : public CityPanelsFixture {
protected:
    static constexpr u8 Layer = 5;

    BuildingStats& BuildingPanel(City* city)
    {
        // The assignment destroys a panel that is still held without calling its Release, so a
        // test that makes one panel per case releases and resets the old one first.
        building_ = std::make_unique<BuildingStats>(city);
        building_->Build(Layer);
        return *building_;
    }
    CityUnitStats& UnitPanel(City* city)
    {
        unit_ = std::make_unique<CityUnitStats>(city);
        unit_->Build(Layer);
        return *unit_;
    }
    // Panels still held are released and destroyed before the fixture's own TearDown runs. A test
    // that released a panel itself has also reset the pointer, so the null checks keep Release
    // from running twice.
    void TearDown() override
    {
        if (building_)
            building_->Release();
        if (unit_)
            unit_->Release();
        building_.reset();
        unit_.reset();
        CityPanelsFixture::TearDown();
    }
    // The panel's left edge at this moment, read from the background's quad in the same world
    // units as ViewLeft and ViewRight, so it follows a slide.
    static f32 Left(const CityInfoPanel& panel) { return MenuSprites::QuadRect(panel.Background()).x; }

    std::unique_ptr<BuildingStats> building_;
    std::unique_ptr<CityUnitStats> unit_;
};

// The Vault needs 30 people and several buildings. The items are checked by index, since their
// order is part of what the panel promises: population at 0, buildings from 1 on.
TEST_F(CityPanelsTest, RequirementsPutThePopulationFirstSkipTheTownHallAndShowFourAtMost)
{
    struct Case {
        u8 population;
        bool populationMet;
    };
    // 30 is the boundary: 30 people are enough, 29 are not. The population is passed a second time
    // as the city's column, which gives the three cities different columns.
    for (const Case c : {Case{40, true}, Case{30, true}, Case{29, false}}) {
        SCOPED_TRACE(int(c.population));
        City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Barracks, 1}, {B::Armoury, 0}, {B::Stables, 0}},
                              c.population, 1000, c.population);
        BuildingStats& panel = BuildingPanel(city);
        panel.ShowBuildingType(B::Vault);
        // Frame 0 marks a requirement as met, frame 2 as not met. Labels count levels from 1 while
        // the city counts from 0, so Barracks at level 1 satisfy "lvl 2". The third item asks for
        // "lvl 1", the lowest level, so its mark 2 means the building is absent.
        const struct {
            u16 frame;
            const char16_t* label;
        } expected[4] = {{static_cast<u16>(c.populationMet ? 0 : 2), u"30"}, {0, u"lvl 2"}, {2, u"lvl 1"}, {0, u"lvl 1"}};
        for (u32 i = 0; i < 4; ++i) {
            const RequirementItem& item = panel.Item(i);
            EXPECT_TRUE(item.IsVisible()) << i;
            EXPECT_TRUE(item.Frame()->Shape()->IsVisible()) << i;
            EXPECT_EQ(item.FrameIndex(), expected[i].frame) << i;
            EXPECT_EQ(TextOf(item.Label()), expected[i].label) << i;
        }
        // A building's picture is fitted to 60 pixels on its larger side; the townsfolk keep theirs.
        const auto& barracks = panel.Item(1).Icon()->Shape();
        // Dividing by Px(1) and Py(1) turns world units back into design pixels, which makes width
        // and height comparable before the larger is taken.
        EXPECT_NEAR(std::max(barracks->Width() / Px(1), barracks->Height() / Py(1)), 60.0f, 0.01f);
        // The population picture is not fitted: its width is still that of its own atlas frame.
        EXPECT_NEAR(panel.Item(0).Icon()->Shape()->Width(), GAtlasManager::Instance()->FrameSize(1, 1).x, 1e-6f);
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostText)), u"300");
        // The next pass replaces the held panel, so this one is released while it still exists.
        panel.Release();
        building_.reset();
    }
}

// The Inn already stands at level 0, so the requirements come from the level after it, while the
// cost box goes on showing 300, the price of the first level.
TEST_F(CityPanelsTest, ABuiltTypeShowsItsNextLevelsRequirementsBesideTheFirstLevelsCost)
{
    City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Inn, 0}}, 5);
    BuildingStats& panel = BuildingPanel(city);
    panel.ShowBuildingType(B::Inn);
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostText)), u"300");
    // Only the last character is compared, so the wording before the level number is free to
    // change. Level 0 is shown as 1.
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::LevelText)).back(), u'1');
    EXPECT_TRUE(panel.Item(0).IsVisible());
    EXPECT_EQ(TextOf(panel.Item(0).Label()), u"10");
    EXPECT_EQ(panel.Item(0).FrameIndex(), 2) << "population 5 of 10";
    EXPECT_EQ(panel.Item(1).FrameIndex(), 2) << "no Market";
    // The next level has just two requirements, and the places after them must be hidden rather
    // than show leftovers.
    EXPECT_FALSE(panel.Item(2).IsVisible());
    // The Market's own first level has nothing to require: no items, though it has cost and time.
    panel.ShowBuildingType(B::Market);
    // The Inn's items were visible a moment ago, so this also proves that a new fill clears the
    // old ones.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_FALSE(panel.Item(i).IsVisible()) << i;
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::TimeText)), u"2");
}

// The Quarry saves its level plus one turns, and the result is held at one turn or more.
TEST_F(CityPanelsTest, TheQuarryShortensTheBuildTimeNeverBelowOneTurn)
{
    // The Inn takes 3 turns, the Market 2; a Quarry at level 0 or 1 saves 1 or 2 turns.
    struct Case {
        BuildingType type;
        std::initializer_list<BuildingLevel> buildings;
        const char16_t* time;
    };
    // Traced: the Inn takes 3 turns, 3 - 1 = 2 with a Quarry at level 0, and 3 - 2 = 1 at level 1.
    // The Market would reach 2 - 2 = 0 and is raised to 1, the one case here where the lower limit
    // acts.
    const Case cases[] = {{B::Inn, {{B::TownHall, 0}}, u"3"},
                          {B::Inn, {{B::TownHall, 0}, {B::Quarry, 0}}, u"2"},
                          {B::Inn, {{B::TownHall, 0}, {B::Quarry, 1}}, u"1"},
                          {B::Market, {{B::TownHall, 0}, {B::Quarry, 1}}, u"1"}};
    // Each case founds another city, and the counter gives each a column of its own.
    u8 column = 0;
    for (const Case& c : cases) {
        City* city = MakeCity(Human, c.buildings, 50, 1000, column++);
        BuildingStats& panel = BuildingPanel(city);
        panel.ShowBuildingType(c.type);
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::TimeText)), c.time)
            << "type " << c.type << ", reduction " << int(city->BuildTimeReduction());
        panel.Release();
        building_.reset();
    }
}

TEST_F(CityPanelsTest, AStandingBuildingShowsItsDemolitionRefund)
{
    // The order of the list gives the slots used below: the Town Hall is 0, the Fortifications are
    // 1 and 2, the Barracks 3. Two Fortifications of different levels show that the refund follows
    // the building handed in, not just its type.
    City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Fortification, 2}, {B::Fortification, 0}, {B::Barracks, 0}});
    BuildingStats& panel = BuildingPanel(city);
    struct Case {
        u8 slot;
        const char16_t* refund;
        u16 frame;
    };
    // 100 + 150 + 250 = 500 gives 349 (500 x 0.699999988); 100 gives 69.
    for (const Case c : {Case{1, u"349", 6}, Case{2, u"69", 5}}) {
        // With true as the second argument the cost box holds the refund; with false, as for the
        // Barracks below, it holds a dash.
        panel.ShowBuilding(*city->BuildingAt(c.slot), true);
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostText)), c.refund);
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::TimeText)), u"-");
        // The heading is blanked with a single space, not an empty string, so the comparison needs
        // the space.
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostHeading)), u" ");
        EXPECT_EQ(BuildingStats::PictureFrame(B::Fortification, city->BuildingAt(c.slot)->Level()), c.frame);
    }
    // A standing building buys nothing: its cost and time boxes are marked, not left blank, and
    // no requirement place shows.
    panel.ShowBuilding(*city->BuildingAt(3), false);
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostText)), u"-");
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::TimeText)), u"-");
    for (u32 i = 0; i < BuildingStats::ItemCount; ++i)
        EXPECT_FALSE(panel.Item(i).IsVisible()) << i;
    EXPECT_TRUE(panel.Picture()->Shape()->IsVisible());
    // Hiding blanks the content, showing brings the same content back.
    panel.Hide();
    EXPECT_FALSE(panel.Picture()->Shape()->IsVisible());
    EXPECT_FALSE(panel.Text(BuildingStats::NameText)->IsVisible());
    panel.Show();
    EXPECT_TRUE(panel.Text(BuildingStats::NameText)->IsVisible());
    // Show takes no building, so the name must have survived Hide: hiding changes visibility and
    // leaves the text alone.
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::NameText)), GameTexts::Instance()->BuildingName(B::Barracks));
}

// The three pairs are an unknown type, a level past the Vault's last and a level far past that of
// the Houses. Each must give an empty set of requirements and not read beyond the rules.
TEST_F(CityPanelsTest, TypesAndLevelsOutsideTheRulesShowNoRequirement)
{
    City* city = MakeCity(Human, {{B::TownHall, 0}});
    BuildingStats& panel = BuildingPanel(city);
    panel.ShowBuildingType(B::Vault);
    // The Vault is shown first so that there are items to clear. Without a visible item here the
    // loop below would pass on a panel that never showed one.
    ASSERT_TRUE(panel.Item(0).IsVisible());
    for (const auto& [type, level] : {std::pair<BuildingType, u8>{30, 0}, {B::Vault, 1}, {B::Houses, 7}}) {
        panel.ShowBuildingLevel(type, level);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FALSE(panel.Item(i).Frame()->Shape()->IsVisible()) << type << "/" << int(level) << " item " << i;
        EXPECT_EQ(TextOf(panel.Text(BuildingStats::TimeText)), u"1") << "no time still shows one turn";
    }
    // A type without a picture of its own falls back to frame 4.
    EXPECT_EQ(BuildingStats::PictureFrame(30, 0), 4);
    // The empty slot shows its name only.
    panel.ShowBuildingType(B::EmptyBuildingSlot);
    EXPECT_EQ(TextOf(panel.Text(BuildingStats::CostHeading)), u" ");
}

// Follows one panel through a whole cycle: hidden, sliding in, at rest, sliding out, hidden.
// SlideBy is called directly, so the steps do not depend on real frame times.
TEST_F(CityPanelsTest, PanelsSlideInOnTheirSideSnapToTheirPlaceAndAreNotHitWhileSliding)
{
    City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Barracks, 1}});
    BuildingStats& panel = BuildingPanel(city);
    panel.ShowBuildingType(B::Vault);
    GLayerManager* layers = GLayerManager::Instance();
    const f32 width = MenuSprites::QuadRect(panel.Background()).w;
    EXPECT_NEAR(width, Px(320), 1e-6f) << "the background the layout needs";
    ASSERT_TRUE(panel.IsHidden());
    // On the default side the hidden place is the resting place moved right by HiddenOffset. At
    // rest the right edge of the panel touches the right edge of the view.
    EXPECT_FLOAT_EQ(Left(panel), layers->ViewRight() - width + CityInfoPanel::HiddenOffset());
    EXPECT_NEAR(CityInfoPanel::HiddenOffset(), Px(1) * 426.6667f, 1e-4f);
    panel.StartShowing();
    // The distance between item and panel is taken before the first step, so a part that moved by
    // a different amount would show up after it.
    const f32 itemOffset = panel.Item(0).X() - Left(panel);
    panel.SlideBy(16.0f);
    EXPECT_EQ(panel.Slide(), CityInfoPanel::Showing);
    EXPECT_FLOAT_EQ(panel.Item(0).X() - Left(panel), itemOffset) << "the items move with the panel";
    const f32 middleX = Left(panel) + width / 2;
    // The point lies well inside the background, so a miss can only come from the panel being in
    // motion.
    EXPECT_FALSE(panel.HitTest(middleX, panel.HomeY() + 0.01f));
    u32 steps = 0;
    // The limit of 200 steps makes a panel that never arrives fail the checks below instead of
    // hanging the test.
    while (panel.Slide() != CityInfoPanel::AtRest && steps++ < 200)
        panel.SlideBy(16.0f);
    EXPECT_FALSE(panel.IsHidden());
    // Compared exactly, unlike the other positions: the last step must set the resting place
    // itself and not stop near it, or small errors would build up over many slides.
    EXPECT_EQ(Left(panel), layers->ViewRight() - width) << "snapped exactly to the resting place";
    EXPECT_NEAR(panel.Item(0).X() - Left(panel), Px(40), 1e-6f);
    EXPECT_TRUE(panel.HitTest(Left(panel), panel.HomeY())) << "edges count";
    // Just outside the left edge is a miss, while the edge itself, tested above, is a hit.
    EXPECT_FALSE(panel.HitTest(Left(panel) - 0.001f, panel.HomeY()));
    // Hiding again, in one long frame: it ends outside and snaps to the hidden place.
    panel.StartHiding();
    // A single step of 1000 carries the panel past its goal, so the end position shows that the
    // overshoot is cut back.
    panel.SlideBy(1000.0f);
    EXPECT_TRUE(panel.IsHidden());
    EXPECT_FLOAT_EQ(Left(panel), layers->ViewRight() - width + CityInfoPanel::HiddenOffset());
}

// On the alternate side all is mirrored: the panel waits left of the view and rests against its
// left edge. Both kinds of panel are run, since the sliding belongs to their common base.
TEST_F(CityPanelsTest, ASwapWhileHiddenParksThePanelLeftOfTheViewAndShowingSlidesItRight)
{
    City* city = MakeCity(Human, {{B::TownHall, 0}});
    for (bool unitPanel : {false, true}) {
        SCOPED_TRACE(unitPanel ? "unit panel" : "building panel");
        // The cast gives both branches the common base type. Only the chosen branch is evaluated,
        // so each pass builds one panel.
        CityInfoPanel& panel = unitPanel ? static_cast<CityInfoPanel&>(UnitPanel(city)) : BuildingPanel(city);
        GLayerManager* layers = GLayerManager::Instance();
        panel.SwapToAlternateSide();
        EXPECT_TRUE(panel.IsSwapped());
        EXPECT_NEAR(Left(panel), layers->ViewLeft() - Px(1) * 426.6667f, 1e-4f);
        panel.StartShowing();
        f32 last = Left(panel);
        // Comparing every step with the one before catches a slide that starts the wrong way or
        // turns back, which the end position alone would not reveal.
        while (panel.Slide() != CityInfoPanel::AtRest) {
            panel.SlideBy(20.0f);
            EXPECT_GT(Left(panel), last) << "rightward";
            last = Left(panel);
        }
        EXPECT_EQ(Left(panel), layers->ViewLeft());
        EXPECT_FALSE(panel.IsHidden());
        // Swapping a panel that is at rest moves it at once: no step is run before the check, and
        // it stands at the right edge, still shown.
        panel.SwapToDefaultSide();
        EXPECT_FLOAT_EQ(Left(panel), layers->ViewRight() - MenuSprites::QuadRect(panel.Background()).w);
    }
}

// Runs unit type 1 through a city without a Fortification and with one at levels 0, 1 and 2.
TEST_F(CityPanelsTest, TheFortificationRaisesTheShownUnitValues)
{
    // Text order: melee vs foot, melee vs mounted, strength, defence, move, ranged, range, ammunition.
    struct Case {
        std::initializer_list<BuildingLevel> buildings;
        std::array<const char16_t*, 8> values;
    };
    // Level 0 changes nothing. Level 1 adds one to both melee values and the ranged one (5, 6, 2
    // become 6, 7, 3). Level 2 keeps these and adds one to the defence, 7 to 8. Strength, move,
    // range and ammunition stay as they are.
    const Case cases[] = {
        {{{B::TownHall, 0}}, {u"5", u"6", u"10", u"7", u"4", u"2", u"3", u"8"}},
        {{{B::TownHall, 0}, {B::Fortification, 0}}, {u"5", u"6", u"10", u"7", u"4", u"2", u"3", u"8"}},
        {{{B::TownHall, 0}, {B::Fortification, 1}}, {u"6", u"7", u"10", u"7", u"4", u"3", u"3", u"8"}},
        {{{B::TownHall, 0}, {B::Fortification, 2}}, {u"6", u"7", u"10", u"8", u"4", u"3", u"3", u"8"}},
    };
    u8 column = 0;
    for (const Case& c : cases) {
        City* city = MakeCity(Human, c.buildings, 50, 1000, column++);
        SCOPED_TRACE(int(city->FortificationLevel()));
        CityUnitStats& panel = UnitPanel(city);
        panel.ShowUnitType(1);
        // The eight value texts have consecutive indices from FirstValue, in the order of the
        // table.
        for (u32 i = 0; i < 8; ++i)
            EXPECT_EQ(TextOf(panel.Text(CityUnitStats::FirstValue + i)), c.values[i]) << i;
        EXPECT_EQ(TextOf(panel.Text(CityUnitStats::GoldText)), u"20");
        EXPECT_EQ(TextOf(panel.Text(CityUnitStats::PopulationText)), u"5");
        EXPECT_EQ(TextOf(panel.Text(CityUnitStats::TimeText)), u"2");
        EXPECT_EQ(TextOf(panel.Text(CityUnitStats::NameText)), GameTexts::Instance()->UnitName(1));
        EXPECT_EQ(TextOf(panel.Text(CityUnitStats::ClassText)), GameTexts::Instance()->UnitClassName(0));
        panel.Release();
        unit_.reset();
    }
}

// The army atlas follows the owner of the city: 8 for the human nation, 9 for the computer's, 24
// for a city without a player.
TEST_F(CityPanelsTest, UnitPicturesComeFromTheOwnersArmyAtlasAndTheNeutralOneWithoutAPlayer)
{
    City* first = MakeCity(Human, {{B::TownHall, 0}}, 50, 1000, 0);
    City* second = MakeCity(Human, {{B::TownHall, 0}}, 50, 1000, 1);
    City* computers = MakeCity(Computer, {{B::TownHall, 0}}, 50, 1000, 2);
    City* ownerless = MakeCity(Playerless, {{B::TownHall, 0}}, 50, 1000, 3);
    // These panels and lists are temporaries that are never built, so the atlas number is known
    // before Build.
    EXPECT_EQ(CityUnitStats(first).ArmyAtlas(), 8);
    EXPECT_EQ(CityUnitStats(second).ArmyAtlas(), 8);
    EXPECT_EQ(CityUnitStats(computers).ArmyAtlas(), 9);
    EXPECT_EQ(UnitListPanel(computers, 2).UnitAtlas(), 9);
    EXPECT_EQ(UnitListPanel(ownerless, 2).UnitAtlas(), 24);
    GAtlasManager* atlases = GAtlasManager::Instance();
    // The cursor atlas must be loaded beforehand, or the last check of this test would say nothing
    // about Release.
    ASSERT_TRUE(atlases->IsLoaded(AtlasIds::Cursors));
    CityUnitStats& panel = UnitPanel(ownerless);
    EXPECT_EQ(panel.ArmyAtlas(), 24);
    // Building the panel loaded the atlas; its Release below must unload it again.
    EXPECT_TRUE(atlases->IsLoaded(24));
    panel.ShowUnitType(3);
    EXPECT_NEAR(panel.Picture()->Shape()->Width(), Px(55), 1e-6f);
    EXPECT_NEAR(panel.Picture()->Shape()->Height(), Py(70), 1e-6f);
    const Ostrel::Vector2 at = panel.Picture()->Shape()->GetPosition();
    EXPECT_FLOAT_EQ(at.y, panel.HomeY() + Py(27));
    // A fill in the middle of a slide keeps the picture where the old one was.
    panel.StartShowing();
    panel.SlideBy(30.0f);
    const Ostrel::Vector2 moved = panel.Picture()->Shape()->GetPosition();
    // A new unit type in the middle of a slide must take over the current x. Placed at its resting
    // x instead, the picture would run ahead of the panel.
    panel.ShowUnitType(6);
    EXPECT_EQ(panel.Picture()->Shape()->GetPosition().x, moved.x);
    panel.Release();
    unit_.reset();
    EXPECT_FALSE(atlases->IsLoaded(24));
    EXPECT_TRUE(atlases->IsLoaded(AtlasIds::Cursors)) << "the cursor atlas stays";
}

// The order has three groups: the Market, which can be built now, then the types out of reach,
// then those already standing. The Town Hall stands too but is not offered.
TEST_F(CityPanelsTest, EconomyListPutsWhatTheCityCanBuildFirstThenWhatItCannotThenWhatItHas)
{
    // 60 gold: only the Market (50) is within reach.
    City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Houses, 0}, {B::Well, 0}}, 50, 60);
    UnitListPanel list(city, 0);
    list.Build(5);
    const std::vector<u8> order{B::Market, B::Inn, B::Quarry, B::Mine, B::Vault, B::Houses, B::Well};
    EXPECT_EQ(list.Ids(), order);
    // One shade per cell in the order above: 255 for the Market, 100 for what cannot be built yet,
    // 10 for the Houses and the Well.
    const u8 shades[] = {255, 100, 100, 100, 100, 10, 10};
    for (u32 i = 0; i < order.size(); ++i)
        EXPECT_EQ(Shade(*list.Cells()[i]), shades[i]) << "cell " << i;
    // The first cell is selected by Build, without a click.
    EXPECT_EQ(list.SelectedId(), B::Market);
    EXPECT_TRUE(list.IsBuildingList());
    EXPECT_EQ(TextOf(list.AcceptButton()->Label().Get()), GameTexts::Instance()->ButtonText(105));
    // The second line of a building list is 140 pixels under the first.
    f32 x0 = 0, y0 = 0, x4 = 0, y4 = 0;
    list.Cells()[0]->GetPosition(x0, y0);
    list.Cells()[4]->GetPosition(x4, y4);
    EXPECT_NEAR(y4 - y0, Py(140), 1e-6f);
    list.Close();
}

// ClickAt has three kinds of answer: the id of the cell hit, NoCell for a point inside the list
// but on no cell, and an outside value, which the close button gives as well.
TEST_F(CityPanelsTest, MilitaryListAndItsPointsOutsideOnTheBorderAndOnTheCloseButton)
{
    City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Barracks, 0}}, 50, 90);
    UnitListPanel list(city, 1);
    list.Build(5);
    // 90 gold buys the Blacksmith (80) only; the Barracks stand.
    const std::vector<u8> order{B::Blacksmith, B::IronMine, B::Armoury, B::Stables, B::PractiseRange,
                                B::Fortification, B::Barracks};
    EXPECT_EQ(list.Ids(), order);
    const SpriteGroup& bg = *list.Background();
    EXPECT_EQ(list.ClickAt(bg.X(), bg.Y()), UnitListPanel::NoCell) << "the border counts as inside";
    EXPECT_EQ(list.ClickAt(bg.X() + bg.Width(), bg.Y() + bg.Height()), UnitListPanel::NoCell);
    const TexButton& close = *list.CloseButton();
    const Ostrel::Vector2 at = close.NormalSprite()->Shape()->GetPosition();
    EXPECT_TRUE(list.IsOverCloseButton(at.x + Px(5), at.y + Py(5)));
    EXPECT_EQ(list.ClickAt(at.x + Px(5), at.y + Py(5)), UnitListPanel::OutsideBuildingList);
    EXPECT_EQ(list.ClickAt(bg.X() - Px(1), bg.Y()), UnitListPanel::OutsideBuildingList);
    // Selected is the index of the cell, not its id, and it still names the first cell after the
    // clicks above.
    EXPECT_EQ(list.Selected(), 0) << "points outside change nothing";
    f32 x = 0, y = 0;
    list.Cells()[3]->GetPosition(x, y);
    // A hit on a cell both returns its id and selects it. Cell 3 holds the Stables in the order
    // above.
    EXPECT_EQ(list.ClickAt(x + Px(10), y + Py(10)), B::Stables);
    EXPECT_EQ(list.SelectedId(), B::Stables);
    list.Close();
}

// A missing building counts before the price: unit 3 stays dark at 10 gold too, though it costs
// 30. Grey covers too few people as well as too little gold.
TEST_F(CityPanelsTest, UnitsAreDarkForAMissingBuildingAndGreyWhenOnlyTooDear)
{
    struct Case {
        u16 treasury;
        u8 population;
        std::array<u8, 3> shades; // units 1 (20 gold), 3 (30 gold, needs a Blacksmith), 6 (500 gold)
    };
    // With 25 gold unit 1 (20) is in reach, with 10 it is not. In the last case the gold is ample,
    // but unit 1 takes 5 people and the city has 2.
    const Case cases[] = {{1000, 50, {255, 10, 255}}, {400, 50, {255, 10, 100}}, {25, 50, {255, 10, 100}},
                          {10, 50, {100, 10, 100}}, {1000, 2, {100, 10, 100}}};
    // The list draws its units from the army atlas, which a unit panel would load. There is no
    // such panel here, so the test loads and unloads it.
    GAtlasManager::Instance()->LoadAtlas(8);
    u8 column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.treasury << " gold, population " << int(c.population));
        City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Barracks, 0}}, c.population, c.treasury, column++);
        UnitListPanel list(city, 2);
        list.Build(5);
        // Unlike the building lists, the units keep this order whatever their shades, so the cell
        // indices mean the same units in each case. A wrong list stops the test before it is
        // indexed.
        ASSERT_EQ(list.Ids(), (std::vector<u8>{1, 3, 6, 7, 11, 12}));
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(Shade(*list.Cells()[i]), c.shades[i]) << "cell " << i;
        EXPECT_EQ(list.ClickAt(list.Background()->X() - Px(2), 0.0f), UnitListPanel::OutsideUnitList);
        list.Close();
    }
    GAtlasManager::Instance()->UnloadAtlas(8);
}

} // namespace
