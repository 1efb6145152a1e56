#pragma once
// The campaign map while nothing is selected: a click on the player's own army or city selects it
// (its interaction takes over; a right click opens its menu at once); a click on a foreign army
// offers a look into a known army or spying on it (75 gold, three chances in four) or on its owner
// (500 gold, three in five) as a menu on a right click and as a card on a second left click. A
// failed spy angers a computer owner; the gold is paid either way.
#include "core/Types.h"

#include "screens/CampaignInteractionMode.h"
#include "screens/SpyMission.h"
#include "ui/UiCallback.h"

class Army;
class City;
class CampaignInteractionsLogicsManager;
class CampaignMapScreen;
class Player;

class IdleInteraction : public CampaignInteractionMode {
public:
    static constexpr u32 ArmySpyPrice = SpyMission::TermsOf(SpyMission::OneArmy).cost;
    static constexpr u32 OwnerSpyPrice = SpyMission::TermsOf(SpyMission::AllArmies).cost;

    explicit IdleInteraction(CampaignInteractionsLogicsManager* logics) : logics_(logics) {}
    void Act(CampaignNode* hex, bool primary) override;
    void Cancel() override;

    // The look into the army on the hex (any owner), on the army spy screen.
    void PeekAt(CampaignNode* hex);
    // The menu and card operations; each works on the remembered foreign army and forgets it.
    void PeekSpiedArmy();
    void SpyOnArmy();
    void SpyOnArmyOwner();
    Army* SpyTarget() const { return spyTarget_; }
    void ForgetSpyTarget() { spyTarget_ = nullptr; }

private:
    CampaignMapScreen& Screen() const;
    Player* Viewer() const;
    void ActOnForeignArmy(CampaignNode* hex, Army* army, bool primary);
    void AskSpyOnArmy();
    void ShowForeignMenu(CampaignNode* hex, Army* army);
    void ActOnCity(CampaignNode* hex, City* city);
    void SpyDone();
    UiCallback LookInto(Army* army);

    CampaignInteractionsLogicsManager* logics_;
    Army* spyTarget_ = nullptr;
};
