#pragma once
// The game's random generator: Marsaglia's multiply-with-carry on two 16-bit lanes with the
// multipliers 18000 and 30903. One process-wide state, used from the main thread only. Every draw
// of the game goes through it, in a fixed order, so a run replays exactly from its seed.
#include "core/Types.h"

// One multiply-with-carry generator with its own state. GameRandom holds the game's; code that
// must not disturb the game's sequence keeps another.
class MultiplyWithCarry {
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

    // s1 = t * 1776 + 15539 and s2 = s1 * 1776 + 15539 (mod 2^32); each lane takes state = s >> 16
    // and carry = s & 0xFFFF, the first lane from s1, the second from s2.
    void Seed(u32 t);
    // Advances both lanes once (t = multiplier * state + carry; state = t & 0xFFFF,
    // carry = t >> 16) and returns (first state << 16) + second state.
    u32 Next();
    // Next() modulo n: one draw. n = 0 draws once and gives 0.
    u32 NextBelow(u32 n);

    const State& GetState() const { return state_; }
    void SetState(const State& state) { state_ = state; }

private:
    // As Seed(0) leaves it: an all-zero state would give 0 for ever, and a loop drawing until it
    // meets a free choice would never end.
    State state_ = {{0, 15539}, {421, 22147}};
};

class GameRandom {
public:
    using Lane = MultiplyWithCarry::Lane;
    using State = MultiplyWithCarry::State;

    // Seeds from the current calendar time in seconds (truncated to 32 bits).
    static void SeedFromTime();
    static void Seed(u32 t) { generator_.Seed(t); }
    static u32 Next() { return generator_.Next(); }
    static u32 NextBelow(u32 n) { return generator_.NextBelow(n); }

    static State GetState() { return generator_.GetState(); }
    static void SetState(const State& state) { generator_.SetState(state); }

private:
    static MultiplyWithCarry generator_;
};
