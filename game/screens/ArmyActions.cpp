/*
 * Carries out the orders queued on the map screen, working through the map, the managers and the
 * controller's modes. A start that returns false asks to be started again: an attack scrolls to
 * its target first and resolves on the next start. A walk outlasts its start and is over when the
 * map has no walking army. The orders keep plain pointers to armies and cities, so these must
 * still exist when the order starts.
 */
#include "screens/ArmyActions.h"

#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/PlayersManager.h"
#include "screens/ArmyCommandsImpl.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapScroller.h"

namespace {
void ScrollToHex(MapScroller* scroller, HexCoord hex, bool force)
{
    // An order without a scroller still runs; it just leaves the view where it is.
    if (!scroller)
        return;
    Ostrel::Vector2 at;
    HexMap::HexPosition(at, hex);
    scroller->ScrollTo(at, nullptr, force);
}
} // namespace

bool AttackAction::Start()
{
    PlayersManager* players = PlayersManager::Instance();
    const bool attackerHuman = players->IsHumanNation(attacker_->Owner());
    // The stage is set before returning false, so the next start passes this block and resolves
    // the attack.
    if (stage_ == 0) {
        ScrollToHex(scroller_, target_, attackerHuman);
        stage_ = 1;
        return false;
    }
    // The movement is spent before the outcome is known, so even an attack that finds nothing
    // foreign costs it.
    attacker_->movementLeft = 0;
    // Taking a city moves the attacker's units into its garrison and deletes the emptied army.
    const NationId attackerNation = attacker_->Owner();
    const HexCoord attackerHex = attacker_->Position();
    bool humanInvolved = attackerHuman;
    bool battle = false;
    Army* defender = ArmiesManager::Instance()->ArmyAt(target_.Packed(), NoNation);
    if (defender && defender->Owner() != attacker_->Owner()) {
        battle = true;
        humanInvolved = humanInvolved || players->IsHumanNation(defender->Owner());
    }
    City* city = CitiesManager::Instance()->FindCity(target_, NoNation);
    bool taken = false;
    // A garrison with units replaces a foreign army found on the same hex as the defender. An
    // empty garrison marks the city as taken, but if an army was found above, the battle comes
    // first and the capture below is not reached.
    if (city && city->Owner() != attacker_->Owner()) {
        if (city->Garrison() && city->Garrison()->UnitCount() > 0) {
            defender = city->Garrison();
            battle = true;
        } else {
            taken = true;
        }
        humanInvolved = humanInvolved || players->IsHumanNation(city->Owner());
    }
    if (battle) {
        // A battle resolved at once may remove the attacker: the view goes to where it stood.
        ScrollToHex(scroller_, attackerHex, humanInvolved);
        controller_->ToAttackMode(attacker_, defender, map_->HexAtCoord(target_));
        return true;
    }
    // Neither a foreign army nor a foreign city: the attack only ends the attacker's movement.
    if (!city || city->Owner() == attacker_->Owner())
        return true;
    // Read before the capture changes the city's owner. Here the city is foreign and there was no
    // battle, so its garrison was missing or empty and taken is true.
    const NationId defenderNation = city->Owner();
    // The message tells a human owner that another side's nation, not a human one, came for the
    // city.
    if (!attackerHuman && players->IsHumanNation(defenderNation))
        screen_->ShowAttackMessage(attackerNation, defenderNation, false, city, taken);
    if (taken) {
        CitiesManager::Instance()->CaptureCity(attacker_, city);
        ScrollToHex(scroller_, target_, humanInvolved);
        if (CampaignNode* hex = map_ ? map_->HexAtCoord(target_) : nullptr) {
            Ostrel::Vector2 origin;
            hex->CameraOrigin(origin);
            hex->UpdateVisibility(origin);
        }
    }
    // The attacker may be gone after the capture, so the check and the marker use the nation and
    // hex copied earlier.
    CheckEliminationAfterBattle(attackerNation, defenderNation, screen_);
    if (map_)
        map_->RefreshMarker(attackerHex);
    return true;
}

bool GoToGarrisonAction::Start()
{
    if (peek_)
        controller_->ToPeekArmiesModeEx(city_->Garrison(), true);
    else
        controller_->ToSplitArmiesMode(city_->Garrison(), true);
    return true;
}

bool SetCityModeAction::Start()
{
    controller_->ToCityManagementMode(city_, flag_ != 0);
    return true;
}

bool MoveArmyAction::Start()
{
    map_->StartWalk(army_, path_);
    return true;
}

// Any walking army keeps this order open; the map is not asked whether it is army_.
bool MoveArmyAction::IsDone() { return map_->WalkingArmy() == nullptr; }

bool MergeAction::Start()
{
    // Without the immediate flag nothing moves here: the merge screen gets both armies.
    if (immediate_ == 0) {
        controller_->ToMergeArmiesMode(a_, b_, mode_ != 0);
        return true;
    }
    // Only as many units as b has room for move; a is removed only when it is emptied.
    MoveUnitsWithRoom(a_, b_, a_->Units());
    // With four units in a and room for two in b, two move and a stays on the map with the other
    // two.
    if (a_->UnitCount() == 0)
        ArmiesManager::Instance()->RemoveArmy(a_);
    b_->movementLeft = 0;
    b_->FinishMoves();
    if (map_)
        map_->RefreshMarker(b_->Position());
    controller_->RedrawMinimap();
    controller_->RefreshNodeInfo();
    // When b stands in a city, clearing the flag also matters later: FormArmyFromGarrison passes
    // it to StartTurnIf for an army that leaves the garrison.
    if (City* city = CitiesManager::Instance()->FindCity(b_->Position(), NoNation)) {
        city->RefreshMapSprites();
        city->SetVisitable(false);
    }
    controller_->ToDefaultMode();
    return true;
}

bool Wait4DecisionAction::Start()
{
    if (!options_.empty()) {
        interactions_->ChooseActionPosition(hex_, options_, army_);
        return true;
    }
    PlayersManager* players = PlayersManager::Instance();
    // With no hex to choose, a human nation's move ends with the check whether all its moves are
    // done; for other nations the order simply finishes.
    if (players->IsHumanNation(army_->Owner())) {
        CampaignNode none;
        interactions_->InteractWithArmyAt(&none, false, 0);
        players->CheckAllMovesDone(players->PlayerByNation(army_->Owner()));
    }
    return true;
}
