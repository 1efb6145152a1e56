#pragma once
// The game's random generator: Marsaglia's multiply-with-carry on two 16-bit lanes with the
// multipliers 18000 and 30903. One process-wide state, used from the main thread only. Every draw
// of the game goes through it, in a fixed order, so a run replays exactly from its seed.
#include "core/Types.h"

class GameRandom {
public:
    // One lane: a 16-bit state and a 16-bit carry.
    struct Lane {
        u16 state;
        u16 carry;
        bool operator==(const Lane&) const = default;
    };
    struct State {
        Lane first;
        Lane second;
        bool operator==(const State&) const = default;
    };

    // Seeds from the current calendar time in seconds (truncated to 32 bits).
    static void SeedFromTime();
    // s1 = t * 1776 + 15539 and s2 = s1 * 1776 + 15539 (mod 2^32); each lane takes state = s >> 16
    // and carry = s & 0xFFFF, the first lane from s1, the second from s2.
    static void Seed(u32 t);

    // Advances both lanes once (t = multiplier * state + carry; state = t & 0xFFFF,
    // carry = t >> 16) and returns (first state << 16) + second state.
    static u32 Next();
    // Next() modulo n: one draw. n = 0 draws once and gives 0.
    static u32 NextBelow(u32 n);

    static State GetState();
    static void SetState(const State& state);

private:
    static State state_;
};
