#pragma once
// Tests that need given draws of the game's generator: seeds it until the next draw, taken
// modulo m, is r, or until each of the next draws passes its test; and counts the draws a call
// took.
#include "core/GameRandom.h"

#include <functional>
#include <initializer_list>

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

// A test of one draw: its value modulo m lies in [low, high].
struct DrawIn {
    u32 m;
    u32 low;
    u32 high;
    bool operator()(u32 value) const { return value % m >= low && value % m <= high; }
};

inline void ForceDraws(std::initializer_list<DrawIn> draws)
{
    for (u32 seed = 1;; ++seed) {
        GameRandom::Seed(seed);
        bool all = true;
        for (const DrawIn& draw : draws)
            all = all && draw(GameRandom::Next());
        if (all) {
            GameRandom::Seed(seed);
            return;
        }
    }
}

// The draws that lead from one state of the generator to the other (1000 when none of the first
// thousand do).
inline u32 DrawsBetween(const GameRandom::State& from, const GameRandom::State& to)
{
    const GameRandom::State now = GameRandom::GetState();
    GameRandom::SetState(from);
    u32 draws = 0;
    while (!(GameRandom::GetState() == to) && draws < 1000) {
        GameRandom::Next();
        ++draws;
    }
    GameRandom::SetState(now);
    return draws;
}

// The draws the call takes.
inline u32 DrawsTakenBy(const std::function<void()>& call)
{
    const GameRandom::State before = GameRandom::GetState();
    call();
    return DrawsBetween(before, GameRandom::GetState());
}

} // namespace aitest
