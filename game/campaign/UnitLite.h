#pragma once
// One unit of the campaign, in an army or a city garrison: owner, type, experience and strength.
// Its list-row graphics come with the campaign map graphics; the row has its size already.
#include "campaign/CampaignIds.h"
#include "campaign/UnitTypes.h"
#include "ui/ListItem.h"

#include <memory>

class BattleUnit;

class UnitLite : public ListItem {
public:
    static constexpr u8 MaxExperience = 20;
    static constexpr u8 FullStrength = 10;

    UnitLite(NationId owner, UnitTypeId type, u8 experience, u8 strength);
    // Copies every field (moving units from a garrison into a new army).
    UnitLite(const UnitLite&) = default;
    UnitLite& operator=(const UnitLite&) = delete;

    bool IsSelectable() override { return true; }
    // Runs the selection callback when one is set.
    void OnSelected() override;
    void SetSelectionCallback(UiCallback callback) { selectionCallback_ = std::move(callback); }

    // 0 below 2 experience, 1 from 2 to 4, 2 from 5 up.
    u8 Level() const;
    // Never above 20.
    void AddExperience(u8 n);
    // The type's rating at the unit's level, scaled by strength / 10.
    f32 Rating() const;
    // The type's record, then the city's bonuses, then the unit's level-ups.
    void EffectiveStats(UnitTypeRecord& out, u8 all, u8 defence, u8 attack) const;
    // The unit as it enters a battle: its effective values with the city's bonuses, its strength,
    // side 0 (the battle screen sets the side) and itself as the source.
    std::unique_ptr<BattleUnit> MakeBattleUnit(u8 all, u8 defence, u8 attack);
    // Turns the unit into an empty slot (type 29, owner 55).
    void MakeEmpty(u8 layer);
    bool IsEmpty() const { return IsEmptyUnitType(type); }

    NationId owner;
    UnitTypeId type;
    u8 experience;
    u8 strength; // 0..15 in the records; 10 is full

private:
    UiCallback selectionCallback_;
};
