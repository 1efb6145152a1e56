#pragma once
// An army (or a city's garrison) is split on the armies management screen: the right list is a new
// army of the same owner. Once the screen is gone, a new army that received units is handed to
// the army positioning mode; one that received none is deleted.
#include "screens/CampaignMapScreenMode.h"

#include <memory>

class Army;
class CampaignMapScreenController;

class SplitArmiesMode : public SubScreenMapMode {
public:
    explicit SplitArmiesMode(CampaignMapScreenController* controller);
    ~SplitArmiesMode() override;

    // A new army of the source's owner replaces one still held. The source's movement points are
    // remembered: a placement that is cancelled gives them back.
    void SetUp(Army* source, bool fromCity);

    // Pushes the armies management screen on the source and the new army.
    void Enter() override;
    void Resume() override;
    // The turn time ran out: back to normal play.
    void Leave() override;

    Army* Source() const { return source_; }
    Army* NewArmy() const { return newArmy_.get(); }
    bool FromCity() const { return fromCity_ != 0; }

private:
    // An emptied field army leaves the map; the fields are cleared and an army not handed on is
    // deleted.
    void Finish();

    CampaignMapScreenController* controller_;
    Army* source_ = nullptr;
    std::unique_ptr<Army> newArmy_;
    u8 fromCity_ = 0;
    u8 splitDone_ = 0;
    u8 sourceMovement_ = 0;
};
