/*
 * Seeds and steps two independent 16-bit lanes and joins their outputs into one 32-bit draw.
 * GameRandom forwards to the single generator_ defined here, so its callers all share one
 * sequence.
 */
#include "core/GameRandom.h"

#include <ctime>

MultiplyWithCarry GameRandom::generator_;

namespace {

const u32 kSeedMultiplier = 1776;
const u32 kSeedIncrement = 15539;
const u32 kFirstMultiplier = 18000;
const u32 kSecondMultiplier = 30903;

MultiplyWithCarry::Lane LaneFromSeed(u32 s)
{
    return {static_cast<u16>(s >> 16), static_cast<u16>(s & 0xFFFF)};
}

u16 StepLane(MultiplyWithCarry::Lane& lane, u32 multiplier)
{
    // Cannot overflow: even the larger multiplier with both halves at 65535 gives 30904 * 65535 =
    // 2025293640, below 2^32.
    const u32 t = multiplier * lane.state + lane.carry;
    lane.state = static_cast<u16>(t & 0xFFFF);
    lane.carry = static_cast<u16>(t >> 16);
    return lane.state;
}

} // namespace

void MultiplyWithCarry::Seed(u32 t)
{
    const u32 s1 = t * kSeedMultiplier + kSeedIncrement;
    const u32 s2 = s1 * kSeedMultiplier + kSeedIncrement;
    state_.first = LaneFromSeed(s1);
    state_.second = LaneFromSeed(s2);
}

u32 MultiplyWithCarry::Next()
{
    const u32 x = StepLane(state_.first, kFirstMultiplier);
    const u32 y = StepLane(state_.second, kSecondMultiplier);
    return (x << 16) + y;
}

u32 MultiplyWithCarry::NextBelow(u32 n)
{
    // Drawn before n is tested, so a call with n = 0 still moves the sequence on by one step.
    const u32 value = Next();
    return n == 0 ? 0 : value % n;
}

void GameRandom::SeedFromTime()
{
    Seed(static_cast<u32>(std::time(nullptr)));
}
