#pragma once
// Tests that need a given draw of the game's generator: seeds it until the next draw, taken
// modulo m, is r.
#include "core/GameRandom.h"

namespace aitest {

// The next draw of the generator, without taking it.
inline u32 PeekNext()
{
    const GameRandom::State state = GameRandom::GetState();
    const u32 value = GameRandom::Next();
    GameRandom::SetState(state);
    return value;
}

inline void ForceDraw(u32 m, u32 r)
{
    for (u32 seed = 1;; ++seed) {
        GameRandom::Seed(seed);
        if (PeekNext() % m == r)
            return;
    }
}

} // namespace aitest
