#pragma once
// A look at an army's units on the army spy screen; afterwards the map returns to normal play, or
// to the city screen when the look was a city's garrison seen from there.
#include "screens/CampaignMapScreenMode.h"

class Army;
class CampaignMapScreenController;

class PeekArmiesMode : public SubScreenMapMode {
public:
    explicit PeekArmiesMode(CampaignMapScreenController* controller) : controller_(controller) {}

    void SetUp(Army* army, bool returnToCity);
    // Pushes the army spy screen; an army shown on the way back to the city has the plain title.
    void Enter() override;
    void Resume() override;
    void Leave() override;

    Army* GetArmy() const { return army_; }
    bool ReturnsToCity() const { return returnToCity_ != 0; }

private:
    CampaignMapScreenController* controller_;
    Army* army_ = nullptr;
    u8 returnToCity_ = 0;
};
