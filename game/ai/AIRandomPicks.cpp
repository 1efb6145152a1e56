/*
 * Draws the computer players' random choices from GameRandom, one draw per call: an index from a
 * percentage table, or a value between 0 and 1.
 */
#include "ai/AIRandomPicks.h"

#include "core/GameRandom.h"

PercentTable::PercentTable(u8 capacity) : capacity_(capacity)
{
    percents_.reserve(capacity);
}

void PercentTable::Add(u8 cumulativePercent)
{
    if (percents_.size() < capacity_)
        percents_.push_back(cumulativePercent);
}

u8 PercentTable::Pick() const
{
    const u32 r = GameRandom::NextBelow(100);
    for (std::size_t i = 0; i < percents_.size(); ++i)
        if (percents_[i] >= r)
            return static_cast<u8>(i);
    return Count();
}

f32 RandomAround(f32 centre, f32 spread)
{
    // Works in whole hundredths: a spread of 0.25 gives s = 25, the draw covers 0 to 50, and the
    // offset runs from 25 down to -25.
    const i32 s = static_cast<i32>(spread * 100.0f);
    const i32 offset = s - static_cast<i32>(GameRandom::NextBelow(static_cast<u32>(2 * s + 1)));
    const f32 v = centre + static_cast<f32>(offset) / 100.0f;
    if (v <= 0.0f)
        return 0.0f;
    if (v >= 1.0f)
        return 1.0f;
    return v;
}
