#pragma once
// What a city asks of the city screen's panel controller while the screen shows it: the info
// panels and choice lists its menus and hover actions open. The city screen attaches its controller
// to the city it shows.
#include "campaign/BuildingRules.h"
#include "campaign/UnitTypes.h"

class Building;

class ICityPanels {
public:
    virtual ~ICityPanels() = default;
    // Starts hiding the shown info panel unless a choice list is open.
    virtual void HideCurrentPanel() = 0;
    // The choice lists: building types 1..7, 8..14, and the units of the four military buildings.
    virtual void OpenEconomyBuildingList() = 0;
    virtual void OpenMilitaryBuildingList() = 0;
    virtual void OpenBarracksUnitList() = 0;
    virtual void OpenArmouryUnitList() = 0;
    virtual void OpenStablesUnitList() = 0;
    virtual void OpenPractiseRangeUnitList() = 0;
    // Puts the building statistics panel on the side away from the slot.
    virtual void PlaceStatsForSlot(u8 slot) = 0;
    // nextLevel: the building's next level; otherwise the building, with the demolition refund
    // when showRefund is set.
    virtual void ShowBuilding(Building* building, bool nextLevel, u32 showRefund) = 0;
    virtual void ShowBuildingAtLevel(Building* building) = 0;
    virtual void ShowBuildingType(BuildingType type) = 0;
    virtual void ShowSelectedBuilding() = 0;
    virtual void ShowUnitType(UnitTypeId type) = 0;
};
