#pragma once
// After an army has walked next to other armies or cities, the hexes around it that offer a
// follow-up order light up: a left click merges with an own army or city (at once when the units
// fit, else on the armies management screen) or attacks a foreign one; a right click offers the
// same as a menu. Any other click ends the choice and selects what was clicked.
#include "campaign/HexCoord.h"
#include "screens/CampaignInteractionMode.h"

#include <vector>

class Army;
class CampaignInteractionsLogicsManager;

class ActionPositionInteractionMode : public CampaignInteractionMode {
public:
    explicit ActionPositionInteractionMode(CampaignInteractionsLogicsManager* logics) : logics_(logics) {}
    void Begin(Army* army, std::vector<HexCoord> options);
    void Act(CampaignNode* hex, bool primary) override;
    void Cancel() override { Finish(); }
    void Finish();

    // Forgets the army, its options and the lit hexes, handing nothing on.
    void Reset();

    Army* WaitingArmy() const { return army_; }
    const std::vector<HexCoord>& Options() const { return options_; }

private:
    void MergeChosen(Army* target, bool isGarrison);
    void MergeViaScreen();
    void AttackChosen();
    void Menu(CampaignNode* hex, u32 text, void (ActionPositionInteractionMode::*action)());

    CampaignInteractionsLogicsManager* logics_;
    Army* army_ = nullptr;
    std::vector<HexCoord> options_;
    CampaignNode* chosen_ = nullptr;
};
