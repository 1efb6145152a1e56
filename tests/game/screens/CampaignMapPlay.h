#pragma once
// What the tests that play on the campaign map screen wait for: the computers' turns passing until
// a human's turn has come back.
#include "campaign/PlayersManager.h"
#include "screens/CampaignMapScreen.h"

namespace campaignplay {

// Runs frame() until a human's turn has come back with nothing queued (at most 400 frames).
template <class Frame>
void PassComputerTurns(const CampaignMapScreen& map, Frame&& frame)
{
    for (int i = 0; i < 400; ++i) {
        frame();
        const Player* current = map.CurrentPlayer();
        if (!map.HasQueuedActions() && current && PlayersManager::Instance()->IsHumanIndex(current->Index()) &&
            !map.EndTurnRequested())
            return;
    }
}

} // namespace campaignplay
