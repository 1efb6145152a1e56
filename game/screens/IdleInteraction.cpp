/*
 * Turns clicks on the campaign map into selections or spying while no army or city is selected.
 * Act sorts a click by what stands on the hex: the viewer's own armies, and cities, are handed to
 * the logics manager, while a foreign army is remembered in spyTarget_. The menu and card
 * operations work on that remembered army later, so it must be set before they are offered. The
 * two spy missions end in SpyDone, which clears it.
 */
#include "screens/IdleInteraction.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/InteractionMenu.h"
#include "screens/MapMessageCard.h"
#include "screens/Spying.h"
#include "ui/TutorialHints.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr u32 PeekText = 15;
constexpr u32 SpyArmyText = 72;
constexpr u32 SpyOwnerText = 73;
constexpr u32 AskSpyArmyMessage = 63;
constexpr u32 NoGoldForArmyMessage = 65;
constexpr u8 UnrevealedCityHint = 24;

} // namespace

CampaignMapScreen& IdleInteraction::Screen() const { return *logics_->Screen(); }

Player* IdleInteraction::Viewer() const { return Screen().CurrentPlayer(); }

void IdleInteraction::Act(CampaignNode* hex, bool primary)
{
    Player* viewer = Viewer();
    if (!hex || !hex->map || !viewer)
        return;
    Army* army = hex->army;
    City* city = CitiesManager::Instance()->FindCity(hex->coord, NoNation);
    // The army is tested before the city, so a click on a garrisoned city goes to the army
    // standing there.
    if (army && army->Owner() == viewer->NationId()) {
        ArmiesManager::Instance()->SetCurrentArmy(army);
        logics_->InteractWithArmyAt(hex, false, 0);
    } else if (army) {
        ActOnForeignArmy(hex, army, primary);
        return;
    } else if (city) {
        ActOnCity(hex, city);
    } else {
        return;
    }
    // A right click opens the menu of what has just been selected.
    CampaignNode* selected = Screen().SelectedHex();
    // Current() is asked only now, after the call above has changed the interaction, so the right
    // click reaches the new one and not this one.
    if (!primary && selected)
        logics_->Current().Act(selected, false);
    Screen().SelectHex(hex);
}

// Handles three cases: an own city becomes the current one, a revealed foreign city is opened as
// known, and an unrevealed one is opened as unknown along with a tutorial hint.
void IdleInteraction::ActOnCity(CampaignNode* hex, City* city)
{
    Player* viewer = Viewer();
    if (city->Owner() == viewer->NationId()) {
        CitiesManager::Instance()->SetCurrentCity(city);
        logics_->InteractWithCityAt(hex, true, false, false, false);
    } else if (city->IsRevealedTo(viewer)) {
        logics_->InteractWithCityAt(hex, false, true, !OwnerCitiesAllRevealedTo(city->Owner(), viewer), false);
    } else {
        logics_->InteractWithCityAt(hex, false, false, true, false);
        TutorialHints::Instance()->ShowOnce(UnrevealedCityHint, 0);
    }
}

void IdleInteraction::ActOnForeignArmy(CampaignNode* hex, Army* army, bool primary)
{
    if (!primary) {
        spyTarget_ = army;
        ShowForeignMenu(hex, army);
        Screen().SelectHex(hex);
        return;
    }
    // The second left click on the same army: the look into it, or the offer to spy on it. A
    // remembered army elsewhere is replaced, so a card never names another army than the one
    // clicked.
    const bool second = spyTarget_ == army && hex == Screen().SelectedHex();
    // A right click sets both the remembered army and the selected hex, so while both still hold,
    // the next left click there already counts as the second.
    if (!second) {
        spyTarget_ = army;
        return;
    }
    if (army->IsRevealedTo(Viewer()))
        PeekSpiedArmy();
    else
        AskSpyOnArmy();
}

void IdleInteraction::AskSpyOnArmy()
{
    // Exactly the price is enough: 75 gold brings up the question, 74 the refusal.
    if (Viewer()->Treasury() >= ArmySpyPrice)
        ShowMessageCard(AskSpyArmyMessage, 1, [this] { SpyOnArmy(); });
    else
        ShowMessageCard(NoGoldForArmyMessage, 0);
}

void IdleInteraction::ShowForeignMenu(CampaignNode* hex, Army* army)
{
    Player* viewer = Viewer();
    const u32 gold = viewer->Treasury();
    InteractionMenu menu(*hex);
    const bool revealed = army->IsRevealedTo(viewer);
    if (revealed) {
        menu.Add(PeekText, [this] { PeekSpiedArmy(); });
    } else if (gold >= ArmySpyPrice) {
        menu.Add(SpyArmyText, [this] { SpyOnArmy(); }, PriceText(ArmySpyPrice));
    } else {
        menu.AddLabel(SpyArmyText, PriceText(ArmySpyPrice));
    }
    const bool ownerWorthSpying =
        !GameModeSettings::Instance()->SpecialRules() && !(revealed && OwnerCitiesAllRevealedTo(army->Owner(), viewer));
    if (ownerWorthSpying) {
        // The greyed entry is given an empty operation, which InteractionMenu replaces with one
        // that does nothing, so choosing it starts no mission.
        if (gold >= OwnerSpyPrice)
            menu.Add(SpyOwnerText, [this] { SpyOnArmyOwner(); }, PriceText(OwnerSpyPrice));
        else
            menu.AddGreyed(SpyOwnerText, {}, PriceText(OwnerSpyPrice));
    }
    menu.Show();
}

void IdleInteraction::Cancel()
{
    Screen().GetHexMap()->ClearHighlights();
    logics_->ResetInteraction(nullptr);
}

// The hex must not be null. One without an army clears the remembered target, and the look is then
// skipped.
void IdleInteraction::PeekAt(CampaignNode* hex)
{
    spyTarget_ = hex->army;
    PeekSpiedArmy();
}

void IdleInteraction::PeekSpiedArmy()
{
    if (!spyTarget_)
        return;
    Army* army = spyTarget_;
    // Forgotten before the mode changes, so nothing that runs during the change finds a stale
    // target.
    spyTarget_ = nullptr;
    Screen().Controller()->ToPeekArmiesModeEx(army, false);
}

// Captures the army itself because SpyDone clears spyTarget_ before the card is closed. The army
// must still exist when the callback runs.
UiCallback IdleInteraction::LookInto(Army* army)
{
    // Closing the success card shows the army as the spies saw it.
    return [this, army] { Screen().Controller()->ToPeekArmiesModeEx(army, false); };
}

// Called after success and failure alike, so a failed attempt uses up a limited action too.
void IdleInteraction::SpyDone()
{
    spyTarget_ = nullptr;
    GameModeSettings::Instance()->UseActionIfLimited();
}

void IdleInteraction::SpyOnArmy()
{
    ContextMenuManager::Instance()->CloseAll();
    Army* army = spyTarget_;
    if (!army)
        return;
    if (SpyMission::PayAndRoll(*Viewer(), SpyMission::OneArmy)) {
        army->AddKnownBy(Viewer());
        // The marker is refreshed after the army has been made known, so that it reflects the new
        // knowledge.
        Screen().GetHexMap()->RefreshMarker(army->Position());
        ReportSpySuccess(LookInto(army));
    } else {
        // The victim is named by player index here, whereas Owner() gives a nation id.
        ReportCaughtSpy(*Viewer(), army->OwnerIndex(), SpyMission::OneArmy);
    }
    SpyDone();
}

void IdleInteraction::SpyOnArmyOwner()
{
    ContextMenuManager::Instance()->CloseAll();
    Army* army = spyTarget_;
    if (!army)
        return;
    if (SpyMission::PayAndRoll(*Viewer(), SpyMission::AllArmies)) {
        if (Player* owner = PlayersManager::Instance()->PlayerByNation(army->Owner()))
            owner->RevealArmiesTo(Viewer());
        ReportSpySuccess(LookInto(army));
        // Refreshes the markers of all armies, not just the clicked one, since the owner's others
        // may stand anywhere on the map.
        for (const Army* each : ArmiesManager::Instance()->AllArmies())
            Screen().GetHexMap()->RefreshMarker(each->Position());
    } else {
        ReportCaughtSpy(*Viewer(), army->OwnerIndex(), SpyMission::AllArmies);
    }
    SpyDone();
}
