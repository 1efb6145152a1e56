#pragma once
// The two random choices the computer players share, both on the game random generator: a pick
// from cumulative percentages and a value drawn around a centre.
#include "core/Types.h"

#include <vector>

// Cumulative percentages in ascending order; lives for one pick.
class PercentTable {
public:
    explicit PercentTable(u8 capacity);
    // Ignored once the table holds its capacity.
    void Add(u8 cumulativePercent);
    // One draw r in 0..99: the first index whose cumulative percent is at least r, or the count
    // when there is none.
    u8 Pick() const;
    u8 Count() const { return static_cast<u8>(percents_.size()); }

private:
    u8 capacity_;
    std::vector<u8> percents_;
};

// centre +- spread in steps of 0.01 (one draw), clamped to [0, 1].
f32 RandomAround(f32 centre, f32 spread);
