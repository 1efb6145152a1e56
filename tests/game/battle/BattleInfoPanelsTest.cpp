// The battle's info panels and side banners on the test screen in the real game loop: the slide
// and hit rules, what each panel shows for the cells it is given, which panel is current, the
// tooltips, and a player's hovers and banner clicks checked on the drawn frame.
#include "battle/BattleEstimations.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleTerrainInfo.h"
#include "battle/BattleUnitStats.h"
#include "campaign/UnitLite.h"
#include "game/battle/BattlePlayFixture.h"
#include "game/battle/BattleTestSupport.h"
#include "scene2d/String2D.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"

#include <gtest/gtest.h>

namespace {

using battletest::UnitPlacement;
using battletest::UnitValues;

// Side numbers as the units and the estimations panel use them. The estimations test depends on
// the values: it expects side 0 in the right column and side 1 in the left.
constexpr u8 Human = 1;
constexpr u8 Computer = 0;
constexpr Ostrel::Colour Red{255, 0, 0, 255};
constexpr Ostrel::Colour White{255, 255, 255, 255};
constexpr Ostrel::Colour Green{0, 200, 0, 255};

// The values come in as a copy, so setting the side here leaves a caller's constexpr set such as
// Archer unchanged. A side given in the values is overwritten.
UnitPlacement Placed(u8 column, u8 row, u8 side, UnitValues v = {})
{
    v.side = side;
    return {column, row, 3, v};
}

// A null label turns into a readable text, so a missing one shows up as a failed comparison and
// not as a crash in the middle of the test.
std::u16string TextOf(const Ostrel::Graphics2D::String2D* text) { return text ? std::u16string(text->GetText()) : u"<none>"; }

// Alpha counts too, so a label of the right hue that is partly faded does not match.
bool Same(Ostrel::Colour a, Ostrel::Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Each test pushes a battle first and then drives the panels in one of two ways: a single panel by
// its own Update and SlideBy, or the whole set through BattleInfoPanels, which picks the current
// panel. The results are read back from labels, sprites and slide states.
class BattleInfoPanelsTest : public BattlePlayFixture {
protected:
    // battle_ is null until Push has run, so no test may ask for the panels before it.
    BattleInfoPanels& Panels() const { return battle_->Panels(); }
    // Reads the left edge of the drawn quad, so the slide checks follow the picture itself and not
    // a number the panel keeps about its place.
    static f32 X(const Sprite* s) { return MenuSprites::QuadRect(s).x; }
};

// The steps build on each other: the panel is brought to rest, sent off, turned round halfway and
// finally parked. SlideBy takes milliseconds, and each expected place follows from the one before.
TEST_F(BattleInfoPanelsTest, SlideSnapsToItsEndsReversesAndIsHitOnlyAtRest)
{
    Push({.units = {Placed(2, 2, Human), Placed(4, 4, Computer)}});
    BattleTerrainInfo& panel = Panels().TerrainInfo();
    EXPECT_EQ(Panels().Current(), &panel) << "the terrain panel slides in after Build";
    panel.StartShowing();
    // A long frame carries the panel past its anchor; it comes to rest exactly there.
    panel.SlideBy(5000.0f);
    EXPECT_EQ(panel.Slide(), BattleSlidingPanel::AtRest);
    EXPECT_EQ(panel.Collapsed(), 0);
    EXPECT_FLOAT_EQ(X(panel.Background()), panel.AnchorX());
    // Measured while the panel rests at its anchor and used again below after it has begun to
    // move.
    const MenuSprites::Rect r = MenuSprites::QuadRect(panel.Background());
    EXPECT_TRUE(panel.HitTest(r.x + r.w, r.y + r.h)) << "the right and bottom edges are inside";
    // A hundredth of a unit past the right edge is already outside, which pins the edge from both
    // sides together with the check above.
    EXPECT_FALSE(panel.HitTest(r.x + r.w + 0.01f, r.y));
    // Showing a panel in place changes nothing visible.
    panel.StartShowing();
    panel.SlideBy(16.0f);
    EXPECT_FLOAT_EQ(X(panel.Background()), panel.AnchorX());
    EXPECT_EQ(panel.Slide(), BattleSlidingPanel::AtRest);

    panel.StartHiding();
    // A zero step separates the two effects: StartHiding alone changes the state, while the
    // picture moves by elapsed time.
    panel.SlideBy(0.0f);
    EXPECT_FLOAT_EQ(X(panel.Background()), panel.AnchorX()) << "a frame of no time moves nothing";
    EXPECT_EQ(panel.Slide(), BattleSlidingPanel::Hiding);
    panel.SlideBy(10.0f);
    // 10 ms at 6 units a second is 10 * 0.006 = 0.06, to the right of the anchor.
    EXPECT_NEAR(X(panel.Background()), panel.AnchorX() + 0.06f, 1e-4f) << "6 world units a second";
    // The point is the middle of the quad as it stood at rest. The panel has moved just 0.06
    // since, so it is the sliding state that refuses the hit.
    EXPECT_FALSE(panel.HitTest(r.x + r.w / 2.0f, r.y + r.h / 2.0f)) << "no hit while sliding";
    panel.StartShowing();
    panel.SlideBy(5.0f);
    // From 0.06 the panel comes back by 5 * 0.006 = 0.03. A restart from either end would give
    // another place.
    EXPECT_NEAR(X(panel.Background()), panel.AnchorX() + 0.03f, 1e-4f) << "the slide reverses where it is";

    panel.StartHiding();
    // At this speed the step would cover 600 units, so the panel has to stop at its parked place
    // by clamping.
    panel.SlideBy(100000.0f);
    EXPECT_EQ(panel.Slide(), BattleSlidingPanel::AtRest);
    EXPECT_EQ(panel.Collapsed(), 1);
    EXPECT_FLOAT_EQ(X(panel.Background()), panel.AnchorX() + BattleSlidingPanel::ParkedOffset());
    // Collapsed, the panel answers with its tab, hidden though the tab is.
    f32 tx = 0.0f;
    f32 ty = 0.0f;
    panel.Tab().GetPosition(tx, ty);
    EXPECT_FALSE(panel.Tab().Background()->Shape()->IsVisible());
    // One picture pixel inside the tab's corner. PlainX and PlainY turn picture pixels into world
    // units here.
    EXPECT_TRUE(panel.HitTest(tx + 1.0f * MenuSprites::PlainX(1), ty + MenuSprites::PlainY(1)));
    // Same height as the tab, but on the parked background: once collapsed, the background itself
    // no longer takes the hit.
    EXPECT_FALSE(panel.HitTest(X(panel.Background()) + MenuSprites::PlainX(5), ty + MenuSprites::PlainY(1)));
}

// The table is read as Value(class, field), and each value is the modifier that the cell's terrain
// gives that class. The three painted cells all lie in map column 1, so a case names its cell by
// the row alone.
TEST_F(BattleInfoPanelsTest, TerrainPanelShowsTheEffectiveTerrainColouredBySign)
{
    // A river course over woodland counts as terrain 5; a cell painted with nothing as terrain 0.
    auto& battle = Push({.terrain = {{1, 1, 8, 3, 1, 0}, {1, 2, BattleTerrain::None, 0}, {1, 3, 1, 3}},
                         .units = {Placed(5, 5, Human), Placed(5, 6, Computer)}});
    (void)battle;
    BattleTerrainInfo& panel = Panels().TerrainInfo();
    // Before any cell is pointed at, a dash stands in every place of the table.
    for (u32 c = 0; c < BattleTerrainInfo::Columns; ++c)
        for (u32 f = 0; f < BattleTerrainInfo::Rows; ++f)
            EXPECT_EQ(std::u16string(panel.Value(c, f)->GetText()), u"-") << c << "," << f;
    // row picks the map cell, column the unit class and field the line of the table.
    struct Case {
        u8 row;
        u32 column, field;
        const char16_t* text;
        Ostrel::Colour colour;
    };
    // The cases cover the three colours: above zero is green, zero is white and below zero is red.
    // On row 3, for example, class 0 has 2 in green in field 0 and -1 in red in field 1.
    for (const Case& c : {Case{1, 0, 0, u"1", Green}, Case{1, 0, 1, u"0", White}, Case{1, 0, 3, u"0", White},
                          Case{2, 1, 1, u"1", Green}, Case{2, 0, 1, u"0", White}, Case{3, 0, 0, u"2", Green},
                          Case{3, 0, 1, u"-1", Red}, Case{3, 1, 1, u"1", Green}}) {
        // Several cases in a row share a cell. The first of them fills the table and the others
        // read further entries of the same filling, since a repeated pair is not written again.
        panel.Update(&Cell(1, c.row), &Cell(1, c.row));
        const auto* value = panel.Value(c.column, c.field);
        EXPECT_EQ(TextOf(value), c.text) << "row " << +c.row << " class " << c.column << " field " << c.field;
        EXPECT_TRUE(Same(value->GetColour(), c.colour)) << "row " << +c.row << " class " << c.column << " field " << c.field;
        EXPECT_TRUE(value->IsVisible());
    }
    // The same pair again rewrites nothing.
    panel.Value(0, 1)->SetText(u"x");
    // This relies on the last case having used row 3. If the list ended on another row, the pair
    // would be new here and the planted x would be overwritten with -1.
    panel.Update(&Cell(1, 3), &Cell(1, 3));
    EXPECT_EQ(TextOf(panel.Value(0, 1)), u"x");
    EXPECT_FALSE(panel.Tab().Background()->Shape()->IsVisible()) << "the tab never shows";
}

// Update takes the hovered cell first and the selected unit's cell second. The archer stands on
// terrain 10 at (2, 2) and the hovered (1, 1) has terrain 9, so each value shows which of the two
// cells its modifier came from.
TEST_F(BattleInfoPanelsTest, UnitPanelShowsModifiedValuesMarksRangeAndMoves)
{
    constexpr UnitValues Archer{.unitClass = 0, .move = 3, .meleeVsFoot = 2, .meleeVsMounted = 1, .defence = 4,
                                .ranged = 3, .range = 2, .ammunition = 5, .strength = 9};
    // Terrain 9 gives class 0 defence +1, ranged -1 and range -1; terrain 10 melee 0 and range +1.
    Push({.terrain = {{1, 1, 9, 3}, {2, 2, 10, 3}},
          .units = {Placed(2, 2, Human, Archer), Placed(5, 6, Computer), Placed(0, 6, Computer)}});
    BattleUnitStats& panel = Panels().UnitStats();
    // The value labels start at FirstValue. The order checked here is 0 for melee against foot, 2
    // strength, 3 defence, 4 moves left, 5 ranged attack, 6 range and 7 ammunition.
    auto value = [&](u32 j) { return TextOf(panel.Text(BattleUnitStats::FirstValue + j)); };
    // An empty cell previews the selected unit on that cell's terrain; defence stays unmodified.
    panel.Update(&Cell(1, 1), &Cell(2, 2));
    EXPECT_EQ(value(0), u"2");
    EXPECT_EQ(value(2), u"9");
    EXPECT_EQ(value(3), u"4") << "defence without the terrain's modifier";
    // Ranged attack 3 with the hovered cell's -1 gives 2, and the lowered value is red.
    EXPECT_EQ(value(5), u"2");
    EXPECT_TRUE(Same(panel.Text(BattleUnitStats::FirstValue + 5)->GetColour(), Red));
    // Own range 2 + own cell's +1, then the hovered cell's -1.
    EXPECT_EQ(value(6), u"2");
    EXPECT_EQ(value(7), u"5");
    EXPECT_TRUE(Same(panel.Text(BattleUnitStats::FirstValue + 4)->GetColour(), Green)) << "moves left is green";
    EXPECT_EQ(value(4), u"3");
    // On its own cell the range modifier counts twice.
    panel.Update(&Cell(2, 2), &Cell(2, 2));
    // Range 2, +1 for the cell it stands on and +1 for the hovered cell, which is the same one.
    EXPECT_EQ(value(6), u"4");

    // Experience marks: none below 2, one from 2 to 4, two from 5.
    for (const auto& [experience, marks] : {std::pair<u8, int>{1, 0}, {2, 1}, {4, 1}, {5, 2}}) {
        // The unit is given a pointer to this record, and the experience set here is what decides
        // its marks. Both objects live for one round of the loop.
        UnitLite source(0, 3, experience, 10);
        BattleUnit unit(Human, 3, 0, 3, 1, 1, 1, 0, 0, 0, 0, 10, &source);
        Cell(4, 1).unit = &unit;
        panel.Update(&Cell(4, 1), nullptr);
        // Adding the two flags counts the visible marks, so the check does not say which of the
        // two is shown when there is one.
        EXPECT_EQ(panel.Marker(0)->Shape()->IsVisible() + panel.Marker(1)->Shape()->IsVisible(), marks)
            << "experience " << +experience;
        // The cell must let go of the unit before the round ends, or it would keep a pointer to a
        // destroyed object.
        Cell(4, 1).unit = nullptr;
        // Moves the panel to an empty cell, so the next round's Update is a change of cell again.
        // After the last round this also sets up the check that follows the loop.
        panel.Update(&Cell(0, 0), nullptr);
    }
    EXPECT_FALSE(panel.Icon()->Shape()->IsVisible()) << "no unit on either cell hides the content";

    // An enemy next to the archer: its range is the hovered cell's modifier alone.
    Cell(2, 3).unit = battle_->Ground().CellAt(5, 6)->unit;
    // The same two cells as in the first check of this test, so the neighbour placed on (2, 3) is
    // what makes the result differ.
    panel.Update(&Cell(1, 1), &Cell(2, 2));
    // The base range 2 and the own cell's +1 both drop out, leaving the -1 of terrain 9.
    EXPECT_EQ(value(6), u"-1");
    // Undoes the loan: the unit was put on this cell by its pointer alone, while (5, 6) went on
    // pointing at it.
    Cell(2, 3).unit = nullptr;
    // Once it has acted its moves left are 0.
    battle_->Unit(0).SetActed();
    panel.Update(&Cell(2, 2), nullptr);
    EXPECT_EQ(value(4), u"0");
}

// Value(column, row) holds strength in row 2, the melee attack in row 3 and the ranged attack in
// row 4. The target's mark decides which rows get numbers and which a dash, so the test sets the
// marks by hand and then updates the same pair.
TEST_F(BattleInfoPanelsTest, EstimationsFillTheColumnsBySideAndTheRowsByMark)
{
    constexpr UnitValues Attacker{.unitClass = 2, .move = 3, .meleeVsFoot = 9, .meleeVsMounted = 2, .defence = 2,
                                  .ranged = 1, .strength = 8};
    constexpr UnitValues Target{.unitClass = 0, .move = 3, .meleeVsFoot = 7, .meleeVsMounted = 2, .defence = 3, .strength = 6};
    // Terrain 9 gives mounted classes -1 ranged; terrain 1 gives class 0 -1 melee.
    Push({.terrain = {{2, 2, 9, 3}, {3, 3, 1, 3}},
          .units = {Placed(2, 2, Human, Attacker), Placed(2, 3, Computer, Target)}});
    BattleEstimations& panel = Panels().Estimations();
    BattleUnit& target = battle_->Unit(1);
    // Marked directly, without a selection, so the filled rows depend on this call and not on what
    // the battlefield would offer.
    target.MarkMeleeTarget(0);
    panel.Update(&Cell(2, 3), &Cell(2, 2));
    // Kept for the last check, which compares it after the mark has changed to a ranged one.
    const std::u16string meleeHits = TextOf(panel.Value(0, 0));
    // Side 0 (the target) in the right column 1, side 1 (the attacker) in the left one.
    EXPECT_EQ(TextOf(panel.Value(1, 2)), u"6");
    EXPECT_EQ(TextOf(panel.Value(0, 2)), u"8");
    EXPECT_EQ(TextOf(panel.Value(1, 3)), u"2") << "a mounted attacker: the target's attack against mounted";
    EXPECT_EQ(TextOf(panel.Value(0, 3)), u"9") << "the attacker's attack against the foot target";
    for (u32 column : {0u, 1u}) {
        // Just the presence of a number is checked here. The estimate itself is not pinned.
        EXPECT_NE(TextOf(panel.Value(column, 0)), u"-");
        EXPECT_EQ(TextOf(panel.Value(column, 1)), u"-") << "melee only";
        EXPECT_EQ(TextOf(panel.Value(column, 4)), u"-") << "melee only";
    }
    // Icons are indexed by side but table columns from the left, so the two run opposite ways:
    // side 0 is Icon(0) and column 1.
    EXPECT_LT(X(panel.Icon(1)), X(panel.Icon(0))) << "side 0's picture on the right";
    EXPECT_TRUE(panel.Title()->IsVisible());
    // Same pair again: nothing rewritten.
    panel.Value(0, 2)->SetText(u"x");
    panel.Update(&Cell(2, 3), &Cell(2, 2));
    EXPECT_EQ(TextOf(panel.Value(0, 2)), u"x");

    // An empty hovered cell hides the content but leaves the background.
    const bool backgroundShown = panel.Background()->Shape()->IsVisible();
    panel.Update(&Cell(0, 0), &Cell(2, 2));
    EXPECT_FALSE(panel.Title()->IsVisible());
    EXPECT_FALSE(panel.Value(0, 2)->IsVisible());
    EXPECT_FALSE(panel.Icon(0)->Shape()->IsVisible());
    // Compared with its earlier state and not with true, because this test never slides the panel
    // in.
    EXPECT_EQ(panel.Background()->Shape()->IsVisible(), backgroundShown);

    // Ranged only, both modifiers from the attacker's cell: 1 - 1 ranged for the attacker.
    target.ResetMarks();
    // The melee mark was cleared just before, so this is the ranged case on its own.
    target.MarkRangedTarget();
    // The empty cell shown in between makes this a new pair. Straight after the earlier update the
    // pair would have been a repeat, which is not rewritten, and the new mark would not reach the
    // table.
    panel.Update(&Cell(2, 3), &Cell(2, 2));
    // Terrain 9 under the attacker lowers its ranged attack of 1 to 0.
    EXPECT_EQ(TextOf(panel.Value(0, 4)), u"0");
    EXPECT_EQ(TextOf(panel.Value(1, 4)), u"0") << "no ranged attack against a -1 modifier shows 0, not -1";
    EXPECT_EQ(TextOf(panel.Value(0, 3)), u"-");
    EXPECT_EQ(TextOf(panel.Value(0, 1)), meleeHits) << "row 1 repeats the melee hits";

}

// Mode 0 is the terrain panel, 1 the unit stats and 2 the estimations. The table goes through the
// choice of mode, and the second half checks that one Update starts both slides of a change.
TEST_F(BattleInfoPanelsTest, ModeFollowsTheHoveredAndOtherCellsAndSwitchesBothSlidesTogether)
{
    Push({.units = {Placed(2, 2, Human), Placed(2, 3, Computer), Placed(4, 4, Human), Placed(0, 6, Computer)}});
    BattleInfoPanels& panels = Panels();
    BattleUnit& enemy = battle_->Unit(1);
    BattleUnit& plain = battle_->Unit(3);
    // Marks are cleared first so that the ones set in this test are the ones that count, whatever
    // the start of the battle left on the units.
    enemy.ResetMarks();
    plain.ResetMarks();
    enemy.MarkMeleeTarget(0);
    struct Case {
        u8 hc, hr;      // hovered
        bool otherSelf; // other is the hovered cell itself, else the unit on (2, 2)
        bool noOther;
        // Passed on as the third argument of Update. For a melee target it has to be set before
        // the estimations are chosen.
        u8 paired;
        u32 mode;
    };
    // The marked enemy on (2, 3) gives mode 2 when paired with the unit on (2, 2), but mode 1
    // unpaired or when the other cell is its own. An empty cell gives 0 with no unit on either
    // cell and 1 when the other cell holds one, because the unit's stats are previewed there.
    for (const Case& c : {Case{0, 0, true, false, 0, 0}, Case{2, 3, false, false, 1, 2}, Case{2, 3, false, false, 0, 1},
                          Case{0, 6, false, false, 1, 1}, Case{4, 4, false, false, 1, 1}, Case{2, 3, true, false, 1, 1},
                          Case{0, 0, false, true, 0, 0}, Case{0, 0, false, false, 1, 1}}) {
        // noOther is looked at first, so otherSelf has no effect in a case that sets both.
        const BattleCell* other = c.noOther ? nullptr : (c.otherSelf ? &Cell(c.hc, c.hr) : &Cell(2, 2));
        panels.Update(&Cell(c.hc, c.hr), other, c.paired);
        EXPECT_EQ(panels.Mode(), c.mode) << +c.hc << "," << +c.hr << " paired " << +c.paired;
    }
    plain.MarkRangedTarget();
    panels.Update(&Cell(0, 6), &Cell(2, 2), 0);
    EXPECT_EQ(panels.Mode(), 2u) << "a ranged target gives the estimations unpaired too";

    // From unit stats to terrain: one slides out and the other in, on the same frame.
    panels.Update(&Cell(4, 4), &Cell(4, 4), 0);
    // All three panels are run to rest, so the Hiding and Showing states read below can come from
    // nothing but the next Update.
    panels.UnitStats().SlideBy(100000.0f);
    panels.TerrainInfo().SlideBy(100000.0f);
    panels.Estimations().SlideBy(100000.0f);
    ASSERT_EQ(panels.Current(), &panels.UnitStats());
    // No SlideBy follows before the checks, which shows that the switch itself sets both states.
    panels.Update(&Cell(0, 0), &Cell(0, 0), 0);
    EXPECT_EQ(panels.Current(), &panels.TerrainInfo());
    EXPECT_EQ(panels.UnitStats().Slide(), BattleSlidingPanel::Hiding);
    EXPECT_EQ(panels.TerrainInfo().Slide(), BattleSlidingPanel::Showing);
    EXPECT_FALSE(panels.ReleaseAt(X(panels.TerrainInfo().Background()), 0.0f)) << "no press point: nothing slid by hand";
    EXPECT_FALSE(panels.DragAt(1000.0f, 0.0f));
}

// Each area is a point in picture pixels from its panel's top left corner with the text expected
// there. The loop turns it into world units and asks for the tooltip twice, with the background
// shown and hidden.
TEST_F(BattleInfoPanelsTest, TooltipsNameEveryFieldAndAnchoredOnesOnlyOverAVisiblePanel)
{
    Push({.units = {Placed(2, 2, Human), Placed(2, 3, Computer)}});
    BattleInfoPanels& panels = Panels();
    GInputManager* input = GInputManager::Instance();
    const GameTexts* texts = GameTexts::Instance();
    // The label is emptied first, so a point without a tooltip reads as empty and not as the text
    // left by the previous call.
    auto label = [&](f32 x, f32 y) {
        input->SetCursorLabel(u"");
        panels.UpdateTooltip(x, y);
        return std::u16string(input->CursorLabel()->GetText());
    };
    struct Area {
        BattleSlidingPanel* panel;
        i32 x, y;
        const char16_t* text;
    };
    std::vector<Area> areas;
    // The unit panel has two columns and four rows: k % 2 picks the column and k / 2 the row. For
    // k = 5 that is 195 and 265, so the point (200, 270) expects text 78.
    const i32 unitXs[] = {37, 195};
    const u32 unitTexts[] = {73, 74, 75, 76, 77, 78, 79, 80};
    const i32 unitYs[] = {155, 210, 265, 322};
    for (u32 k = 0; k < 8; ++k)
        areas.push_back({&panels.UnitStats(), unitXs[k % 2] + 5, unitYs[k / 2] + 5, texts->OtherText(unitTexts[k])});
    areas.push_back({&panels.UnitStats(), 100, 70, texts->OtherText(81)});
    // The rows are 45 pixels apart from 115, so the last is at 340. The order of the texts differs
    // from the unit panel's.
    const u32 terrainTexts[] = {77, 73, 74, 76, 78, 79};
    for (u32 k = 0; k < 6; ++k)
        areas.push_back({&panels.TerrainInfo(), 40, 115 + 45 * static_cast<i32>(k), texts->OtherText(terrainTexts[k])});
    // The steps alternate between 47 and 48 pixels, which is why the columns are listed and not
    // computed.
    const i32 classXs[] = {79, 126, 174, 221, 269};
    for (u8 c = 0; c < 5; ++c)
        areas.push_back({&panels.TerrainInfo(), classXs[c] + 5, 63, texts->UnitClassName(c)});
    const i32 estimationYs[] = {115, 166, 232, 282, 333};
    const u32 estimationTexts[] = {82, 83, 75, 84, 78};
    for (u32 k = 0; k < 5; ++k)
        areas.push_back({&panels.Estimations(), 40, estimationYs[k] + 5, texts->OtherText(estimationTexts[k])});
    // The casts give the list one element type. Pointers to three different panel classes would
    // not form a list that the loop can deduce.
    for (BattleSlidingPanel* panel : {static_cast<BattleSlidingPanel*>(&panels.UnitStats()),
                                      static_cast<BattleSlidingPanel*>(&panels.TerrainInfo()),
                                      static_cast<BattleSlidingPanel*>(&panels.Estimations())}) {
        panel->StartShowing();
        // Brings every panel to its anchor, so the rectangles measured below stay put for the
        // whole loop.
        panel->SlideBy(100000.0f);
    }
    for (const Area& a : areas) {
        const MenuSprites::Rect r = MenuSprites::QuadRect(a.panel->Background());
        const f32 x = r.x + MenuSprites::PlainX(a.x);
        const f32 y = r.y + MenuSprites::PlainY(a.y);
        // One background is visible at a time, so a tooltip at this point cannot come from another
        // panel lying over the same place.
        for (BattleSlidingPanel* p : {static_cast<BattleSlidingPanel*>(&panels.UnitStats()),
                                      static_cast<BattleSlidingPanel*>(&panels.TerrainInfo()),
                                      static_cast<BattleSlidingPanel*>(&panels.Estimations())})
            MenuSprites::SetVisible(p->Background(), p == a.panel);
        EXPECT_EQ(label(x, y), a.text) << "area at " << a.x << "," << a.y;
        MenuSprites::SetVisible(a.panel->Background(), false);
        EXPECT_EQ(label(x, y), u"") << "hidden background, area at " << a.x << "," << a.y;
    }
    // The last two points are measured from the corner of the view and not from a panel. The loop
    // has left all three backgrounds hidden, so these texts do not depend on a visible panel.
    GLayerManager* layers = GLayerManager::Instance();
    EXPECT_EQ(label(layers->ViewLeft() + MenuSprites::PlainX(10), layers->ViewTopEdge() + MenuSprites::PlainY(10)),
              texts->OtherText(86));
    EXPECT_EQ(label(layers->ViewLeft() + MenuSprites::PlainX(935), layers->ViewTopEdge() + MenuSprites::PlainY(10)),
              texts->OtherText(85));
}

TEST_F(BattleInfoPanelsTest, ReleaseAndBuildAgainLeaveNothingOnTheLayer)
{
    Push({.units = {Placed(2, 2, Human), Placed(2, 3, Computer)}});
    BattleInfoPanels& panels = Panels();
    // Held by reference because the checks below read the layer's contents again after each
    // Release and Build.
    const auto& layer = GLayerManager::Instance()->Layer(8)->Components();
    const std::size_t built = layer.size();
    ASSERT_GT(built, 0u);
    // Several rounds make a drawable left behind by one of them add up. Each round ends with
    // Build, so the battle is torn down with its panels in place.
    for (int round = 0; round < 3; ++round) {
        panels.Release();
        EXPECT_TRUE(layer.empty()) << "round " << round;
        EXPECT_EQ(panels.TerrainInfo().Background(), nullptr);
        EXPECT_EQ(panels.LeftBanner().Plate(), nullptr);
        // Built on layer 8 again, the same one whose contents are counted.
        panels.Build(8, 0, 1, &battle_->Graphics());
        EXPECT_EQ(layer.size(), built) << "round " << round;
    }
}

} // namespace
