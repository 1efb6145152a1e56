#pragma once
// A second random source of the same multiply-with-carry kind as the game's generator, with its
// own state. The automatic resolution shuffles its fighting order with it, so that the shuffles
// never shift the game generator's sequence of dice. Seeded at start-up; tests seed it.
#include "core/GameRandom.h"
#include "core/Types.h"

#include <utility>
#include <vector>

class ShuffleRandom {
public:
    static void Seed(u32 t) { generator_.Seed(t); }
    static void SeedFromTime();
    static MultiplyWithCarry::State GetState() { return generator_.GetState(); }

    // Uniform in 0..n-1 (draws again rather than favour low values); 0 for n below 2, with no
    // draw.
    static u32 Below(u32 n);

    // Fisher-Yates: every order equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = Below(static_cast<u32>(i));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    static MultiplyWithCarry generator_;
};
