#pragma once
// The city screen's panel controller as the city sees it: the info panels and choice lists the
// city's menus and hover actions open. The city screen attaches it to the city it shows; every
// operation does nothing by default.
#include "campaign/BuildingRules.h"
#include "campaign/UnitTypes.h"

class Building;

class CityScreenPanels {
public:
    virtual ~CityScreenPanels() = default;
    // Starts hiding the shown info panel unless a choice list is open.
    virtual void HideCurrentPanel() {}
    // The choice lists: building types 0..7, 8..14, and the units of the four military buildings.
    virtual void OpenEconomyBuildingList() {}
    virtual void OpenMilitaryBuildingList() {}
    virtual void OpenBarracksUnitList() {}
    virtual void OpenArmouryUnitList() {}
    virtual void OpenStablesUnitList() {}
    virtual void OpenPractiseRangeUnitList() {}
    // Puts the building statistics panel on the side away from the slot.
    virtual void PlaceStatsForSlot(u8) {}
    virtual void ShowBuilding(Building*, bool, u32) {}
    virtual void ShowBuildingAtLevel(Building*) {}
    virtual void ShowBuildingType(BuildingType) {}
    virtual void ShowSelectedBuilding() {}
    virtual void ShowUnitType(UnitTypeId) {}
};
