#pragma once
// What the tests that play on the campaign map screen read and wait for: the cards raised with a
// text, and the computers' turns passing until a human's turn has come back.
#include "campaign/PlayersManager.h"
#include "screens/CampaignMapScreen.h"

#include <string>

namespace campaignplay {

inline u32 CardsSaying(const CampaignMapScreen& map, const std::u16string& text)
{
    u32 count = 0;
    for (const std::u16string& card : map.ShownCards())
        count += card.find(text) != std::u16string::npos ? 1 : 0;
    return count;
}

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
