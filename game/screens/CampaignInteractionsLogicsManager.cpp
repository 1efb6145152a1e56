#include "screens/CampaignInteractionsLogicsManager.h"

#include "campaign/CampaignNode.h"

void CampaignInteractionsLogicsManager::InteractWithArmyAt(CampaignNode* node, bool, u32)
{
    ++interactions_;
    if (!node || !node->map)
        ++selectionsEnded_;
}
