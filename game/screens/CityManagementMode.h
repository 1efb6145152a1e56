#pragma once
// The city screen is shown: the mode pushes it and, once it is gone, applies what the player asked
// for there: the garrison leaving as a new army (placed next to the city), a look into the
// garrison, its split on the armies management screen, or simply the way back to the map.
#include "screens/CampaignMapScreenMode.h"

#include <string>

class CampaignMapScreenController;
class City;

class CityManagementMode : public SubScreenMapMode, public CityAction {
public:
    // Texts of group 11.
    static constexpr u32 ArmyCapMessage = 5;

    explicit CityManagementMode(CampaignMapScreenController* controller) : controller_(controller) {}

    void SetUp(City* city, bool viewOnly);

    // Pushes the city screen with this mode as its CityAction.
    void Enter() override;
    void Resume() override;
    // The turn time ran out: back to normal play on the city.
    void Leave() override;

    void RequestSplitGarrison() override { closeRequested = 0; }
    void RequestPeekGarrison() override { peekRequested = 1; }
    void RequestClose() override { closeRequested = 1; }
    void SetCity(City* city) override { city_ = city; }
    void RequestGarrisonSortie() override { sortieRequested = 1; }

    City* GetCity() const { return city_; }
    // The whole garrison of the city leaves as a new army of its owner (named, when a name is
    // given), which the player then places next to the city. The caller has checked that the
    // garrison holds units and the owner may raise another army.
    static void LeadGarrisonOut(City& city, CampaignMapScreenController& controller, std::string name = {});

    u8 closeRequested = 1;
    u8 viewOnly = 0;
    u8 peekRequested = 0;
    u8 sortieRequested = 0;

private:
    // The whole garrison leaves as a new army, when the owner may raise one; false when refused.
    bool Sortie();
    void Reset();

    CampaignMapScreenController* controller_;
    City* city_ = nullptr;
};
