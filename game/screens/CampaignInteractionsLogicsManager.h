#pragma once
// Chooses what a click on the campaign map does with the selected army. The interactions come
// with the map's interaction screens; until then the calls the orders make are recorded.
#include "campaign/HexCoord.h"

#include <vector>

class Army;
class CampaignNode;

class CampaignInteractionsLogicsManager {
public:
    struct Choice {
        HexCoord hex;
        std::vector<HexCoord> options;
        Army* army;
    };

    virtual ~CampaignInteractionsLogicsManager() = default;
    // A node without a map (the default node) ends the selection.
    virtual void InteractWithArmyAt(CampaignNode* node, bool peek, u32 flags);
    virtual void ChooseActionPosition(HexCoord hex, std::vector<HexCoord> options, Army* army)
    {
        choices_.push_back({hex, std::move(options), army});
        picksPosition_ = true;
    }
    // True in the attack-position and action-position modes: the selected hex is a target.
    bool PicksPosition() const { return picksPosition_; }
    void SetPicksPosition(bool on) { picksPosition_ = on; }

    u32 SelectionsEnded() const { return selectionsEnded_; }
    u32 Interactions() const { return interactions_; }
    const std::vector<Choice>& Choices() const { return choices_; }

private:
    u32 selectionsEnded_ = 0;
    u32 interactions_ = 0;
    std::vector<Choice> choices_;
    bool picksPosition_ = false;
};
