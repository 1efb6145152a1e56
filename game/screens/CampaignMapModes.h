#pragma once
// The campaign map screen's modes: one object of each for the whole campaign, owned here, and
// the current one. The controller's To...Mode operations set a mode up and Switch to it; the
// screen drives Current() every frame (see CampaignMapScreenMode.h).
//
// A mode that lives elsewhere (the attack mode) joins with Adopt and is switched to like the
// others:
//     AttackMode* attack = modes.Adopt(std::make_unique<AttackMode>(controller));
//     attack->SetUp(...); modes.Switch(*attack);
#include "screens/CampaignMapScreenMode.h"

#include <memory>
#include <vector>

class ArmyPositioningMode;
class CampaignMapScreen;
class CampaignMapScreenController;
class CityManagementMode;
class DefaultCampaignMapScreenMode;
class MergeArmiesMode;
class PeekArmiesMode;
class SplitArmiesMode;

class CampaignMapModes {
public:
    // Makes every mode; the default mode is current (not entered: it has nothing to enter).
    CampaignMapModes(CampaignMapScreen* screen, CampaignMapScreenController* controller);
    ~CampaignMapModes();
    CampaignMapModes(const CampaignMapModes&) = delete;
    CampaignMapModes& operator=(const CampaignMapModes&) = delete;

    // Makes the mode current and enters it. A mode's Enter may switch again (a placement with no
    // free hex ends at once): the last switch wins.
    void Switch(CampaignMapScreenMode& mode);
    CampaignMapScreenMode& Current() const { return *current_; }
    bool IsDefault() const;

    // Takes over a mode made outside this set and hands back its address.
    template <class Mode>
    Mode* Adopt(std::unique_ptr<Mode> mode)
    {
        Mode* held = mode.get();
        extra_.push_back(std::move(mode));
        return held;
    }

    DefaultCampaignMapScreenMode& Default() const { return *default_; }
    CityManagementMode& CityManagement() const { return *city_; }
    SplitArmiesMode& Split() const { return *split_; }
    PeekArmiesMode& Peek() const { return *peek_; }
    MergeArmiesMode& Merge() const { return *merge_; }
    ArmyPositioningMode& Positioning() const { return *positioning_; }

private:
    std::unique_ptr<DefaultCampaignMapScreenMode> default_;
    std::unique_ptr<CityManagementMode> city_;
    std::unique_ptr<SplitArmiesMode> split_;
    std::unique_ptr<PeekArmiesMode> peek_;
    std::unique_ptr<MergeArmiesMode> merge_;
    std::unique_ptr<ArmyPositioningMode> positioning_;
    std::vector<std::unique_ptr<CampaignMapScreenMode>> extra_;
    CampaignMapScreenMode* current_;
};
