#pragma once
// The saved record of a computer player: a 4-bit grudge countdown toward every other player, the
// two 9-bit peace-offer turns by human position, then one 84-bit entry per city record (CityId,
// mode, unit to recruit, the two unit weights as float bits, the plan's group, choice and step,
// the summon delay). Values too wide for their fields are saved at the field's largest value.
#include "ai/CityAI.h"
#include "core/Types.h"

#include <span>
#include <string>
#include <vector>

class Serializable;

struct AIPlayerRecord {
    static constexpr u32 BitsPerCity = 84;
    // 15 countdowns, the two turns and 7 spare bits: the same whatever the player count.
    static constexpr u32 BitsPerPlayer = 85;
    struct CityEntry {
        u8 cityId = 0;
        CityAISaved saved;
        bool operator==(const CityEntry&) const = default;
    };

    std::vector<u8> grudgeCountdowns; // one per other player, in PlayerIndex order
    u16 peaceOfferTurn[2] = {0, 0};
    std::vector<CityEntry> cities;

    static u16 SizeFor(std::size_t cities);
    void Write(Serializable& out) const;
    // Reads otherPlayers countdowns and cityCount entries; false when the stream ends early.
    bool Read(Serializable& in, std::size_t otherPlayers, std::size_t cityCount);
    // Empty when every entry names a different city of ownedCityIds and holds values the game can
    // make (a plan of the choice table, a unit type 0..27 or none, weights in [0, 1]); else what
    // is wrong.
    std::string Check(const std::vector<u8>& ownedCityIds) const;
    // Reads a record from bytes and checks it.
    static std::string CheckBytes(std::span<const u8> bytes, std::size_t otherPlayers,
                                  const std::vector<u8>& ownedCityIds);
};
