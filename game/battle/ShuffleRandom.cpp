#include "battle/ShuffleRandom.h"

#include <ctime>

MultiplyWithCarry ShuffleRandom::generator_;

void ShuffleRandom::SeedFromTime()
{
    // Apart from the game generator's seed of the same second.
    Seed(static_cast<u32>(std::time(nullptr)) ^ 0x5A5A5A5Au);
}

u32 ShuffleRandom::Below(u32 n)
{
    if (n < 2)
        return 0;
    // The largest multiple of n that fits in 32 bits: draws at or above it would favour the
    // low remainders.
    const u64 limit = (u64{1} << 32) / n * n;
    for (;;) {
        const u32 value = generator_.Next();
        if (value < limit)
            return value % n;
    }
}
