/*
 * Builds a named row from a campaign id and recovers the id from a plain ListItem; the
 * dynamic_cast yields null for a null row too, giving NoCampaign.
 */
#include "frontend/CampaignListItem.h"

#include "campaign/GameModeSettings.h"
#include "shell/GameTexts.h"

namespace {
constexpr u32 CentredBothWays = 0x90;
} // namespace

CampaignListItem::CampaignListItem(u32 campaignId)
    : MenuListRow(GameTexts::Instance()->CampaignName(static_cast<u8>(campaignId)), 1.0f, CentredBothWays)
    , campaignId_(campaignId)
{
}

u32 CampaignListItem::CampaignOf(ListItem* row)
{
    const auto* campaign = dynamic_cast<const CampaignListItem*>(row);
    return campaign ? campaign->campaignId_ : GameModeSettings::NoCampaign;
}
