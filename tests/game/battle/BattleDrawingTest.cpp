// The battlefield as the player sees it: frames drawn by the real renderer, probed pixel by pixel
// and kept as screenshots in test-artifacts.
#include "game/battle/BattlePlayFixture.h"
#include "game/shell/RecordingScreen.h"
#include "shell/FadingImage.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

using battletest::UnitPlacement;
using battletest::UnitValues;

constexpr UnitValues Sturdy{.move = 3, .meleeVsFoot = 1, .defence = 6, .strength = 10};
constexpr UnitValues Strong{.move = 3, .meleeVsFoot = 12, .defence = 6, .strength = 10};
constexpr UnitValues Weak{.move = 3, .strength = 1};
constexpr u32 Spearmen = 3;

UnitPlacement Placed(u8 column, u8 row, u8 side, UnitValues v)
{
    v.side = side;
    return {column, row, Spearmen, v};
}

class BattleDrawingTest : public BattlePlayFixture {
protected:
    // The frame's pixel at a unit picture's own pixel (x, y), counted from its top-left corner.
    Ostrel::Colour UnitPixel(const BattleUnit& unit, i32 x, i32 y) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(unit.PositionX(), unit.PositionY(), px, py);
        return screen->FramePixel(px + x, py + y);
    }
    Ostrel::Colour WorldPixel(f32 x, f32 y) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        return screen->FramePixel(px, py);
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, 768, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
};

bool NearlyBright(const Ostrel::Colour& c)
{
    return c.r > 170 && c.g > 170 && c.b > 170;
}

TEST_F(BattleDrawingTest, UnitsLabelsPathMarkersAndAFallenUnitOnScreen)
{
    // Both sides of one army atlas, so that the two pictures differ by the mirroring alone.
    auto& battle = Push({.firstNation = 0,
                         .secondNation = 0,
                         .terrain = {{4, 4, 2, 3}, {4, 5, 3, 54}, {3, 5, 4, 27}, {5, 5, 0, 34, 1, 0}},
                         .units = {Placed(1, 1, 1, Sturdy), Placed(5, 1, 1, Sturdy), Placed(1, 5, 0, Sturdy), Placed(3, 1, 1, Strong),
                                   Placed(3, 2, 0, Weak)}});
    const BattleUnit& plain = battle.Unit(1);
    const BattleUnit& mirrored = battle.Unit(2);
    RealFrame();
    Screenshot("battle_field.png");
    // The spear stands at the right of a side-1 picture and at the left of a side-0 picture.
    const Ostrel::Colour spear = UnitPixel(plain, 57, 40);
    EXPECT_TRUE(testsupport::NearColour(spear, {124, 84, 44, 255}, 20)) << +spear.r << "," << +spear.g << "," << +spear.b;
    EXPECT_TRUE(testsupport::NearColour(UnitPixel(mirrored, 22, 40), spear, 12));
    EXPECT_FALSE(testsupport::NearColour(UnitPixel(mirrored, 57, 40), spear, 12));
    // The strength number on its plate.
    u32 bright = 0;
    for (i32 y = 70; y < 108; ++y)
        for (i32 x = 36; x < 92; ++x)
            bright += NearlyBright(UnitPixel(plain, x, y)) ? 1 : 0;
    EXPECT_GE(bright, 4u) << "the white digits of the strength label";

    // A walk of two cells: the plain marker on the cell between shows until the picture gets there.
    ClickCell(1, 1);
    ClickCell(1, 3);
    RealFrame();
    Screenshot("battle_path.png");
    const BattleCell& between = Cell(1, 2);
    const Ostrel::Colour marker =
        WorldPixel(between.X() + DesignX(47.0f) / 2.0f, between.Y() + DesignY(60.0f) / 2.0f);
    EXPECT_TRUE(testsupport::NearColour(marker, {250, 222, 80, 255}, 30))
        << +marker.r << "," << +marker.g << "," << +marker.b;
    PlayOut();

    // A unit falls: its picture leaves the field.
    const BattleUnit& fallen = battle.Unit(4);
    const f32 fx = fallen.PositionX();
    const f32 fy = fallen.PositionY();
    const Ostrel::Colour tunic = WorldPixel(fx + PixelsX(40.0f), fy + PixelsY(60.0f));
    ClickCell(3, 1);
    ClickCell(3, 2);
    PlayOut();
    ASSERT_FALSE(fallen.IsAlive());
    RealFrame();
    Screenshot("battle_fallen.png");
    const Ostrel::Colour after = WorldPixel(fx + PixelsX(40.0f), fy + PixelsY(60.0f));
    EXPECT_FALSE(testsupport::NearColour(after, tunic, 20));
    EXPECT_GT(after.g, after.b) << "the grass of the tile beneath";
}

TEST_F(BattleDrawingTest, ATargetMarkHoversOverAnEnemyInRangeTheArrowFliesAndTheHitShows)
{
    UnitValues archer{.side = 1, .unitClass = 4, .move = 3, .meleeVsFoot = 1, .defence = 6, .ranged = 15, .range = 4,
                      .ammunition = 3, .strength = 10};
    auto& battle = Push({.terrain = {{3, 3, 1, 8}, {3, 4, 1, 9}, {2, 5, 2, 14}},
                         .units = {{2, 1, 23, archer}, Placed(2, 4, 0, Sturdy)}});
    const BattleUnit& target = battle.Unit(1);
    ASSERT_TRUE(target.RangedTarget());
    RealFrame();
    Screenshot("battle_target.png");
    const Sprite* mark = battle.Graphics().TargetMarks(target).first;
    ASSERT_NE(mark, nullptr);
    // Left of the middle, on the target's red ring, away from the arrow's shaft (the target stands
    // at the foot of its frame, centred 15 across and 108 down).
    const Ostrel::Colour bull = WorldPixel(mark->Shape()->GetPosition().x + PixelsX(6.5f),
                                           mark->Shape()->GetPosition().y + PixelsY(108.0f));
    EXPECT_TRUE(bull.r > 150 && bull.r > bull.g + 80 && bull.r > bull.b + 80) << +bull.r << "," << +bull.g << "," << +bull.b;

    ClickCell(2, 4);
    EXPECT_TRUE(Ground().Projectile().IsFlying());
    // The pointer and its label step aside, out of the pictures' way.
    Injector().MouseMove(1000, 740);
    for (int frame = 0; frame < 5; ++frame)
        RealFrame();
    Screenshot("battle_arrow.png");
    for (int frame = 0; frame < 40 && Ground().Projectile().IsFlying(); ++frame)
        RealFrame();
    ASSERT_LT(target.Strength(), 10) << "fifteen dice";
    Screenshot("battle_hit.png");
    ASSERT_TRUE(battle.Graphics().HitMark(0)->IsShown());
    const auto& hit = battle.Graphics().HitPicture(0)->Shape();
    const Ostrel::Colour spark = WorldPixel(hit->GetPosition().x + PixelsX(32.0f), hit->GetPosition().y + PixelsY(32.0f));
    EXPECT_GT(spark.r, 200) << "the hit mark's bright core, " << +spark.g << "," << +spark.b;
    EXPECT_TRUE(battle.Graphics().DamageLabel(0)->IsVisible());
}

TEST_F(BattleDrawingTest, TheResultPictureShowsAndAClickLeavesTheBattle)
{
    std::vector<std::string> log;
    GameStateManager::Instance()->Push(new RecordingScreen("campaign", log));
    auto& battle = Push({.units = {Placed(2, 2, 1, Strong), Placed(2, 3, 0, Weak)}});
    ClickCell(2, 2);
    ClickCell(2, 3);
    PlayOut();
    ASSERT_TRUE(battle.Ground().BattleOver());
    EXPECT_EQ(Count(SoundVictory), 1u);
    RealFrame();
    Screenshot("battle_victory.png");
    const Sprite* result = battle.Graphics().ResultPicture();
    ASSERT_NE(result, nullptr);
    const auto& shape = result->Shape();
    const Ostrel::Colour face = WorldPixel(shape->GetPosition().x + PixelsX(12.0f),
                                           shape->GetPosition().y + shape->Height() / 2.0f);
    EXPECT_TRUE(face.r > 110 && face.r > face.g && face.g > face.b) << +face.r << "," << +face.g << "," << +face.b;

    log.clear();
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_NE(dynamic_cast<battletest::BattleTestScreen*>(GameStateManager::Instance()->Top()), &battle);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "campaign.Activate");
    GameStateManager::DeleteInstance();
}

} // namespace
