/*
 * Walks the campaign through its singleton managers and folds what it finds into one running
 * FNV-1a hash. Cities come first, then field armies, then players, and the order counts as much as
 * the content: the same armies listed in another order give another value. Two results are
 * therefore comparable only when both models keep their lists in the same order, as a replay or a
 * loaded save must.
 */
#pragma once
// A 64-bit fingerprint of a campaign's state as a soak compares it from round to round and across
// a save and load: the cities (owner, buildings, task, garrison), the armies (owner, hex,
// movement, units), the treasuries, relations and war states, and each computer player's record.
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"

#include <bit>
#include <span>
#include <vector>

namespace soaktest {

class ModelHash {
public:
    void Add(u64 value)
    {
        // Low byte first, and all eight bytes even when they are zero: 0x0102 feeds 02, 01 and six
        // zeros.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(std::span<const u8> bytes)
    {
        for (const u8 b : bytes)
            Add(static_cast<u64>(b));
    }
    u64 Value() const { return hash_; }

private:
    u64 hash_ = 0xCBF29CE484222325ull;
};

inline void AddUnits(ModelHash& hash, const Army* army)
{
    // The count leads, so unit lists of different lengths cannot run together. A missing army
    // counts as 0, the same as an empty one.
    hash.Add(army ? army->UnitCount() : 0u);
    if (!army)
        return;
    // Type 3 with experience 2 and strength 10 packs to 0x3020A.
    for (const UnitLite* unit : army->Units())
        hash.Add((static_cast<u64>(static_cast<u32>(unit->type)) << 16) | (static_cast<u64>(unit->experience) << 8) |
                 unit->strength);
}

inline u64 HashCampaign()
{
    ModelHash hash;
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        hash.Add(city->Id());
        hash.Add(city->Owner());
        std::vector<BuildingLevel> buildings;
        city->BuildingLevels(buildings);
        for (const BuildingLevel& b : buildings)
            hash.Add((static_cast<u64>(b.type) << 8) | b.level);
        hash.Add((static_cast<u64>(city->Task()) << 16) | city->TaskProgress());
        AddUnits(hash, city->Garrison());
    }
    for (const Army* army : ArmiesManager::Instance()->AllArmies()) {
        // Garrisons were already added with their city.
        if (army->IsGarrison())
            continue;
        hash.Add(army->Owner());
        hash.Add((static_cast<u64>(army->Position().column) << 8) | army->Position().row);
        hash.Add(army->movementLeft);
        AddUnits(hash, army);
    }
    PlayersManager* players = PlayersManager::Instance();
    AIManager* ai = AIManager::Instance();
    for (Player* p : players->AllPlayers()) {
        hash.Add(p->Treasury());
        for (const Player* q : players->AllPlayers()) {
            // Stops at the player itself, so with ascending indices a pair is added once: player 2
            // adds its pairs with 0 and 1.
            if (q->Index() >= p->Index())
                break;
            hash.Add(std::bit_cast<u32>(ai->GetRelation(p->Index(), q->Index())));
            hash.Add(static_cast<u64>(ai->GetDiplomaticState(p->Index(), q->Index())));
        }
        if (auto* computer = dynamic_cast<AIPlayer*>(p); computer && players->IsComputerIndex(p->Index()))
            hash.Add(computer->SerializeToBytes());
    }
    return hash.Value();
}

} // namespace soaktest
