/*
 * Checks what a battle unit answers about terrain, range, damage, turn flags and copying, and how
 * its sprite, label and colour follow its state. Rules that need no surroundings are tried on
 * loose units from MakeUnit. Where neighbours, the computer side, the selection or the pointer's
 * cell matter, the unit is put on a BattleBoard, whose ground then owns it. The label and layer
 * checks also need the shared layer manager filled before the board is made, and emptied
 * afterwards.
 */
#include "battle/BattleSprites.h"
#include "battle/BattleUnit.h"
#include "game/battle/BattleTestSupport.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/TutorialHints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using battletest::BattleBoard;
using battletest::MakeUnit;

TEST(BattleUnitTest, TerrainEffectsTableAnswersEveryCombination)
{
    struct Case {
        u32 unitClass;
        i32 terrain;
        TerrainEffects effects;
    };
    // Empty braces stand for default effects. They are expected for terrains without an effect on
    // the class, for terrain codes outside the table such as -1 and 666, and for the unknown class
    // 100 even on terrain 1, which does affect class 0.
    const Case cases[] = {
        {0, 1, {2, -1, -1, 0, 0, 0}},  {1, 1, {1, 1, 1, 0, 0, 0}},   {3, 2, {2, -1, -1, 0, -1, 0}},
        {2, 10, {2, -1, -1, -1, 1, 1}}, {4, 2, {1, 1, 1, 1, -1, 0}},  {1, 8, {2, 1, 1, 1, 0, 0}},
        {0, 7, {}},                     {0, 5, {}},                   {4, 12, {}},
        {1, -1, {}},                    {2, 666, {}},                 {100, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTerrainEffects(c.unitClass, c.terrain), c.effects) << c.unitClass << " on " << c.terrain;
}

TEST(BattleUnitTest, MoveCostRefusesRiversAndSwampsEvenToUnitsIgnoringTerrain)
{
    for (u32 unitClass : {0u, 1u, 2u, 3u, 4u, 100u}) {
        for (u8 ignores : {0, 1}) {
            const auto unit = MakeUnit({.unitClass = unitClass, .ignoresTerrain = ignores});
            // A cost of -1 means the unit cannot enter. The refusal comes before the ignore flag:
            // such a unit pays 1 on terrain 1 but still gets -1 on 5 and 6.
            EXPECT_EQ(unit->MoveCost(5), -1);
            EXPECT_EQ(unit->MoveCost(6), -1);
            EXPECT_EQ(unit->MoveCost(7), 1);
            EXPECT_EQ(unit->MoveCost(1), ignores ? 1 : GetTerrainEffects(unitClass, 1).moveCost);
        }
    }
}

TEST(BattleUnitTest, RangeFollowsTerrainAndVanishesNextToAnEnemy)
{
    BattleBoard board;
    BattleUnit& archer = board.Put(2, 3, {.side = 0, .unitClass = 2, .range = 3, .ammunition = 2});
    // Terrain shifts the range of 3 by one either way: 2 on terrain 9 and 4 on terrain 10.
    EXPECT_EQ(archer.EffectiveRange(9), 2);
    EXPECT_EQ(archer.EffectiveRange(10), 4);
    board.Cell(2, 3).SetTerrain(9);
    EXPECT_EQ(archer.EffectiveRange(BattleTerrain::Unassigned), 2) << "its own cell's terrain";
    EXPECT_EQ(archer.RangedReach(), 2);
    archer.SetActed();
    // Having acted takes away the reach for this turn but not the effective range, which is still
    // 4 on terrain 10 below.
    EXPECT_EQ(archer.RangedReach(), 0);

    BattleUnit& friendNearby = board.Put(2, 4, {.side = 0});
    (void)friendNearby;
    // A neighbour of the same side does not count as engagement; the enemy put at column 1 next
    // does, and brings the range to 0 whatever the terrain.
    EXPECT_EQ(archer.EffectiveRange(10), 4);
    board.Put(1, 3, {.side = 1});
    for (i32 terrain : {0, 9, 10, 666})
        EXPECT_EQ(archer.EffectiveRange(terrain), 0) << "engaged on " << terrain;

    const auto shortBow = MakeUnit({.unitClass = 0, .range = 0, .ammunition = 1});
    EXPECT_EQ(shortBow->EffectiveRange(9), 0) << "a range below 0 is 0";
    const auto loose = MakeUnit({.unitClass = 0, .range = 2, .ammunition = 1});
    EXPECT_EQ(loose->EffectiveRange(BattleTerrain::Unassigned), 2) << "on no cell: neutral";
}

TEST(BattleUnitTest, TrialDamageAndTurnFlags)
{
    auto unit = MakeUnit({.move = 4, .strength = 5});
    // The fraction of the damage does not count: 2.9 takes 2 from 5 and leaves 3. The 5 that
    // follows exceeds what is left and stops at 0.
    unit->TakeDamage(2.9f);
    EXPECT_EQ(unit->Strength(), 3);
    unit->TakeDamage(5.0f);
    EXPECT_EQ(unit->Strength(), 0);

    EXPECT_EQ(unit->RemainingMoves(), 4);
    unit->SetActed();
    EXPECT_EQ(unit->RemainingMoves(), 0);
    // SetDone works on the acted flag in both directions: 0 gives the full 4 moves back, and 1
    // marks the unit as acted and leaves it none.
    unit->SetDone(0);
    EXPECT_EQ(unit->RemainingMoves(), 4);
    unit->SetDone(1);
    EXPECT_EQ(unit->Acted(), 1);
    EXPECT_EQ(unit->RemainingMoves(), 0);
    // The unit was made with no ammunition, so using some must stay at 0 instead of wrapping round
    // to a large count.
    unit->UseAmmunition();
    EXPECT_EQ(unit->Ammunition(), 0);

    // A unit built without values has no class and belongs to no cell, yet it must still answer:
    // terrain costs 1 and the range stays 0 even where terrain adds to it.
    BattleUnit trial;
    EXPECT_EQ(trial.UnitClass(), UnitTypes::NoClass);
    EXPECT_EQ(trial.MoveCost(8), 1);
    EXPECT_EQ(trial.EffectiveRange(10), 0);
}

TEST(BattleUnitTest, CopyTakesTheRulesValuesButNotKillsOrMarks)
{
    BattleBoard board;
    BattleUnit& original = board.Put(0, 0, {.side = 1, .unitClass = 3, .move = 5, .meleeVsFoot = 4, .defence = 2,
                                            .ranged = 3, .range = 2, .ammunition = 6, .strength = 7});
    // The kill is there to show that it is not copied.
    original.AddKill();
    original.SetSideIndex(3);
    BattleUnit trial;
    // The original has not acted, so the 1 expected after the copy proves that the trial unit
    // keeps its own flag.
    trial.SetActed();
    trial.CopyFrom(original);
    EXPECT_EQ(trial.UnitClass(), 3u);
    EXPECT_EQ(trial.Strength(), 7);
    EXPECT_EQ(trial.Ammunition(), 6);
    EXPECT_EQ(trial.Cell(), &board.Cell(0, 0));
    EXPECT_EQ(trial.GetBattleGround(), &board.ground);
    EXPECT_EQ(trial.SideIndex(), 3);
    EXPECT_EQ(trial.Kills(), 0);
    EXPECT_EQ(trial.Acted(), 1);
    EXPECT_EQ(trial.Source(), nullptr);
    // Copying a unit onto itself must leave its values as they are.
    trial.CopyFrom(trial);
    EXPECT_EQ(trial.Strength(), 7);
}

std::string LabelText(const BattleUnit& unit)
{
    const std::u16string text = unit.StrengthLabel()->GetText();
    // Narrows each UTF-16 unit to one char, which is enough for the digits of a strength label.
    return std::string(text.begin(), text.end());
}

TEST(BattleUnitTest, StrengthLabelFollowsDamageAndTheFallenLeaveTheirLayers)
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(10);
    BattleBoard board;
    BattleUnit& unit = board.Put(0, 0, {.side = 1, .strength = 8});
    unit.SetSprite(new Sprite(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.1f, 0.1f));
    EXPECT_EQ(LabelText(unit), "8");
    EXPECT_TRUE(layers->Layer(4)->Contains(unit.GetSprite()->Shape().Get())) << "side 1 pictures on layer 4";
    EXPECT_TRUE(layers->Layer(6)->Contains(unit.StrengthLabel().Get()));
    // The first hit takes 8 down to 5 and rewrites the label. The second takes exactly the
    // remaining 5, and at 0 the picture, label and badge all leave their layers.
    unit.ApplyDamage(3, 0, 1, 1);
    EXPECT_EQ(LabelText(unit), "5");
    unit.ApplyDamage(5, 0, 1, 1);
    EXPECT_FALSE(layers->Layer(4)->Contains(unit.GetSprite()->Shape().Get()));
    EXPECT_FALSE(layers->Layer(6)->Contains(unit.StrengthLabel().Get()));
    EXPECT_FALSE(layers->Layer(6)->Contains(unit.Badge()->Shape().Get()));
    layers->RemoveAllLayers();
}

TEST(BattleUnitTest, FinishedPlayerUnitsTurnGreyComputerUnitsStayWhite)
{
    BattleBoard board; // computer side 1
    BattleUnit& mine = board.Put(0, 0, {.side = 0});
    BattleUnit& theirs = board.Put(0, 7, {.side = 1});
    for (BattleUnit* unit : {&mine, &theirs})
        unit->SetSprite(new Sprite(0.0f, 0.0f, 0.1f, 0.1f));
    // Both units are finished alike, so the difference in colour comes only from their sides;
    // taking the mark back makes the player's unit white again.
    mine.SetDone(1);
    theirs.SetDone(1);
    EXPECT_EQ(SpriteColour(mine.GetSprite()), BattleColours::Grey);
    EXPECT_EQ(SpriteColour(theirs.GetSprite()), BattleColours::White);
    mine.SetDone(0);
    EXPECT_EQ(SpriteColour(mine.GetSprite()), BattleColours::White);
}

} // namespace

namespace {

TEST(BattleUnitTest, TheSelectedUnitPulsesRedAndAFlashingTargetOnlyUnderThePointer)
{
    // The hints are a singleton shared with other tests. They are switched off for this one and
    // deleted at the end so that the setting does not carry over.
    TutorialHints::Instance()->SetEnabled(0);
    BattleBoard board; // computer side 1
    BattleUnit& mine = board.Put(0, 0, {.side = 0});
    BattleUnit& target = board.Put(0, 1, {.side = 1});
    for (BattleUnit* unit : {&mine, &target})
        unit->SetSprite(new Sprite(0.0f, 0.0f, 0.1f, 0.1f));
    board.ground.SelectPair(&board.Cell(0, 0), nullptr);
    // The level starts at 1.0, turns at 1.0 and 0.2, and moves by the frame time in seconds.
    for (i32 v : {255, 255, 178, 102, 51, 127, 204}) {
        // Each call moves the level by 0.3. After two frames at full, 0.7 gives 178 and 0.4 gives
        // 102; the next step would reach 0.1 but is held at 0.2, giving 51. It then climbs through
        // 0.5 and 0.8, giving 127 and 204.
        mine.UpdateFlash(300.0f);
        const Ostrel::Colour colour = SpriteColour(mine.GetSprite());
        EXPECT_EQ(colour.r, 255);
        EXPECT_EQ(colour.g, colour.b);
        EXPECT_NEAR(colour.g, v, 1);
    }

    target.MarkMeleeTarget(1);
    EXPECT_EQ(target.Flashing(), 1);
    target.UpdateFlash(400.0f);
    EXPECT_EQ(SpriteColour(target.GetSprite()), BattleColours::White) << "not under the pointer";
    board.ground.SetCursorCell(0, 1);
    target.UpdateFlash(400.0f);
    target.UpdateFlash(400.0f);
    EXPECT_EQ(SpriteColour(target.GetSprite()), (Ostrel::Colour{255, 255, 255, 255}));
    target.UpdateFlash(400.0f);
    // The update away from the pointer did not advance the pulse, so the target also shows two
    // full frames first and then 1.0 - 0.4 = 0.6, which is 153 of 255.
    EXPECT_NEAR(SpriteColour(target.GetSprite()).g, 153, 1);
    target.ResetMarks();
    EXPECT_EQ(target.Flashing(), 0);
    EXPECT_EQ(SpriteColour(target.GetSprite()), BattleColours::White);
    TutorialHints::DeleteInstance();
}

} // namespace
