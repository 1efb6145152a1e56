#pragma once
// A campaign army as far as the interface and the cities need it yet: its owner, who knows it and
// its units; a list row.
#include "campaign/CampaignRow.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexCoord.h"
#include "campaign/UnitLite.h"

#include <memory>
#include <string>
#include <vector>

class Player;

class Army : public CampaignRow {
public:
    static constexpr u8 MaxUnits = 6;

    Army(NationId owner, bool garrison, u8 appearanceLimit);
    // Its owner shares all its armies with the player, or a spy of the player found it.
    bool IsKnownBy(Player* player) const;

    // A seventh unit is deleted and changes nothing.
    void AddUnit(std::unique_ptr<UnitLite> unit, bool quiet);
    // The unit back when it was held and not destroyed; null otherwise.
    std::unique_ptr<UnitLite> RemoveUnit(UnitLite* unit, bool destroy, bool notify);
    void DeleteAllUnits(bool notify);
    const std::vector<UnitLite*>& Units() const { return units_; }
    u8 UnitCount() const { return static_cast<u8>(units_.size()); }
    // Every unit to strength 10.
    void RestoreFullStrength(bool startTurn);
    // The sum of the units' recruit costs without a city.
    u16 UpkeepBase() const;
    // Every unit above strength 1 loses a point.
    void ApplyUnpaidAttrition();
    NationId Owner() const { return owner; }
    void SetName(std::string text) { name = std::move(text); }
    void SetPositionHex(HexCoord hex) { position = hex; }
    bool IsGarrison() const { return garrison_ != 0; }

    NationId owner;
    std::string name;
    HexCoord position;
    std::vector<Player*> knownBy;

private:
    std::vector<std::unique_ptr<UnitLite>> owned_;
    std::vector<UnitLite*> units_;
    u8 garrison_;
};
