#pragma once
// A per-turn step: run for a nation when that nation's turn ends.
#include "campaign/CampaignIds.h"

class TimedEntity {
public:
    virtual ~TimedEntity() = default;
    virtual void OnTurn(NationId nation) = 0;
};
