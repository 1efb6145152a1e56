#pragma once
// The city screen's panels on a screen of their own, pushed on the game's screen stack by a test:
// the city background, the building and unit info panels, and optionally a choice list of the
// city. The pointer goes to the list; the cell under it is described on the matching info panel,
// which slides in, as the city screen will do.
#include "screens/BuildingStats.h"
#include "screens/CityUnitStats.h"
#include "screens/UnitListPanel.h"
#include "ui/IGameState.h"
#include "shell/SpriteGroup.h"

#include <memory>
#include <optional>

namespace citypanels {

class CityPanelsTestScreen : public IGameState {
public:
    static constexpr u8 LayerCount = 6;
    static constexpr u8 PanelLayer = 5;

    // No mode: the two panels alone.
    CityPanelsTestScreen(City* city, std::optional<ChoiceListMode> mode) : city_(city), mode_(mode) {}
    ~CityPanelsTestScreen() override;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override;

    BuildingStats& BuildingPanel() const { return *building_; }
    CityUnitStats& UnitPanel() const { return *unit_; }
    UnitListPanel* List() const { return list_.get(); }
    // What the last click on the list answered; nothing before the first.
    std::optional<u8> LastClick() const { return lastClick_; }

private:
    void Describe(u8 id);

    City* city_;
    std::optional<ChoiceListMode> mode_;
    std::unique_ptr<BuildingStats> building_;
    std::unique_ptr<CityUnitStats> unit_;
    std::unique_ptr<UnitListPanel> list_;
    std::unique_ptr<SpriteGroup> background_;
    std::optional<u8> lastClick_;
    std::optional<u8> described_;
};

} // namespace citypanels
