/*
 * Checks the parts of an exchange of blows first and then whole exchanges. Attack, defence and
 * terrain give a number of dice, side and difficulty give the chance per die, and the hits counted
 * become damage, which may provoke an answer from the target. Where the chance is 100 the damage
 * equals the dice, up to the victim's strength, so the results can be worked out by hand. An
 * exchange leaves its traces in the two units, in the battleground's flag for a death and in
 * global ranking counters, and the cases build new boards so that those start afresh.
 */
#include "battle/BattleCombat.h"
#include "battle/BattleGround.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

namespace {

using battletest::BattleBoard;
using battletest::MakeUnit;
using battletest::UnitValues;

constexpr u8 Sure = 100; // every die hits

// The count is attack less defence plus 3, after terrain has changed either value, and is then
// held between 1 and 15. Even a hopeless attack therefore throws one die, which many tests here
// use to cause exactly one point of loss.
TEST(BattleCombatTest, DiceAreClampedToOneToFifteen)
{
    struct Case {
        u32 attackerClass;
        u8 attack, defence;
        i32 attackerTerrain, defenderTerrain;
        u8 dice;
    };
    const Case cases[] = {
        {0, 2, 6, 7, 7, 1},    // 2 - 6 + 3 below one
        {1, 14, 0, 0, 0, 15},  // 14 + 1 + 3 = 18
        {1, 5, 2, 0, 0, 7},    // 5 + 1 - 2 + 3
        {0, 5, 2, 1, 0, 5},    // terrain 1 costs class 0 one point of attack
        {0, 5, 2, 7, 9, 5},    // the foot defender gains +1 defence on terrain 9
        {0, 5, 0, 666, 667, 8}, // codes without effects
    };
    for (const Case& c : cases) {
        // The value against mounted units is 0 and the defender's class is 0, so picking the wrong
        // attack value would lower the dice and show up.
        EXPECT_EQ(MeleeDice(c.attackerClass, c.attack, 0, 0, c.defence, c.attackerTerrain, c.defenderTerrain), c.dice)
            << "melee " << +c.attack << " against " << +c.defence;
    }
    // 0 - 9 + 3 = -6 is raised to one die; 20 + 3 = 23 in the last check is cut to fifteen.
    EXPECT_EQ(RangedDice(0, 0, 0, 9, 7, 7), 1);
    EXPECT_EQ(RangedDice(0, 4, 0, 1, 3, 7), 7) << "4 + 1 on terrain 3 - 1 + 3";
    EXPECT_EQ(RangedDice(2, 20, 0, 0, 7, 7), 15);
}

TEST(BattleCombatTest, MountedDefendersFaceTheMountedValueEveryOtherClassTheFootValue)
{
    // The two attack values lie far enough apart to tell which was used: 7 dice for foot and 12
    // for mounted. Class 100 stands for a number outside the usual classes and has to be treated
    // like foot.
    for (u32 defenderClass : {0u, 1u, 2u, 3u, 4u, 100u}) {
        const u8 expected = IsMountedClass(defenderClass) ? 9 + 3 : 4 + 3;
        EXPECT_EQ(MeleeDice(0, 4, 9, defenderClass, 0, 7, 7), expected) << "class " << defenderClass;
    }
}

// The base is 60, and the computer gains 7 for each step of difficulty tried: 67 at 1 and 74 at 2.
// A chance other than 0 in the last argument replaces the whole calculation for either side. A
// target on no battleground leaves even the computer's unit with the base.
TEST(BattleCombatTest, HitChanceComesFromTheAttackerAndTheDifficulty)
{
    BattleBoard board; // computer side 1
    GameModeSettings::Instance()->SetDifficulty(2);
    BattleUnit& human = board.Put(0, 0, {.side = 0});
    BattleUnit& computer = board.Put(0, 2, {.side = 1});
    const auto looseTarget = MakeUnit({.side = 0});
    EXPECT_EQ(ExchangeHitChance(human, computer, 0), 60);
    EXPECT_EQ(ExchangeHitChance(computer, human, 0), 74);
    EXPECT_EQ(ExchangeHitChance(computer, human, 88), 88);
    EXPECT_EQ(ExchangeHitChance(human, computer, 88), 88);
    EXPECT_EQ(ExchangeHitChance(computer, *looseTarget, 0), 60) << "a target on no battleground";
    GameModeSettings::Instance()->SetDifficulty(1);
    EXPECT_EQ(ExchangeHitChance(computer, human, 0), 67);
    // Three dice at 67 percent make 201 / 100, which integer division cuts to 2 expected hits.
    EXPECT_EQ(ExpectedMeleeHits(computer, human), 3 * 67 / 100);
}

// Dice counts of zero and below throw nothing. Otherwise there is one draw per die whether it hits
// or not, so two throws of fifteen move the generator exactly as far as thirty plain draws.
// Skipping or adding a draw would shift the results that follow from the same seed.
TEST(BattleCombatTest, CountHitsThrowsOneDrawPerDie)
{
    GameRandom::Seed(3);
    EXPECT_EQ(CountHits(0, Sure), 0);
    EXPECT_EQ(CountHits(-4, Sure), 0);
    const GameRandom::State before = GameRandom::GetState();
    EXPECT_EQ(CountHits(15, Sure), 15);
    EXPECT_EQ(CountHits(15, 0), 0);
    // Going back to the saved state lets the plain draws and the two throws start from the same
    // point, which is what makes their end states comparable.
    GameRandom::SetState(before);
    for (i32 i = 0; i < 30; ++i)
        GameRandom::Next();
    const GameRandom::State afterThirty = GameRandom::GetState();
    GameRandom::SetState(before);
    CountHits(15, 50);
    CountHits(15, 50);
    EXPECT_EQ(GameRandom::GetState(), afterThirty);
}

TEST(BattleCombatTest, OnlyASurvivingMeleeTargetStrikesBack)
{
    BattleBoard board;
    // The target survives (one die against defence 15) and answers with fifteen sure hits.
    BattleUnit& attacker = board.Put(0, 0, {.side = 0, .strength = 10});
    BattleUnit& target = board.Put(0, 1, {.side = 1, .meleeVsFoot = 20, .defence = 15, .strength = 5});
    // One die takes the target from 5 to 4. It is still alive and answers with 20 + 3 = 23, cut to
    // fifteen dice, more than the attacker's strength of 10.
    target.ReceiveMeleeAttack(attacker, 7, 7, 1, Sure, 0);
    EXPECT_EQ(target.Strength(), 4);
    EXPECT_EQ(attacker.Strength(), 0);
    EXPECT_EQ(target.Kills(), 1);
    EXPECT_EQ(attacker.Kills(), 0);

    // A target that falls never answers.
    BattleUnit& strong = board.Put(2, 0, {.side = 0, .meleeVsFoot = 20, .strength = 3});
    BattleUnit& weak = board.Put(2, 1, {.side = 1, .meleeVsFoot = 20, .strength = 4});
    // Fifteen hits fell the target of strength 4. Its own attack value of 20 would have wiped out
    // the attacker, so the untouched strength of 3 proves that no answer came.
    weak.ReceiveMeleeAttack(strong, 7, 7, 1, Sure, 0);
    EXPECT_EQ(weak.Strength(), 0);
    EXPECT_EQ(strong.Strength(), 3);
    EXPECT_EQ(strong.Kills(), 1);
}

// The shot crosses a distance of 3. A target with range 2 cannot reach back, and one with range 3
// can unless an enemy stands on the neighbouring cell. Only a target that does fire back spends
// ammunition, so its count tells the same as the returned value.
TEST(BattleCombatTest, ShotsSpendAmmunitionAndReturnFireNeedsTheRange)
{
    struct Case {
        u8 targetRange;
        bool engaged;
        bool returns;
    };
    for (const Case& c : {Case{2, false, false}, Case{3, false, true}, Case{3, true, false}}) {
        BattleBoard board;
        BattleUnit& shooter = board.Put(0, 0, {.side = 0, .ranged = 1, .range = 3, .ammunition = 4, .strength = 10});
        BattleUnit& target =
            board.Put(0, 3, {.side = 1, .defence = 9, .ranged = 1, .range = c.targetRange, .ammunition = 2});
        if (c.engaged)
            board.Put(1, 3, {.side = 0});
        board.Cell(0, 3).SetTerrain(7);
        const bool returned = target.ReceiveRangedAttack(shooter, 3, 7, 7, 1, Sure, 0);
        EXPECT_EQ(returned, c.returns) << "range " << +c.targetRange << (c.engaged ? " engaged" : "");
        EXPECT_EQ(shooter.Ammunition(), 3);
        EXPECT_EQ(target.Strength(), 9) << "one die against defence 9";
        EXPECT_EQ(target.Ammunition(), c.returns ? 1 : 2);
        EXPECT_EQ(shooter.Strength(), c.returns ? 10 - 4 : 10) << "4 dice of return fire";
    }
}

// 12 + 3 = 15 dice against a strength of 6. The target has range and ammunition for an answer, so
// only its death explains the missing return fire. The two shots differ in the argument before the
// chance: with 0 a death raises the battleground's flag, with 1 it does not.
TEST(BattleCombatTest, AShotThatKillsCountsAKillAndRaisesTheVictoryCheck)
{
    BattleBoard board;
    BattleUnit& shooter = board.Put(0, 0, {.side = 0, .ranged = 12, .range = 3, .ammunition = 1});
    BattleUnit& target = board.Put(0, 2, {.side = 1, .ranged = 9, .range = 3, .ammunition = 2, .strength = 6});
    EXPECT_FALSE(target.ReceiveRangedAttack(shooter, 2, 7, 7, 0, Sure, 0));
    EXPECT_EQ(shooter.Kills(), 1);
    EXPECT_EQ(shooter.Ammunition(), 0);
    EXPECT_TRUE(board.ground.UnitDied());

    BattleBoard quiet;
    BattleUnit& a = quiet.Put(0, 0, {.side = 0, .ranged = 12, .range = 3, .ammunition = 1});
    BattleUnit& b = quiet.Put(0, 2, {.side = 1, .strength = 6});
    b.ReceiveRangedAttack(a, 2, 7, 7, 1, Sure, 0);
    EXPECT_FALSE(quiet.ground.UnitDied()) << "quiet exchanges ask for no check";
}

// Counters 2..5 after one exchange.
std::array<u32, 4> Counters()
{
    // Counter n stands at index n - 2, in the column order of the cases below.
    const GRankingManager* ranking = GRankingManager::Instance();
    return {ranking->Counter(2), ranking->Counter(3), ranking->Counter(4), ranking->Counter(5)};
}

TEST(BattleCombatTest, ExchangesCountForTheRankingsSeenFromTheHuman)
{
    struct Case {
        const char* name;
        u8 attackerSide, targetSide;
        bool multiplayer;
        std::array<u32, 4> counters; // computer units destroyed, human units destroyed, taken, lost
    };
    // The attacker takes 2 points and kills its target of strength 2 with sure dice; the
    // target never answers.
    const Case cases[] = {
        {"human attacks", 0, 1, false, {1, 0, 2, 0}},
        {"computer attacks", 1, 0, false, {0, 1, 0, 2}},
        {"multiplayer", 0, 1, true, {0, 0, 0, 0}},
    };
    // The attacker throws 10 + 3 = 13 sure dice, yet the counters record 2: they count the
    // strength really lost, not the hits. The multiplayer case shows the same fight leaving the
    // counters untouched.
    for (const Case& c : cases) {
        BattleBoard board;
        if (c.multiplayer)
            GameModeSettings::Instance()->SetMultiplayer();
        BattleUnit& attacker = board.Put(0, 0, {.side = c.attackerSide, .meleeVsFoot = 10});
        BattleUnit& target = board.Put(0, 1, {.side = c.targetSide, .strength = 2});
        target.ReceiveMeleeAttack(attacker, 7, 7, 1, Sure, 0);
        EXPECT_EQ(Counters(), c.counters) << c.name;
    }
    {
        // Counter-strike: the human attacker loses 3 points and dies; the computer target
        // loses 1.
        BattleBoard board;
        BattleUnit& attacker = board.Put(0, 0, {.side = 0, .strength = 3});
        BattleUnit& target = board.Put(0, 1, {.side = 1, .meleeVsFoot = 20, .defence = 15});
        target.ReceiveMeleeAttack(attacker, 7, 7, 1, Sure, 0);
        // The attacker's single die takes 1. The answer of fifteen hits is counted as 3, all the
        // strength the attacker had, and its death counts as a human unit destroyed.
        EXPECT_EQ(Counters(), (std::array<u32, 4>{0, 1, 1, 3}));
    }
    {
        // Return fire from a human target: the shot costs the human 1, the answer the computer 4.
        BattleBoard board;
        BattleUnit& shooter = board.Put(0, 0, {.side = 1, .ranged = 1, .ammunition = 1});
        BattleUnit& target = board.Put(0, 3, {.side = 0, .defence = 9, .ranged = 1, .range = 3, .ammunition = 1});
        target.ReceiveRangedAttack(shooter, 3, 7, 7, 1, Sure, 0);
        // The shot has 1 - 9 + 3 = -5, hence one die, and the answer 1 + 3 = 4. Neither loss is
        // deadly, so both counters of destroyed units stay at 0.
        EXPECT_EQ(Counters(), (std::array<u32, 4>{0, 0, 4, 1}));
    }
}

// The unit stands on no battleground, so damage works without one. After 5 - 2 = 3, nine points of
// damage meet only three of strength and leave 0 rather than a negative value.
TEST(BattleCombatTest, DamageIsCappedAtTheStrength)
{
    auto unit = MakeUnit({.strength = 5});
    unit->ApplyDamage(2, 0, 1, 0);
    EXPECT_EQ(unit->Strength(), 3);
    unit->ApplyDamage(9, 1, 1, 0);
    EXPECT_EQ(unit->Strength(), 0);
}

} // namespace
