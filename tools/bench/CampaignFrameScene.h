#pragma once
// The largest campaign's map pushed over the running game, for the cost of a campaign map frame:
// the world picture, borders, cities and armies on their layers, the camera scrolled across the
// whole map, one step a frame, row after row.
#include "core/Types.h"

#include <functional>

class CampaignScrollScreen;

class CampaignFrameScene {
public:
    // Loads the campaign from the engine's file system and pushes its screen; false with a message
    // when it cannot be loaded.
    bool Show(const std::function<bool()>& turn);

private:
    CampaignScrollScreen* screen_ = nullptr;
};
