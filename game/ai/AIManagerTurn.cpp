// What the computer players' ground does when a round of turns closes.
#include "ai/AIManager.h"

#include "campaign/Player.h"
#include "campaign/PlayersManager.h"

void AIManager::OnTurnEnd()
{
    RecomputePlayerStrengths();
}

void AIManager::RecomputePlayerStrengths()
{
    for (Player* player : PlayersManager::Instance()->AllPlayers())
        player->RecomputeStrength();
}
