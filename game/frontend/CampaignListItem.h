#pragma once
// A row of the campaign lists of the set-up pages: one campaign, its name on the row face.
#include "frontend/MenuListRow.h"

class CampaignListItem : public MenuListRow {
public:
    explicit CampaignListItem(u32 campaignId);

    u32 CampaignId() const { return campaignId_; }
    // The campaign of a list's row; 31 (no campaign) for none or a row of another kind.
    static u32 CampaignOf(ListItem* row);

private:
    u32 campaignId_;
};
