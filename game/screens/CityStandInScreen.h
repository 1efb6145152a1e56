#pragma once
// The city screen as far as the map modes need it until the real one lands: the city's picture
// and name, and the ways out (Escape, the bottom menu's button, the turn time running out), each
// reporting a normal close to the map mode that pushed it.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "shell/IGameState.h"

#include <memory>

class City;
class CityAction;
class SpriteGroup;

class CityStandInScreen : public IGameState {
public:
    CityStandInScreen(City* city, CityAction* action, bool viewOnly);
    ~CityStandInScreen() override;
    CityStandInScreen(const CityStandInScreen&) = delete;
    CityStandInScreen& operator=(const CityStandInScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    // Tells the mode the screen was left normally and pops it.
    void Leave();
    City* GetCity() const { return city_; }
    bool ViewOnly() const { return viewOnly_; }

private:
    City* city_;
    CityAction* action_;
    bool viewOnly_;
    std::unique_ptr<SpriteGroup> background_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
};
