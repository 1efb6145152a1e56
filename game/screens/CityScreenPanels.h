#pragma once
// The city screen's panel controller as the city sees it: the info panels and choice lists the
// city's menus and hover actions open. The city screen attaches it to the city it shows. Until the
// panels themselves are drawn it records each call, in order, with its arguments.
#include "campaign/BuildingRules.h"
#include "campaign/UnitTypes.h"

#include <vector>

class Building;

struct CityPanelCall {
    enum Kind : u8 {
        HideCurrentPanel,
        OpenEconomyBuildingList,
        OpenMilitaryBuildingList,
        OpenBarracksUnitList,
        OpenArmouryUnitList,
        OpenStablesUnitList,
        OpenPractiseRangeUnitList,
        PlaceStatsForSlot,
        ShowBuilding,
        ShowBuildingAtLevel,
        ShowBuildingType,
        ShowSelectedBuilding,
        ShowUnitType,
    };
    Kind kind;
    const Building* building = nullptr;
    // The slot, building type or unit type; for ShowBuilding whether the next level shows.
    u32 value = 0;
    u32 extra = 0;
    bool operator==(const CityPanelCall&) const = default;
};

class CityScreenPanels {
public:
    virtual ~CityScreenPanels() = default;
    // Starts hiding the shown info panel unless a choice list is open.
    virtual void HideCurrentPanel() { Note({CityPanelCall::HideCurrentPanel}); }
    // The choice lists: building types 0..7, 8..14, and the units of the four military buildings.
    virtual void OpenEconomyBuildingList() { Note({CityPanelCall::OpenEconomyBuildingList}); }
    virtual void OpenMilitaryBuildingList() { Note({CityPanelCall::OpenMilitaryBuildingList}); }
    virtual void OpenBarracksUnitList() { Note({CityPanelCall::OpenBarracksUnitList}); }
    virtual void OpenArmouryUnitList() { Note({CityPanelCall::OpenArmouryUnitList}); }
    virtual void OpenStablesUnitList() { Note({CityPanelCall::OpenStablesUnitList}); }
    virtual void OpenPractiseRangeUnitList() { Note({CityPanelCall::OpenPractiseRangeUnitList}); }
    // Puts the building statistics panel on the side away from the slot.
    virtual void PlaceStatsForSlot(u8 slot) { Note({CityPanelCall::PlaceStatsForSlot, nullptr, slot}); }
    virtual void ShowBuilding(Building* building, bool nextLevel, u32 extra)
    {
        Note({CityPanelCall::ShowBuilding, building, nextLevel ? 1u : 0u, extra});
    }
    virtual void ShowBuildingAtLevel(Building* building) { Note({CityPanelCall::ShowBuildingAtLevel, building}); }
    virtual void ShowBuildingType(BuildingType type) { Note({CityPanelCall::ShowBuildingType, nullptr, type}); }
    virtual void ShowSelectedBuilding() { Note({CityPanelCall::ShowSelectedBuilding}); }
    virtual void ShowUnitType(UnitTypeId type) { Note({CityPanelCall::ShowUnitType, nullptr, static_cast<u32>(type)}); }

    const std::vector<CityPanelCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Note(CityPanelCall call) { calls_.push_back(call); }

    std::vector<CityPanelCall> calls_;
};
