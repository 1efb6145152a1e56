#pragma once
// The campaign map screen as far as the campaign model needs it yet: it takes the offer to end the
// turn that the players manager makes when all of a human's armies have moved.
#include "core/Types.h"

class CampaignMapScreen {
public:
    CampaignMapScreen() = default;
    virtual ~CampaignMapScreen() = default;

    // Offers the human player the end of the turn.
    virtual void OfferEndTurn() { ++endTurnOffers_; }
    u32 EndTurnOffers() const { return endTurnOffers_; }

private:
    u32 endTurnOffers_ = 0;
};
