#pragma once
// The city as the city screen will show it, pushed on the game's screen stack by a test: the city
// background, the walls, the buildings in their eight places, the economy texts and the hint line
// on the screen's layers, a recording panel controller attached to the city, and the pointer
// routed to the city's hover and click handling.
#include "RecordingCityPanels.h"
#include "ui/IGameState.h"
#include "shell/SpriteGroup.h"

#include <memory>

class City;

namespace citytest {

class CityTestScreen : public IGameState {
public:
    static constexpr u8 LayerCount = 6;

    explicit CityTestScreen(City* city, bool restricted = false) : city_(city), restricted_(restricted) {}
    ~CityTestScreen() override;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override {}

    RecordingCityPanels& Panels() { return panels_; }
    City& GetCity() const { return *city_; }
    // Whether the last pointer event met a building.
    bool OverBuilding() const { return overBuilding_; }

private:
    City* city_;
    bool restricted_;
    bool overBuilding_ = false;
    RecordingCityPanels panels_;
    std::unique_ptr<SpriteGroup> background_;
};

} // namespace citytest
