#pragma once
// A campaign city as far as the interface and the rules need it yet: its owner, who spied on it,
// its building slots, its population and its lock after a capture; a list row.
#include "campaign/Building.h"
#include "campaign/CampaignRow.h"

#include <array>
#include <memory>
#include <vector>

class Player;

class City : public CampaignRow {
public:
    static constexpr u8 SlotCount = 8;

    explicit City(Player* owner) : owner(owner) {}
    // Its owner shares all its cities with the player, or the player spied on this city.
    bool IsSpiedBy(Player* player) const;

    // The building of that type in the highest slot; null when none.
    Building* FindBuilding(BuildingType type) const;
    // A building of that type (the one in the highest slot) at least at that level.
    bool HasBuilding(BuildingType type, u8 minimumLevel) const;
    bool IsLockedAfterCapture() const { return lockedAfterCapture != 0; }
    u8 Population() const { return population; }
    // The owner's treasury, from the cities manager's record of its nation.
    u16 TreasuryOfOwner() const;
    // The owner's place in the players list; -1 without an owner.
    i32 OwnerIndex() const;

    // Puts a building into a slot (replacing what stood there); slots from 8 on are ignored.
    void SetBuilding(u8 slot, std::unique_ptr<Building> building);

    Player* owner = nullptr;
    std::vector<Player*> spiedBy;
    std::array<std::unique_ptr<Building>, SlotCount> slots;
    u8 population = 0;
    u8 lockedAfterCapture = 0;
};
