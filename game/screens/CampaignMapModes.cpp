/*
 * Builds the fixed set of map modes once and keeps a plain pointer to the current one, so a switch
 * only moves that pointer and a mode object lives on between visits.
 */
#include "screens/CampaignMapModes.h"

#include "screens/ArmyPositioningMode.h"
#include "screens/CityManagementMode.h"
#include "screens/DefaultCampaignMapScreenMode.h"
#include "screens/MergeArmiesMode.h"
#include "screens/PeekArmiesMode.h"
#include "screens/SplitArmiesMode.h"

CampaignMapModes::CampaignMapModes(CampaignMapScreen* screen, CampaignMapScreenController* controller)
    : default_(std::make_unique<DefaultCampaignMapScreenMode>()),
      city_(std::make_unique<CityManagementMode>(controller)), split_(std::make_unique<SplitArmiesMode>(controller)),
      peek_(std::make_unique<PeekArmiesMode>(controller)), merge_(std::make_unique<MergeArmiesMode>(controller)),
      positioning_(std::make_unique<ArmyPositioningMode>(screen)), current_(default_.get())
{
}

// The positioning and split modes delete an army they still hold.
CampaignMapModes::~CampaignMapModes() = default;

void CampaignMapModes::Switch(CampaignMapScreenMode& mode)
{
    // Set before Enter runs: a Switch made inside Enter then stays in force, where a later
    // assignment here would undo it.
    current_ = &mode;
    mode.Enter();
}

bool CampaignMapModes::IsDefault() const { return current_ == default_.get(); }
