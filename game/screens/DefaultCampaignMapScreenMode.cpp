/*
 * Passes the mode's update and leave calls on to the hex map, if one is set.
 */
#include "screens/DefaultCampaignMapScreenMode.h"

#include "campaign/HexMap.h"

void DefaultCampaignMapScreenMode::Update()
{
    if (hexMap_)
        hexMap_->UpdateWalk();
}

void DefaultCampaignMapScreenMode::Leave()
{
    if (hexMap_)
        hexMap_->ClearHighlights();
}
