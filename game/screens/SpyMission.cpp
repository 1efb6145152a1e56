/*
 * Charges a spy mission, draws its outcome and passes a caught spy on to the computer victim, with
 * the figures read from TermsOf.
 */
#include "screens/SpyMission.h"

#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "core/GameRandom.h"

bool SpyMission::Affordable(u16 treasury, Kind kind)
{
    return treasury > TermsOf(kind).cost;
}

bool SpyMission::PayAndRoll(const Player& spy, Kind kind)
{
    const Terms terms = TermsOf(kind);
    CitiesManager::Instance()->AddGold(spy.NationId(), static_cast<i16>(-static_cast<i32>(terms.cost)), false);
    // The remainder runs from 0 to 99, so a chance of 75 wins on 0 to 74.
    return GameRandom::Next() % 100 < terms.chance;
}

bool SpyMission::Caught(const Player& spy, PlayerIndex victim, Kind kind)
{
    if (!PlayersManager::Instance()->IsComputerIndex(victim))
        return false;
    AIManager::Instance()->OnHostileAct(spy.Index(), victim, TermsOf(kind).severe);
    return true;
}
