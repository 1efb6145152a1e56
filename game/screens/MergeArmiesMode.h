#pragma once
// Two armies of one owner exchange units on the armies management screen. Once the screen is
// gone an army left without units leaves the map.
#include "campaign/UnitTypes.h"
#include "screens/CampaignMapScreenMode.h"

class Army;
class CampaignMapScreenController;

class MergeArmiesMode : public SubScreenMapMode {
public:
    explicit MergeArmiesMode(CampaignMapScreenController* controller) : controller_(controller) {}

    // isGarrison: the second army is a city's garrison.
    void SetUp(Army* first, Army* second, bool isGarrison);
    // Pushes the armies management screen; the unit a city on the second army's hex is training
    // shows as a faded sixth row.
    void Enter() override;
    void Resume() override;
    void Leave() override;

    // The type the city of the second army's owner on its hex is recruiting, while its garrison
    // has room; UnitTypes::Empty otherwise.
    static UnitTypeId RecruitPreviewType(const Army& second);

    Army* First() const { return first_; }
    Army* Second() const { return second_; }

private:
    void Forget();

    CampaignMapScreenController* controller_;
    Army* first_ = nullptr;
    Army* second_ = nullptr;
    u8 isGarrison_ = 0;
};
