/*
 * Stands in for the city's panels and turns each call into a CityPanelCall appended to one list. A
 * test lets the city act, compares Calls() with the calls it expects, and uses ClearCalls to leave
 * out those made during its set-up. Nothing is shown and no building is looked into.
 */
#pragma once
// A panel controller for tests of the city alone: it records each call the city makes, in order,
// with its arguments.
#include "campaign/ICityPanels.h"

#include <vector>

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
    // Borrowed, and compared by address, so an expected call must name the same Building object
    // and not an equal one. It stays null for calls that carry no building.
    const Building* building = nullptr;
    // The slot, building type or unit type; for ShowBuilding whether the next level shows.
    u32 value = 0;
    u32 extra = 0;
    // Compares all four fields. Fields a call does not use keep their defaults, so an expected
    // call can be written just as short, for example with its kind alone.
    bool operator==(const CityPanelCall&) const = default;
};

class RecordingCityPanels : public ICityPanels {
public:
    void HideCurrentPanel() override { Note({CityPanelCall::HideCurrentPanel}); }
    void OpenEconomyBuildingList() override { Note({CityPanelCall::OpenEconomyBuildingList}); }
    void OpenMilitaryBuildingList() override { Note({CityPanelCall::OpenMilitaryBuildingList}); }
    void OpenBarracksUnitList() override { Note({CityPanelCall::OpenBarracksUnitList}); }
    void OpenArmouryUnitList() override { Note({CityPanelCall::OpenArmouryUnitList}); }
    void OpenStablesUnitList() override { Note({CityPanelCall::OpenStablesUnitList}); }
    void OpenPractiseRangeUnitList() override { Note({CityPanelCall::OpenPractiseRangeUnitList}); }
    void PlaceStatsForSlot(u8 slot) override { Note({CityPanelCall::PlaceStatsForSlot, nullptr, slot}); }
    void ShowBuilding(Building* building, bool nextLevel, u32 extra) override
    {
        // With nextLevel false and extra 0 this differs from a ShowBuildingAtLevel call only in
        // its kind.
        Note({CityPanelCall::ShowBuilding, building, nextLevel ? 1u : 0u, extra});
    }
    void ShowBuildingAtLevel(Building* building) override { Note({CityPanelCall::ShowBuildingAtLevel, building}); }
    void ShowBuildingType(BuildingType type) override { Note({CityPanelCall::ShowBuildingType, nullptr, type}); }
    void ShowSelectedBuilding() override { Note({CityPanelCall::ShowSelectedBuilding}); }
    void ShowUnitType(UnitTypeId type) override { Note({CityPanelCall::ShowUnitType, nullptr, static_cast<u32>(type)}); }

    // Refers to the live list: later calls add to it and ClearCalls empties it, so copy it to keep
    // an earlier state.
    const std::vector<CityPanelCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Note(CityPanelCall call) { calls_.push_back(call); }

    std::vector<CityPanelCall> calls_;
};
