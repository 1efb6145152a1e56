// The info panels and side banners on the battle screen as a player meets them: real pointer
// events in the real game loop, checked by the screen's state and by the drawn frame, with
// screenshots kept in test-artifacts.
#include "battle/BattleEstimations.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleScreen.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleTerrainInfo.h"
#include "battle/BattleUnit.h"
#include "battle/BattleUnitStats.h"
#include "game/battle/BattleScreenFixture.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BattleInfoPanelsScreenTest : public BattleScreenFixture {
protected:
    // A hot-seat battle of two units a side, both deployed, with side 1 to move.
    BattleScreen& StartBattle()
    {
        MakeHuman(0);
        MakeHuman(1);
        BattleScreen& battle = PushHotSeatBattle({3, 3}, {1, 1});
        DeployBoth();
        return battle;
    }
    BattleInfoPanels& Panels() const { return *screen_->Panels(); }
    // Frames until every panel rests.
    void Settle()
    {
        for (int frame = 0; frame < 20; ++frame)
            RealFrame();
    }
    // The pointer moves over the cell and stays there while the panels slide.
    void HoverAndSettle(const BattleCell& cell)
    {
        const Ostrel::Vector2 at = PointOf(cell);
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().MouseMove(px, py);
        Settle();
    }
    void RightClick(const BattleCell& cell)
    {
        const Ostrel::Vector2 at = PointOf(cell);
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().ButtonDown(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
    }
    Ostrel::Colour Frame(const Sprite* sprite, i32 dx, i32 dy) const
    {
        const MenuSprites::Rect r = MenuSprites::QuadRect(sprite);
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(r.x, r.y, px, py);
        return screen->FramePixel(px + dx, py + dy);
    }
    void ScreenshotOf(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // An empty cell the selected unit cannot reach: hovering it changes no panel.
    const BattleCell* EmptyCell() const
    {
        for (u8 column = 1; column < 7; ++column)
            for (u8 row = 3; row < 6; ++row) {
                const BattleCell* cell = Field().CellAt(column, row);
                if (!cell->unit && !cell->Reachable())
                    return cell;
            }
        return nullptr;
    }
    // Clicks both banner buttons, each twice, and checks that every click selects another unit of
    // the side to move.
    void CycleWithTheBanners()
    {
        for (BattleSideBanner* banner : {&Panels().LeftBanner(), &Panels().RightBanner(), &Panels().RightBanner()}) {
            const MenuSprites::Rect r = MenuSprites::QuadRect(banner->Button());
            GLayerManager* layers = GLayerManager::Instance();
            EXPECT_GE(r.y, layers->ViewTopEdge());
            EXPECT_GE(r.x, layers->ViewLeft());
            EXPECT_LE(r.x + r.w, layers->ViewRight() + 1e-4f) << "the button stays on screen";
            const BattleCell* before = Field().SelectedCell();
            RealClick(r.x + r.w / 2.0f, r.y + r.h / 2.0f);
            const BattleCell* after = Field().SelectedCell();
            ASSERT_NE(after, nullptr);
            ASSERT_NE(after->unit, nullptr);
            EXPECT_EQ(after->unit->Side(), screen_->SideToMove());
            EXPECT_NE(after, before) << "two units: each click selects the other one";
        }
    }
};

bool Greenish(Ostrel::Colour c) { return c.g > c.r + 4 && c.g > c.b + 4; }
bool Reddish(Ostrel::Colour c) { return c.r > c.g + 4 && c.r > c.b + 4; }
bool Golden(Ostrel::Colour c) { return c.r > 200 && c.g > 180 && c.b > 100 && c.b < 180; }

TEST_F(BattleInfoPanelsScreenTest, HoversBringTheTerrainAndUnitPanelsAndTheBannersCycleTheUnits)
{
    BattleScreen& battle = StartBattle();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    Settle();
    BattleInfoPanels& panels = Panels();

    // The banners at the upper corners: the plates and the arrows of their buttons.
    EXPECT_TRUE(Golden(Frame(panels.LeftBanner().Button(), 35, 27))) << "left arrow";
    EXPECT_TRUE(Golden(Frame(panels.RightBanner().Button(), 45, 27))) << "right arrow, mirrored";
    const Ostrel::Colour plate = Frame(panels.RightBanner().Plate(), 300, 45);
    EXPECT_GT(plate.r, plate.b + 8) << "the brown plate";

    // A unit is selected: no terrain panel. A secondary click on an empty cell out of its reach lets
    // the selection go: the terrain panel slides in and stays over that cell.
    const BattleCell* empty = EmptyCell();
    ASSERT_NE(empty, nullptr);
    HoverAndSettle(*empty);
    ASSERT_NE(Field().SelectedCell(), nullptr);
    EXPECT_NE(panels.Mode(), TerrainPanelMode);
    RightClick(*empty);
    Settle();
    ASSERT_EQ(Field().SelectedCell(), nullptr);
    EXPECT_EQ(panels.Mode(), TerrainPanelMode);
    EXPECT_EQ(panels.Current(), &panels.TerrainInfo());
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(panels.TerrainInfo().Background()).x, panels.TerrainInfo().AnchorX());
    EXPECT_TRUE(Greenish(Frame(panels.TerrainInfo().Background(), 20, 200))) << "the terrain panel at rest";
    ScreenshotOf("battle_panels_terrain.png");

    // An own unit: its statistics.
    const BattleCell* own = battle.FirstArmyUnits()[0]->Cell();
    ASSERT_NE(own, nullptr);
    HoverAndSettle(*own);
    EXPECT_EQ(panels.Mode(), UnitPanelMode);
    EXPECT_EQ(panels.Current(), &panels.UnitStats());
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(panels.UnitStats().Background()).x, panels.UnitStats().AnchorX());
    EXPECT_TRUE(Reddish(Frame(panels.UnitStats().Background(), 20, 200))) << "the unit panel at rest";
    EXPECT_TRUE(panels.UnitStats().Icon()->Shape()->IsVisible());
    EXPECT_GE(MenuSprites::QuadRect(panels.UnitStats().Background()).x, GLayerManager::Instance()->ViewLeft() + MenuSprites::PlainX(660))
        << "a panel at rest leaves the field free";
    ScreenshotOf("battle_panels_unit.png");

    CycleWithTheBanners();
}

TEST_F(BattleInfoPanelsScreenTest, AClickOnTheTerrainTableClosesItForTheBattleAndTheUnitPanelStillComes)
{
    BattleScreen& battle = StartBattle();
    Settle();
    BattleInfoPanels& panels = Panels();
    const BattleCell* empty = EmptyCell();
    ASSERT_NE(empty, nullptr);
    HoverAndSettle(*empty);
    // The selection let go, the empty cell brings the table.
    RightClick(*empty);
    Settle();
    ASSERT_EQ(panels.Current(), &panels.TerrainInfo());
    const f32 viewRight = GLayerManager::Instance()->ViewRight();
    const auto terrainX = [&panels] { return MenuSprites::QuadRect(panels.TerrainInfo().Background()).x; };
    ASSERT_LT(terrainX(), viewRight) << "the table stands on the field";

    const MenuSprites::Rect table = MenuSprites::QuadRect(panels.TerrainInfo().Background());
    const BattleCell* selected = Field().SelectedCell();
    RealClick(table.x + table.w / 2.0f, table.y + table.h / 2.0f);
    Settle();
    EXPECT_EQ(panels.Current(), nullptr);
    EXPECT_GE(terrainX(), viewRight) << "slid out of the view";
    EXPECT_EQ(Field().SelectedCell(), selected) << "the click went to the table, not to the field";
    ScreenshotOf("battle_panels_terrain_closed.png");

    // A unit still brings its statistics; the table stays away.
    HoverAndSettle(*battle.FirstArmyUnits()[0]->Cell());
    EXPECT_EQ(panels.Current(), &panels.UnitStats());
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(panels.UnitStats().Background()).x, panels.UnitStats().AnchorX());
    EXPECT_GE(terrainX(), viewRight);
}

TEST_F(BattleInfoPanelsScreenTest, HoversOverMarkedEnemiesBringTheEstimationsPanel)
{
    // Side 1 (the first army, type 3) shoots far enough to reach any cell; side 0 (type 1) fights
    // hand to hand only.
    ArmiesManager::Instance()->UnitTypeRecordOf(3) = {UnitTypeClass(3), 4, 12, 12, 1, 6, 30, 3};
    BattleScreen& battle = StartBattle();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    ASSERT_EQ(battle.SideToMove(), 1);
    BattleInfoPanels& panels = Panels();
    BattleEstimations& estimations = panels.Estimations();
    // Column 1 - side: the shooter's values on the left, the fighter's on the right.
    const auto column = [&](u32 c) {
        std::vector<std::u16string> rows;
        for (u32 row = 0; row < BattleEstimations::Rows; ++row)
            rows.emplace_back(estimations.Value(c, row)->GetText());
        return rows;
    };
    using Column = std::vector<std::u16string>;
    const auto select = [&](const BattleUnit& unit) {
        if (Field().SelectedCell() != unit.Cell())
            Click(*unit.Cell());
        ASSERT_EQ(Field().SelectedCell(), unit.Cell());
    };
    // The attacker selected, the pointer over the target until the panels rest: the estimations
    // panel drawn at its anchor with the two columns.
    const auto hoverTarget = [&](const BattleUnit& attacker, const BattleUnit& target, const Column& left,
                                 const Column& right, const std::string& shot) {
        select(attacker);
        HoverAndSettle(*target.Cell());
        EXPECT_EQ(panels.Mode(), EstimationPanelMode);
        EXPECT_EQ(panels.Current(), &estimations);
        EXPECT_FLOAT_EQ(MenuSprites::QuadRect(estimations.Background()).x, estimations.AnchorX());
        const Ostrel::Colour shown = Frame(estimations.Background(), 20, 200);
        EXPECT_GT(shown.b, shown.r + 8) << "the blue estimations panel drawn at rest";
        // Rows: melee hits, hits of a ranged target, strength, melee attack, ranged attack.
        EXPECT_EQ(column(0), left);
        EXPECT_EQ(column(1), right);
        ScreenshotOf(shot);
    };

    // A shooter selected, the fighter in its range but not beside it: ranged hits and attacks.
    BattleUnit& shooter = *battle.FirstArmyUnits()[0];
    BattleUnit& fighter = *battle.SecondArmyUnits()[0];
    select(shooter);
    ASSERT_TRUE(fighter.RangedTarget());
    ASSERT_FALSE(fighter.MeleeTarget());
    hoverTarget(shooter, fighter, {u"-", u"8", u"10", u"-", u"6"}, {u"-", u"8", u"10", u"-", u"0"},
                "battle_panels_estimations_ranged.png");

    // The shooter walks towards the fighter and side 1 ends its turn; on side 0's turn the fighter,
    // selected, has the shooter within reach of a move and a blow: the melee rows alone.
    select(shooter);
    Click(*NearestReachableCell(*fighter.Cell()));
    PlayOutOrders();
    ASSERT_GE(Field().StepDistance(shooter.Cell(), fighter.Cell()), 2) << "not beside it yet";
    Enter();
    Enter();
    PlayOutOrders();
    ASSERT_EQ(battle.SideToMove(), 0);
    select(fighter);
    ASSERT_TRUE(shooter.MeleeTarget());
    ASSERT_FALSE(shooter.RangedTarget());
    const Column melee{u"8", u"-", u"10", u"12", u"-"};
    hoverTarget(fighter, shooter, melee, melee, "battle_panels_estimations_melee.png");
}

TEST_F(BattleInfoPanelsScreenTest, TheSelectionMovingAwayOrTheTurnPassingRefreshesThePanels)
{
    // Side 1 (the first army) has a far shooter and a second unit of another kind.
    ArmiesManager::Instance()->UnitTypeRecordOf(3) = {UnitTypeClass(3), 4, 12, 12, 1, 6, 30, 3};
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle({3, 2}, {1, 1});
    DeployBoth();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    ASSERT_EQ(battle.SideToMove(), 1);
    BattleInfoPanels& panels = Panels();
    BattleUnit& shooter = *battle.FirstArmyUnits()[0];
    BattleUnit& second = *battle.FirstArmyUnits()[1];
    BattleUnit& fighter = *battle.SecondArmyUnits()[0];
    const auto shows = [&](const BattleUnit& unit, const std::string& shot) {
        Settle();
        ScreenshotOf(shot);
        EXPECT_EQ(panels.Mode(), UnitPanelMode);
        EXPECT_EQ(panels.Current(), &panels.UnitStats());
        EXPECT_EQ(panels.UnitStats().ShownUnit(), &unit);
        EXPECT_EQ(std::u16string(panels.UnitStats().Text(0)->GetText()),
                  std::u16string(GameTexts::Instance()->UnitName(static_cast<u8>(unit.UnitType()))));
        EXPECT_TRUE(Reddish(Frame(panels.UnitStats().Background(), 20, 200))) << "the unit panel drawn at rest";
    };
    // The shooter aims at the fighter: the estimations compare the two.
    if (Field().SelectedCell() != shooter.Cell())
        Click(*shooter.Cell());
    ASSERT_EQ(Field().SelectedCell(), shooter.Cell());
    HoverAndSettle(*fighter.Cell());
    ASSERT_EQ(panels.Mode(), EstimationPanelMode);

    // The banner button moves the selection to the other unit; the pointer, on the button, is over
    // no cell: the panels show the unit now selected, not the old pair.
    const MenuSprites::Rect r = MenuSprites::QuadRect(Panels().RightBanner().Button());
    const f32 x = r.x + r.w / 2.0f;
    const f32 y = r.y + r.h / 2.0f;
    ASSERT_EQ(Field().CellAtPoint(x, y), nullptr);
    RealClick(x, y);
    ASSERT_EQ(Field().SelectedCell(), second.Cell());
    shows(second, "battle_panels_selection_moved.png");

    // The turn passes with the pointer still off the field: the next side's selected unit.
    Enter();
    Enter();
    PlayOutOrders();
    ASSERT_EQ(battle.SideToMove(), 0);
    ASSERT_NE(Field().SelectedCell(), nullptr);
    ASSERT_EQ(Field().SelectedCell()->unit->Side(), 0);
    shows(*Field().SelectedCell()->unit, "battle_panels_next_turn.png");
}

class BattleInfoPanelsShortScreenTest : public BattleInfoPanelsScreenTest {
protected:
    BattleInfoPanelsShortScreenTest() { screenHeight = 600; }
};

TEST_F(BattleInfoPanelsShortScreenTest, TheBannerButtonsStayOnAShortScreenAndCycleTheUnits)
{
    BattleScreen& battle = StartBattle();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    Settle();
    ScreenshotOf("battle_panels_600.png");
    CycleWithTheBanners();
}

} // namespace
