#include "screens/SpyMission.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "core/GameRandom.h"

namespace {
constexpr SpyMission::Terms MissionTerms[SpyMission::KindCount] = {
    {150, 75, false},
    {400, 60, true},
    {75, 75, false},
    {500, 60, true},
};
} // namespace

const SpyMission::Terms& SpyMission::TermsOf(Kind kind)
{
    return MissionTerms[kind];
}

bool SpyMission::Affordable(u16 treasury, Kind kind)
{
    return treasury > TermsOf(kind).cost;
}

bool SpyMission::PayAndRoll(const Player& spy, Kind kind)
{
    const Terms& terms = TermsOf(kind);
    CitiesManager::Instance()->AddGold(spy.NationId(), static_cast<i16>(-static_cast<i32>(terms.cost)), false);
    return GameRandom::Next() % 100 < terms.chance;
}

bool SpyMission::Caught(const Player& spy, PlayerIndex victim, Kind kind)
{
    if (!PlayersManager::Instance()->IsComputerIndex(victim))
        return false;
    AIManager::Instance()->OnHostileAct(spy.Index(), victim, TermsOf(kind).severe);
    return true;
}
