/*
 * Supplies the fallback bodies for path costs through armies, balance values and player creation,
 * used when no override replaces them.
 */
#include "campaign/ICampaignAI.h"

#include "campaign/Army.h"
#include "campaign/Player.h"

u8 ICampaignAI::CostThroughArmy(u8 cost, PlayerIndex mover, Army* occupant) const
{
    return static_cast<PlayerIndex>(occupant->OwnerIndex()) == mover ? cost : 255;
}

const AIParams& ICampaignAI::Params() const
{
    // One shared instance, built on the first call, so the returned reference stays valid.
    static const AIParams defaults;
    return defaults;
}

std::unique_ptr<Player> ICampaignAI::CreateComputerPlayer(PlayerIndex index, NationId nation) const
{
    return std::make_unique<Player>(index, nation);
}

