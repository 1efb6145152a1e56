#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Seed t = 0, worked by hand:
//   s1 = 0 * 1776 + 15539 = 15539 = 0x00003CB3     -> lane 1: state 0x0000 = 0, carry 0x3CB3 = 15539
//   s2 = 15539 * 1776 + 15539 = 27612803 = 0x01A55683 -> lane 2: state 0x01A5 = 421, carry 0x5683 = 22147
// Draw 1:
//   lane 1: 18000 * 0 + 15539 = 15539 = 0x00003CB3          -> state 0x3CB3, carry 0
//   lane 2: 30903 * 421 + 22147 = 13032310 = 0x00C6DB76     -> state 0xDB76, carry 0x00C6 = 198
//   value = 0x3CB3DB76
// Draw 2:
//   lane 1: 18000 * 15539 + 0 = 279702000 = 0x10ABE9F0      -> state 0xE9F0, carry 0x10AB = 4267
//   lane 2: 30903 * 56182 + 198 = 1736192544 = 0x677C3220   -> state 0x3220, carry 0x677C = 26492
//   value = 0xE9F03220
// Draw 3:
//   lane 1: 18000 * 59888 + 4267 = 1077988267 = 0x4040CBAB  -> state 0xCBAB, carry 0x4040
//   lane 2: 30903 * 12832 + 26492 = 396573788 = 0x17A33C5C  -> state 0x3C5C, carry 0x17A3
//   value = 0xCBAB3C5C
TEST(GameRandomTest, ReplaysTheHandWorkedSequenceOfSeedZero)
{
    GameRandom::Seed(0);
    EXPECT_EQ(GameRandom::GetState(), (GameRandom::State{{0, 15539}, {421, 22147}}));

    EXPECT_EQ(GameRandom::Next(), 0x3CB3DB76u);
    EXPECT_EQ(GameRandom::Next(), 0xE9F03220u);
    EXPECT_EQ(GameRandom::Next(), 0xCBAB3C5Cu);
    EXPECT_EQ(GameRandom::GetState(), (GameRandom::State{{0xCBAB, 0x4040}, {0x3C5C, 0x17A3}}));
}

// A generator nobody seeded starts where seed 0 puts it: from all zeros it would draw 0 for ever.
TEST(GameRandomTest, AnUnseededGeneratorStartsAsSeedZero)
{
    MultiplyWithCarry fresh;
    MultiplyWithCarry seeded;
    seeded.Seed(0);
    EXPECT_EQ(fresh.GetState(), seeded.GetState());
    EXPECT_EQ(fresh.Next(), 0x3CB3DB76u);
}

// Seed t = 1000000: s1 = 1776015539 = 0x69DBD8B3; s1 * 1776 + 15539 = 3154203612803 wraps to
// 0x652F9683 (the product's bits above 32 are dropped).
//   lane 1: state 0x69DB = 27099, carry 0xD8B3 = 55475; lane 2: state 0x652F = 25903, carry 0x9683 = 38531
// Draw 1: 18000 * 27099 + 55475 = 487837475 = 0x1D13CF23 -> state 0xCF23
//         30903 * 25903 + 38531 = 800518940 = 0x2FB6F31C -> state 0xF31C; value 0xCF23F31C
TEST(GameRandomTest, SeedArithmeticWrapsAt32Bits)
{
    GameRandom::Seed(1000000);
    EXPECT_EQ(GameRandom::GetState(), (GameRandom::State{{0x69DB, 0xD8B3}, {0x652F, 0x9683}}));
    EXPECT_EQ(GameRandom::Next(), 0xCF23F31Cu);
}

TEST(GameRandomTest, NextBelowIsOneDrawModuloN)
{
    GameRandom::Seed(0);
    EXPECT_EQ(GameRandom::NextBelow(100), 0x3CB3DB76u % 100); // 1018420086 -> 86
    EXPECT_EQ(GameRandom::NextBelow(3517), 0xE9F03220u % 3517);
    EXPECT_EQ(GameRandom::NextBelow(1), 0u);
    // n = 0 still takes its draw: the fifth value is the one after it.
    GameRandom::NextBelow(0);
    const u32 fifth = GameRandom::Next();

    GameRandom::Seed(0);
    for (int i = 0; i < 4; ++i)
        GameRandom::Next();
    EXPECT_EQ(GameRandom::Next(), fifth);
}

TEST(GameRandomTest, StateCanBeSavedAndRestored)
{
    GameRandom::Seed(77);
    GameRandom::Next();
    const GameRandom::State saved = GameRandom::GetState();
    const u32 a = GameRandom::Next();
    const u32 b = GameRandom::Next();
    GameRandom::SetState(saved);
    EXPECT_EQ(GameRandom::Next(), a);
    EXPECT_EQ(GameRandom::Next(), b);
}

TEST(GameRandomTest, SeedFromTimeUsesTheCalendarSeconds)
{
    const u32 before = static_cast<u32>(std::time(nullptr));
    GameRandom::SeedFromTime();
    const GameRandom::State fromTime = GameRandom::GetState();
    const u32 after = static_cast<u32>(std::time(nullptr));

    bool matched = false;
    for (u32 t = before; t <= after && !matched; ++t) {
        GameRandom::Seed(t);
        matched = GameRandom::GetState() == fromTime;
    }
    EXPECT_TRUE(matched);
}

} // namespace
