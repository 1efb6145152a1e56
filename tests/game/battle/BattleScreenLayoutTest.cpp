// The battle screen as a new player meets it, at 1024 x 768 and at 1024 x 600: nothing covers the
// buttons of the bottom-right corner, the banner naming the side to move sits on its dark plate,
// the reach of the selected unit shows over every ground, the selection is drawn in the side's own
// colour, the target marks stay on their targets' cells, the estimate names its rows, and the
// result plate holds the line naming the winner. Screenshots of each are kept in test-artifacts.
#include "battle/BattleEstimations.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleTerrainInfo.h"
#include "battle/BattleUnitStats.h"
#include "campaign/Player.h"
#include "game/battle/BattleScreenFixture.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/String2D.h"
#include "ui/MenuSprites.h"
#include "../ui/LayoutRects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Rect = MenuSprites::Rect;

bool Intersect(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const Rect& inner, const Rect& outer, f32 slack = 0.0f)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// The part of a sprite's quad that shows anything, as the last drawing trimmed it.
Rect ShownPart(const Sprite* sprite)
{
    const Rect quad = MenuSprites::QuadRect(sprite);
    const auto part = sprite->Shape()->GetDrawnPart();
    return {quad.x + quad.w * part.left, quad.y + quad.h * part.top, quad.w * (part.right - part.left),
            quad.h * (part.bottom - part.top)};
}

// Where a text centred both ways in its box shows its lines.
Rect Written(const Ostrel::Graphics2D::String2D& text)
{
    const Ostrel::Vector2 scale = text.GetScale();
    const f32 w = text.TextWidth() * scale.x;
    const f32 h = text.TextHeight() * scale.y;
    return {text.GetPosition().x + (text.BoxWidth() * scale.x - w) / 2.0f,
            text.GetPosition().y + (text.BoxHeight() * scale.y - h) / 2.0f, w, h};
}

int Distance(Ostrel::Colour a, Ostrel::Colour b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class BattleScreenLayoutTest : public BattleScreenFixture, public ::testing::WithParamInterface<i32> {
protected:
    BattleScreenLayoutTest() { screenHeight = GetParam(); }

    std::string Shot(const std::string& name) const { return name + "_" + std::to_string(screenHeight) + ".png"; }
    void ScreenshotOf(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(Shot(name), 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    void Settle()
    {
        for (int frame = 0; frame < 20; ++frame)
            RealFrame();
    }
    BattleInfoPanels& Panels() const { return *screen_->Panels(); }
    Ostrel::Colour PixelAt(f32 x, f32 y) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        return screen->FramePixel(px, py);
    }
    Rect View() const
    {
        const GLayerManager* layers = GLayerManager::Instance();
        return {layers->ViewLeft(), layers->ViewTopEdge(), layers->ViewWidth(), layers->ViewHeight()};
    }
    // The shown buttons of the bottom-right corner against the panels at rest, the side banners
    // and anything else given: no two of them overlap, and all lie on the screen.
    void ExpectNothingCoversTheButtons(const std::vector<std::pair<std::string, Rect>>& others)
    {
        std::vector<std::pair<std::string, Rect>> boxes = others;
        boxes.emplace_back("left banner", MenuSprites::QuadRect(Panels().LeftBanner().Plate()));
        boxes.emplace_back("right banner", MenuSprites::QuadRect(Panels().RightBanner().Plate()));
        boxes.emplace_back("panel at rest", PanelAtRest());
        for (const BattleSlidingPanel* other : {static_cast<const BattleSlidingPanel*>(&Panels().UnitStats()),
                                                static_cast<const BattleSlidingPanel*>(&Panels().Estimations())})
            EXPECT_EQ(MenuSprites::QuadRect(other->Background()).h, PanelAtRest().h) << "the panels are alike";
        const BottomMenu& menu = *BottomMenu::Instance();
        for (BottomMenu::Slot slot : {BottomMenu::Upper, BottomMenu::Middle, BottomMenu::Corner}) {
            if (!menu.Button(slot)->IsEnabled())
                continue;
            boxes.emplace_back("button " + std::to_string(slot), MenuSprites::QuadRect(menu.Button(slot)->NormalSprite()));
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(Inside(boxes[a].second, View(), 1e-4f)) << boxes[a].first << " on screen";
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(Intersect(boxes[a].second, boxes[b].second)) << boxes[a].first << " and " << boxes[b].first;
        }
    }
    // Whichever panel is current, it rests at the same anchor as the terrain panel.
    Rect PanelAtRest() const
    {
        const BattleTerrainInfo& terrain = Panels().TerrainInfo();
        Rect panel = MenuSprites::QuadRect(terrain.Background());
        panel.x = terrain.AnchorX();
        return panel;
    }
    // The reachable cells with nothing on them, and what each looks like at its middle and by its
    // left edge.
    std::map<const BattleCell*, std::pair<Ostrel::Colour, Ostrel::Colour>> Looks(bool reachableOnly) const
    {
        std::map<const BattleCell*, std::pair<Ostrel::Colour, Ostrel::Colour>> looks;
        const Rect panel = PanelAtRest();
        Field().ForEachCell([&](const BattleCell& cell) {
            if (cell.unit || (reachableOnly && (!cell.Reachable() || cell.Highlighted())))
                return;
            const Ostrel::Vector2 middle{cell.X() + PixelsX(40.0f), cell.Y() + PixelsY(66.0f)};
            const Ostrel::Vector2 edge{cell.X() + PixelsX(7.0f), cell.Y() + PixelsY(53.0f)};
            // Under the translucent panel a cell shows little of anything.
            if (Inside({edge.x, edge.y, 0.0f, 0.0f}, panel) || Inside({middle.x, middle.y, 0.0f, 0.0f}, panel))
                return;
            looks[&cell] = {PixelAt(middle.x, middle.y), PixelAt(edge.x, edge.y)};
        });
        return looks;
    }
};

TEST_P(BattleScreenLayoutTest, DeploymentAndTurnsLeaveTheButtonsFreeAndReadWell)
{
    // A single battle, with its Exit button beside Deployment done; without battle hints nothing is
    // selected until the player clicks.
    GameModeSettings::Instance()->SetGameType(2);
    GameModeSettings::Instance()->SetBattleHints(false);
    MakeHuman(0);
    MakeHuman(1);
    // Side 1 (nation 0) has a shooter that reaches every cell, side 0 fights hand to hand.
    ArmiesManager::Instance()->UnitTypeRecordOf(23) = {UnitTypeClass(23), 3, 12, 12, 1, 6, 30, 3};
    BattleScreen& battle = PushHotSeatBattle({23, 3}, {1, 7});
    Settle();
    ASSERT_TRUE(BottomMenu::Instance()->Button(BottomMenu::Middle)->IsEnabled()) << "exit";
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Deployment);
    ASSERT_TRUE(BottomMenu::Instance()->Button(BottomMenu::Upper)->IsEnabled()) << "deployment done";
    ScreenshotOf("battle_layout_deployment");
    ExpectNothingCoversTheButtons({});
    // The pointer's label over any unit hides no other unit.
    const auto box = [this](const BattleCell& cell) {
        const GInputManager::Area a = Field().CellArea(cell);
        return Rect{a.x, a.y, a.width, a.height};
    };
    std::vector<const BattleCell*> manned;
    Field().ForEachCell([&](const BattleCell& cell) {
        if (cell.LivingUnit())
            manned.push_back(&cell);
    });
    for (const BattleCell* over : manned) {
        i32 lx = 0;
        i32 ly = 0;
        Pixel(PointOf(*over), lx, ly);
        Injector().MouseMove(lx, ly);
        RealFrame();
        const GInputManager::Area named = GInputManager::Instance()->CursorLabelPlate();
        EXPECT_GT(named.width, 0.0f);
        for (const BattleCell* other : manned) {
            EXPECT_FALSE(Intersect({named.x, named.y, named.width, named.height}, box(*other)))
                << "the label of " << +over->Column() << "," << +over->Row() << " over the unit on "
                << +other->Column() << "," << +other->Row();
        }
    }

    // The banner naming the side to move, on its plate in the middle of the field.
    DeployBoth();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    const BattleTurnBanner& banner = *battle.Banner();
    ASSERT_TRUE(banner.IsShown());
    ScreenshotOf("battle_layout_turn");
    ASSERT_NE(banner.Plate(), nullptr);
    const Rect plate = MenuSprites::QuadRect(banner.Plate());
    EXPECT_TRUE(Inside(Written(*banner.Text().Text()), plate)) << "the text lies on its plate";
    const Ostrel::Colour behind = PixelAt(plate.x + Px(12), plate.y + plate.h / 2.0f);
    EXPECT_LT(behind.r + behind.g + behind.b, 250) << "a dark plate behind the white text";
    ExpectNothingCoversTheButtons({{"turn banner", plate}});
    // Half faded, the text still stands on the plate's full dark, over its dark shadow.
    while (banner.IsShown() && banner.Text().Text()->GetColour().a > 110)
        RealFrame();
    ASSERT_TRUE(banner.IsShown());
    const u8 alpha = banner.Text().Text()->GetColour().a;
    EXPECT_GT(alpha, 85);
    EXPECT_EQ(banner.Shadow()->GetColour().a, alpha);
    const Ostrel::Colour fading = PixelAt(plate.x + Px(12), plate.y + plate.h / 2.0f);
    EXPECT_LT(fading.r + fading.g + fading.b, 250) << "the plate keeps its full dark while the text fades";

    // The shooter selected: its reach shows on every reachable cell, whatever its ground.
    BattleUnit& shooter = **std::find_if(battle.FirstArmyUnits().begin(), battle.FirstArmyUnits().end(),
                                         [](const BattleUnit* unit) { return unit->UnitType() == 23; });
    Settle();
    ASSERT_EQ(Field().SelectedCell(), nullptr);
    const auto before = Looks(false);
    Click(*shooter.Cell());
    ASSERT_EQ(Field().SelectedCell(), shooter.Cell());
    Settle();
    ScreenshotOf("battle_layout_selection");
    const auto after = Looks(true);
    ASSERT_GE(after.size(), 3u) << "a unit of 3 moves reaches a few cells";
    for (const auto& [cell, look] : after) {
        const int change = std::max(Distance(look.first, before.at(cell).first), Distance(look.second, before.at(cell).second));
        EXPECT_GE(change, 45) << "reach on cell " << +cell->Column() << "," << +cell->Row() << " of terrain " << cell->Terrain();
    }
    // The selection marker in the colour of the side that moves (player 0's blue), round the unit.
    const Ostrel::Colour own{PlayerColour(0).r, PlayerColour(0).g, PlayerColour(0).b, 255};
    const BattleCell& selected = *shooter.Cell();
    const int nearest = std::min(Distance(PixelAt(selected.X() + PixelsX(5.0f), selected.Y() + PixelsY(53.0f)), own),
                                 Distance(PixelAt(selected.X() + PixelsX(75.0f), selected.Y() + PixelsY(53.0f)), own));
    EXPECT_LT(nearest, 60) << "the selection rim in the own colour, not the enemy's";

    // The target marks bob on their targets' own cells, never over the row above.
    for (int frame = 0; frame < 8; ++frame) {
        RealFrame();
        for (const BattleUnit* enemy : battle.SecondArmyUnits()) {
            ASSERT_TRUE(enemy->RangedTarget());
            const Sprite* mark = battle.Graphics()->TargetMarks(*enemy).first;
            ASSERT_NE(mark, nullptr);
            const BattleCell& cell = *enemy->Cell();
            const Rect hitBox{cell.X(), cell.Y() + PixelsY(80.0f / 3.0f), PixelsX(80.0f), PixelsY(80.0f)};
            EXPECT_TRUE(Inside(ShownPart(mark), hitBox, PixelsY(2.0f))) << "frame " << frame;
        }
    }

    // The estimate against a target names each of its rows between the two columns.
    const BattleUnit& target = *battle.SecondArmyUnits()[0];
    i32 px = 0;
    i32 py = 0;
    Pixel(PointOf(*target.Cell()), px, py);
    Injector().MouseMove(px, py);
    Settle();
    ASSERT_EQ(Panels().Current(), &Panels().Estimations());
    ScreenshotOf("battle_layout_estimate");
    // The pointer's label names the target on a plate beside its cell, whole on screen; so do the
    // panels' tooltips beside their fields.
    const GLayerManager* layers = GLayerManager::Instance();
    const Rect screenRect{layers->ViewLeft(), layers->ViewTopEdge(), layers->ViewRight() - layers->ViewLeft(),
                          layers->ViewBottomEdge() - layers->ViewTopEdge()};
    const GInputManager::Area label = GInputManager::Instance()->CursorLabelPlate();
    const Rect labelPlate{label.x, label.y, label.width, label.height};
    const BattleCell& aimed = *target.Cell();
    const Rect aimedBox{aimed.X(), aimed.Y() + PixelsY(80.0f / 3.0f), PixelsX(80.0f), PixelsY(80.0f)};
    EXPECT_GT(label.width, 0.0f);
    EXPECT_TRUE(Inside(labelPlate, screenRect, Px(1)));
    EXPECT_FALSE(Intersect(labelPlate, aimedBox)) << "the label lies on the cell it names";
    ASSERT_NE(Panels().TooltipAreas(), nullptr);
    EXPECT_EQ(layouttest::TooltipFaults(*Panels().TooltipAreas(),
                                        [this](f32 x, f32 y) {
                                            i32 tx = 0;
                                            i32 ty = 0;
                                            Pixel({x, y}, tx, ty);
                                            Injector().MouseMove(tx, ty);
                                            Settle();
                                        }),
              std::vector<std::string>{});
    Pixel(PointOf(*target.Cell()), px, py);
    Injector().MouseMove(px, py);
    Settle();
    const BattleEstimations& estimate = Panels().Estimations();
    const Rect panel = MenuSprites::QuadRect(estimate.Background());
    EXPECT_FLOAT_EQ(panel.x, estimate.AnchorX());
    for (u32 row = 0; row < BattleEstimations::Rows; ++row) {
        int labelled = 0;
        for (i32 x = 110; x < 230; x += 2)
            for (i32 y = 128 + 53 * static_cast<i32>(row); y < 168 + 53 * static_cast<i32>(row); y += 2) {
                const Ostrel::Colour c = PixelAt(panel.x + Px(x), panel.y + Py(y));
                labelled += c.r > 150 && c.g > 130 && c.b < c.g && c.r > c.b + 40 ? 1 : 0;
            }
        EXPECT_GT(labelled, 10) << "the label of row " << row;
    }
    ExpectNothingCoversTheButtons({});
}

TEST_P(BattleScreenLayoutTest, TheResultPlateHoldsTheWinnersName)
{
    MakeHuman(1);
    BattleScreen& battle = PushBattle(0, {3, 3}, {1, 1});
    RealFrame();
    Enter();
    Enter();
    PlayOutOrders();
    ASSERT_EQ(battle.SideToMove(), 1) << "the player's turn";
    ClickButton(BottomMenu::Middle);
    Settle();
    ASSERT_TRUE(Field().BattleOver());
    ScreenshotOf("battle_layout_result");
    const Rect picture = MenuSprites::QuadRect(battle.Graphics()->ResultPicture());
    ASSERT_NE(battle.ResultPlate(), nullptr);
    const Rect plate = MenuSprites::QuadRect(battle.ResultPlate());
    EXPECT_TRUE(Inside(picture, View()));
    EXPECT_TRUE(Inside(plate, View()));
    EXPECT_FALSE(Intersect(picture, plate));
    // The plate stands off the field.
    Field().ForEachCell([&](const BattleCell& cell) {
        const GInputManager::Area a = Field().CellArea(cell);
        EXPECT_FALSE(Intersect(plate, {a.x, a.y, a.width, a.height})) << +cell.Column() << "," << +cell.Row();
    });
    // The unit panel shows no fallen unit, and a survivor with its strength after the battle.
    const BattleUnit* shown = Panels().UnitStats().ShownUnit();
    EXPECT_TRUE(!shown || shown->IsAlive());
    ASSERT_TRUE(battle.ResultCaption());
    EXPECT_TRUE(Inside(Written(*battle.ResultCaption()), plate)) << "the lines lie on the plate";
    const BottomMenu& menu = *BottomMenu::Instance();
    EXPECT_FALSE(menu.IsVisible()) << "no button is left to cover";
}

INSTANTIATE_TEST_SUITE_P(BothHeights, BattleScreenLayoutTest, ::testing::Values(768, 600),
                         [](const ::testing::TestParamInfo<i32>& info) { return "Height" + std::to_string(info.param); });

} // namespace
