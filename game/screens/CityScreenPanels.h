#pragma once
// The city screen's panel controller: it owns the building and unit info panels, the choice list
// while one is open, and the tooltip areas over the panels' values. It decides which info panel
// shows and on which side, opens and closes the list, takes the screen's pointer and keys while a
// list is open, and carries out the choice through the city: an order, or the card that says
// what is missing. The city reaches it through its panel-controller pointer.
#include "campaign/ICityPanels.h"
#include "screens/UnitListPanel.h"

#include <memory>

class BuildingStats;
class City;
class CityInfoPanel;
class CityUnitStats;
class HotAreaSet;

class CityScreenPanels final : public ICityPanels {
public:
    // Creates both info panels for the city and attaches itself to it.
    explicit CityScreenPanels(City* city);
    ~CityScreenPanels() override;
    CityScreenPanels(const CityScreenPanels&) = delete;
    CityScreenPanels& operator=(const CityScreenPanels&) = delete;

    // The panels' graphics on the layer, the unit panel on its default side, and the tooltips.
    void Build(u8 layer);
    // The panels' slides, every frame.
    void Update();
    // The panels' graphics released, an open list closed, the tooltips gone.
    void Release();
    // Another city of the same owner: both panels hidden at once and given the city.
    void SetCity(City* city);

    // ICityPanels.
    void HideCurrentPanel() override;
    void OpenEconomyBuildingList() override { OpenChoiceList(0); }
    void OpenMilitaryBuildingList() override { OpenChoiceList(1); }
    void OpenBarracksUnitList() override { OpenChoiceList(2); }
    void OpenArmouryUnitList() override { OpenChoiceList(3); }
    void OpenStablesUnitList() override { OpenChoiceList(4); }
    void OpenPractiseRangeUnitList() override { OpenChoiceList(5); }
    // Slots 0, 1, 4 and 5 stand on the left half of the picture: the panel goes right; the
    // others left. The panel never covers the building it describes.
    void PlaceStatsForSlot(u8 slot) override;
    void ShowBuilding(Building* building, bool nextLevel, u32 showRefund) override;
    void ShowBuildingAtLevel(Building* building) override;
    void ShowBuildingType(BuildingType type) override;
    void ShowSelectedBuilding() override;
    void ShowUnitType(UnitTypeId type) override;

    // Opens a list while none is open; the matching info panel slides in on the right.
    void OpenChoiceList(ChoiceListMode mode);
    void CloseChoiceList();

    // Input, in the order the city screen calls it. Tooltips and the list's hover.
    void OnPointerMove(f32 x, f32 y);
    // Pressed or held: true exactly while a list is open (presses outside it are swallowed).
    bool SelectAt(f32 x, f32 y);
    // True when the release was used; a release outside the list closes it and answers false so
    // that the city sees the same click.
    bool OnPointerReleased(f32 x, f32 y);
    // Enter and Escape for an open list.
    bool HandleKeys();

    City* GetCity() const { return city_; }
    BuildingStats& BuildingPanel() const { return *buildingPanel_; }
    CityUnitStats& UnitPanel() const { return *unitPanel_; }
    UnitListPanel* List() const { return list_.get(); }
    bool IsListOpen() const { return list_ != nullptr; }
    HotAreaSet* Tooltips() const { return hotAreas_.get(); }

private:
    void BuildHotAreas();
    // The info panel of the list's kind describes the id, unless it stands for no row.
    void Preview(u8 id);
    void AcceptBuilding(BuildingType type);
    void AcceptUnit(UnitTypeId type);
    // The list's selected id accepted; false when it stands for no row.
    bool AcceptSelected();

    CityInfoPanel* shownPanel_ = nullptr;
    City* city_;
    std::unique_ptr<CityUnitStats> unitPanel_;
    std::unique_ptr<BuildingStats> buildingPanel_;
    std::unique_ptr<UnitListPanel> list_;
    std::unique_ptr<HotAreaSet> hotAreas_;
};
