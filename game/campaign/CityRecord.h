#pragma once
// The 23-byte record in which a save slot keeps what changes of a city during a campaign: owner,
// population, task, a few flags, the human players who spied it, the eight building slots and
// the garrison. Name, hex and territory come from the campaign map file, whose cities are built
// first and then take their records. The fields are read whole before anything is applied, so a
// record the campaign cannot take changes nothing.
#include "campaign/BuildingRules.h"
#include "campaign/Serializable.h"

#include <array>
#include <string>

class City;

struct CityRecord {
    static constexpr u16 Size = 23;
    static constexpr u8 SpiedBySlots = 2;
    static constexpr u32 NoHumanSlot = 3;
    static constexpr u8 Slots = 8;
    static constexpr u8 GarrisonUnits = 6;

    struct Slot {
        u32 type = BuildingTypes::NoSlot; // 16: the slot does not exist
        u32 level = 0;
    };
    struct Unit {
        u32 type = 29; // no unit
        u32 experience = 0;
        u32 strength = 0;
    };

    u32 owner = 0; // player index
    u32 population = 0;
    bool locked = false;
    u32 task = 0;
    u32 taskProgress = 0; // kept modulo 4
    u32 taskSlot = 0;
    u32 taskBuilding = BuildingTypes::NoSlot;
    u32 taskUnit = 29;
    bool computerRecruit = false;
    bool repeatRecruit = false;
    std::array<u32, SpiedBySlots> spiedBy{NoHumanSlot, NoHumanSlot}; // places in the human list
    std::array<Slot, Slots> slots{};
    std::array<Unit, GarrisonUnits> garrison{};
    bool visitable = false;

    // What the city holds now.
    static CityRecord Of(const City& city);
    // Writes the fields in record order, most significant bit first (a field keeps its low bits).
    void Write(Serializable& stream) const;
    void Read(Serializable& stream);
    // What the record says that a campaign of that many players and human players cannot take,
    // as "<field> <value> ..."; empty when the record is sound.
    std::string Check(u8 players, u8 humans) const;
};
