/*
 * Shows the cards that end a spy mission, lets a computer victim react to a human spy, and answers
 * whether a nation's cities are already revealed.
 */
#include "screens/Spying.h"

#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "screens/MapMessageCard.h"

#include <utility>

namespace {

constexpr u32 SpyDoneMessage = 16;
constexpr u32 SpyCaughtMessage = 7;

} // namespace

void ReportCaughtSpy(const Player& spy, PlayerIndex victim, SpyMission::Kind kind)
{
    if (!PlayersManager::Instance()->IsComputerIndex(spy.Index()))
        SpyMission::Caught(spy, victim, kind);
    ShowMessageCard(SpyCaughtMessage, 0);
}

void ReportSpySuccess(UiCallback then) { ShowMessageCard(SpyDoneMessage, 0, std::move(then)); }

bool OwnerCitiesAllRevealedTo(NationId owner, Player* viewer)
{
    const Player* player = PlayersManager::Instance()->PlayerByNation(owner);
    // A nation without a player gives false.
    return player && player->CitiesRevealedTo(viewer);
}
