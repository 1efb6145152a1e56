#pragma once
// A campaign city as far as the interface and the rules need it yet: its owner, who spied on it,
// its building slots, its population and its lock after a capture; a list row.
#include "campaign/Building.h"
#include "campaign/CampaignRow.h"
#include "campaign/HexCoord.h"

#include <array>
#include <memory>
#include <vector>

class Army;
class Player;

class City : public CampaignRow {
public:
    static constexpr u8 SlotCount = 8;

    // With an empty garrison of the owner's nation.
    explicit City(Player* owner);
    ~City() override;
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

    Army* Garrison() const { return garrison.get(); }
    u16 Income() const { return income; }
    u16 BuildingUpkeepBase() const { return buildingUpkeepBase; }
    bool HasTask() const { return task != 0; }

    // Puts a building into a slot (replacing what stood there); slots from 8 on are ignored.
    void SetBuilding(u8 slot, std::unique_ptr<Building> building);

    Player* owner = nullptr;
    std::vector<Player*> spiedBy;
    std::array<std::unique_ptr<Building>, SlotCount> slots;
    u8 population = 0;
    u8 lockedAfterCapture = 0;
    // Until the cities and economy land: set by hand.
    u8 id = 255;
    HexCoord position{0, 0};
    std::unique_ptr<Army> garrison;
    u16 income = 0;
    u16 buildingUpkeepBase = 0;
    u8 task = 0;
};
