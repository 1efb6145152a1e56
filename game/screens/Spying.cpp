#include "screens/Spying.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"
#include "screens/MapMessageCard.h"

namespace {

constexpr u32 SpyDoneMessage = 16;
constexpr u32 SpyCaughtMessage = 7;

} // namespace

bool PaySpyAndDraw(const Player& spy, u32 price, u32 chance)
{
    CitiesManager::Instance()->AddGold(spy.NationId(), static_cast<i16>(-static_cast<i32>(price)), false);
    return GameRandom::Next() % 100 < chance;
}

void ReportCaughtSpy(const Player& spy, PlayerIndex victim, bool severe)
{
    const PlayersManager* players = PlayersManager::Instance();
    if (!players->IsComputerIndex(spy.Index()) && players->IsComputerIndex(victim))
        AIManager::Instance()->OnHostileAct(spy.Index(), victim, severe);
    ShowMessageCard(SpyCaughtMessage, 0);
}

void ReportSpySuccess() { ShowMessageCard(SpyDoneMessage, 0); }

void UseActionWhenLimited()
{
    GameModeSettings* settings = GameModeSettings::Instance();
    if (settings->HasActionLimit())
        settings->UseAction();
}

bool OwnerCitiesAllRevealedTo(NationId owner, Player* viewer)
{
    const Player* player = PlayersManager::Instance()->PlayerByNation(owner);
    return player && player->CitiesRevealedTo(viewer);
}
