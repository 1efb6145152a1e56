#pragma once
// The shuffles of a computer player's turn (the order in which it weighs tributes, the order in
// which its cities move) draw from a generator of their own, seeded from the player, the elapsed
// turns and the kind of shuffle. They never shift the game generator's sequence, a seed replays
// them exactly, and a loaded game shuffles as the saved one would have.
#include "campaign/CampaignIds.h"
#include "core/GameRandom.h"

#include <utility>
#include <vector>

enum class TurnShuffle : u8 { Tributes = 1, Cities = 2 };

template <class T>
void ShuffleForTurn(std::vector<T>& items, PlayerIndex player, u16 turns, TurnShuffle kind)
{
    MultiplyWithCarry generator;
    generator.Seed((static_cast<u32>(turns) << 16) | (static_cast<u32>(player) << 8) | static_cast<u32>(kind));
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[generator.NextBelow(static_cast<u32>(i))]);
}
