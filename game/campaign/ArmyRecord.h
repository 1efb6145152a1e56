#pragma once
// The fields of an army's 14-byte save record as they are stored, read before anything is
// applied, so that a save slot can be checked whole before it changes the campaign.
#include "campaign/HexCoord.h"
#include "campaign/Serializable.h"

#include <array>
#include <string>

struct ArmyRecord {
    static constexpr u16 Size = 14;
    static constexpr u8 KnownBySlots = 2;
    static constexpr u32 NoHumanSlot = 3;
    static constexpr u8 Units = 6;

    struct Unit {
        u32 type = 0;
        u32 experience = 0;
        u32 strength = 0;
    };

    u32 owner = 0; // player index
    bool reinforced = false;
    bool finished = false;
    HexCoord position{0, 0};
    std::array<u32, KnownBySlots> knownBy{NoHumanSlot, NoHumanSlot}; // places in the human list
    std::array<Unit, Units> units{};

    // Writes the fields in record order, most significant bit first (a field keeps its low bits).
    void Write(Serializable& stream) const;
    // Reads the fields in record order.
    void Read(Serializable& stream);
    // What the record says that a campaign of that many players and human players cannot take,
    // as "<field> <value> ..."; empty when the record is sound.
    std::string Check(u8 players, u8 humans) const;
};
