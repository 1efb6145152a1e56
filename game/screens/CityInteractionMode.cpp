/*
 * Handles clicks on the map while a city is selected and carries out the entries of that city's
 * menu. Begin stores the hex, the map, the player and the two spying flags; Act then tells a click
 * on the selected city from one that moves the selection elsewhere. The operations find the city
 * again through the stored hex, which Reset clears, so they fetch what they need before they end
 * the interaction. Operations started from a message card run later and check the selection once
 * more.
 */
#include "screens/CityInteractionMode.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/ArmiesManagementScreen.h"
#include "screens/ArmiesSpyScreen.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/CityManagementMode.h"
#include "screens/InteractionMenu.h"
#include "screens/MapMessageCard.h"
#include "screens/Spying.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/GLayerManager.h"
#include "ui/TutorialHints.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr u32 OpenText = 5;
constexpr u32 GarrisonText = 14;
constexpr u32 SortieText = 46;
constexpr u32 SpyCityText = 74;
constexpr u32 SpyNationText = 75;
constexpr u32 ArmyCapMessage = 5;
constexpr u32 EmptyGarrisonMessage = 33;
constexpr u32 AskSpyCityMessage = 62;
constexpr u32 NoGoldForCityMessage = 64;
constexpr u8 SortieHint = 7;
constexpr u8 UnrevealedCityHint = 24;
// The city menu opens this many design pixels right of and below the hex.
constexpr f32 MenuOffset = 30.0f;
constexpr f32 DesignX = 2.1333334f;
constexpr f32 DesignY = 1.875f;

} // namespace

// Looked up from the hex on each call, so it is null as soon as Reset has cleared the selection.
City* CityInteractionMode::TheCity() const { return cityHex_ ? CityOn(cityHex_) : nullptr; }

bool CityInteractionMode::IsOwn(const City* city) const
{
    return city && player_ && city->Owner() == player_->NationId();
}

bool CityInteractionMode::OwnerWorthSpying(const City* city) const
{
    return !OwnerCitiesAllRevealedTo(city->Owner(), player_);
}

// The hex must not be null once a map is given. The fields are filled before ShowMenu, which reads
// them and may end the interaction again at once.
void CityInteractionMode::Begin(CampaignNode* hex, HexMap* map, Player* player, bool revealed, bool canSpy,
                                bool openMenu)
{
    cityHex_ = hex;
    map_ = map;
    player_ = player;
    revealed_ = revealed;
    canSpy_ = canSpy;
    if (map_)
        map_->HighlightReachable(StepsAt({hex->coord}), nullptr);
    if (openMenu)
        ShowMenu();
}

// Highlights are cleared while map_ is still known. The two flags keep their old values, which do
// no harm because Begin overwrites them. The logics manager is not told here; End does that, and
// MoveSelection hands it the next selection instead.
void CityInteractionMode::Reset()
{
    if (map_)
        map_->ClearHighlights();
    cityHex_ = nullptr;
    map_ = nullptr;
    player_ = nullptr;
}

void CityInteractionMode::End()
{
    Reset();
    logics_->ResetInteraction(nullptr);
}

void CityInteractionMode::Cancel() { End(); }

// A hex that belongs to no map is ignored and leaves the selection as it is, while a selection
// that has lost its city or player is ended.
void CityInteractionMode::Act(CampaignNode* hex, bool primary)
{
    if (!hex || !hex->map)
        return;
    City* city = TheCity();
    if (!city || !player_) {
        End();
        return;
    }
    if (hex != cityHex_) {
        MoveSelection(hex, primary);
        return;
    }
    if (primary)
        PrimaryOnCity(city);
    else
        ShowMenu();
}

// Asks the city itself whether it is revealed instead of relying on revealed_. The treasury must
// exceed the price: with a price of 150, a player with 150 gold gets the refusal and one with 151
// gets the question.
void CityInteractionMode::PrimaryOnCity(City* city)
{
    if (city->IsRevealedTo(player_) || IsOwn(city)) {
        OpenCity();
    } else if (!canSpy_) {
        ShowMenu();
    } else if (OwnerWorthSpying(city) && player_->Treasury() > CitySpyPrice) {
        ShowMessageCard(AskSpyCityMessage, 1, [this] { SpyCity(); });
    } else {
        ShowMessageCard(NoGoldForCityMessage, 0);
    }
}

void CityInteractionMode::MoveSelection(CampaignNode* hex, bool primary)
{
    City* city = CityOn(hex);
    // Kept in a local because Reset clears player_, and the ownership tests below still need it.
    Player* player = player_;
    Reset();
    // A city goes before an army on the same hex. With neither there the selection just ends; a
    // foreign army ends it on a primary click, and on a secondary one its hex is handed to the
    // manager.
    if (!city && !hex->army) {
        logics_->ResetInteraction(nullptr);
    } else if (city && city->Owner() == player->NationId()) {
        logics_->InteractWithCityAt(hex, false, false, false, !primary);
    } else if (!city && hex->army->Owner() == player->NationId()) {
        logics_->InteractWithArmyAt(hex, false, primary ? 0 : 1);
    } else if (city) {
        SelectForeignCity(hex, city, primary, player);
    } else {
        logics_->ResetInteraction(primary ? nullptr : hex);
    }
}

void CityInteractionMode::SelectForeignCity(CampaignNode* hex, City* city, bool primary, Player* player)
{
    const bool revealed = city->IsRevealedTo(player);
    // An unrevealed city can be spied on with either button. A revealed one offers it only on a
    // secondary click and only while its owner has other cities still hidden, which leaves the
    // nation-wide mission as the useful one.
    const bool canSpy = !revealed || (!primary && !OwnerCitiesAllRevealedTo(city->Owner(), player));
    logics_->InteractWithCityAt(hex, false, revealed, canSpy, !primary);
    if (!revealed)
        TutorialHints::Instance()->ShowOnce(UnrevealedCityHint, 0);
}

// An entry that can't be used stays in the menu as a label with its price. With prices of 150 and
// 400, a player with 300 gold can choose the single city but sees the nation as a label. A city
// already revealed drops the first entry and keeps the second.
void CityInteractionMode::AddSpyEntries(InteractionMenu& menu, City* city)
{
    const bool worth = OwnerWorthSpying(city);
    const u32 gold = player_->Treasury();
    if (!revealed_) {
        if (worth && gold > CitySpyPrice)
            menu.Add(SpyCityText, [this] { SpyCity(); }, PriceText(CitySpyPrice));
        else
            menu.AddLabel(SpyCityText, PriceText(CitySpyPrice));
    }
    if (worth && gold > NationSpyPrice)
        menu.Add(SpyNationText, [this] { SpyNation(); }, PriceText(NationSpyPrice));
    else
        menu.AddLabel(SpyNationText, PriceText(NationSpyPrice));
}

void CityInteractionMode::ShowMenu()
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    City* city = TheCity();
    // Without a city, under special rules or with city management switched off there is no menu,
    // and the selection is given up too.
    if (!city || settings->SpecialRules() || !settings->CityManagement()) {
        End();
        return;
    }
    const GLayerManager* layers = GLayerManager::Instance();
    // The factors turn design pixels into screen pixels: 30 become 64 across and 56.25 down.
    InteractionMenu menu(*cityHex_, DesignX * layers->PixelsToWorldX(MenuOffset),
                         DesignY * layers->PixelsToWorldY(MenuOffset));
    if (revealed_ || IsOwn(city))
        menu.Add(OpenText, [this] { OpenCity(); });
    if (revealed_) {
        menu.Add(GarrisonText, [this] { ViewGarrison(); });
    } else if (IsOwn(city)) {
        // Greyed entries still get their operation. ManageGarrison and Sortie test the same
        // conditions themselves and answer with a message that names the obstacle.
        const bool empty = city->IsGarrisonEmpty();
        if (empty)
            menu.AddGreyed(GarrisonText, [this] { ManageGarrison(); });
        else
            menu.Add(GarrisonText, [this] { ManageGarrison(); });
        if (empty || !ArmiesManager::Instance()->CanCreateArmy(city->Owner()))
            menu.AddGreyed(SortieText, [this] { Sortie(); });
        else
            menu.Add(SortieText, [this] { Sortie(); });
    }
    // The owner is tested here as well, so a player's own city gets no spying entries whatever
    // canSpy_ says.
    if (canSpy_ && !IsOwn(city))
        AddSpyEntries(menu, city);
    menu.Show();
}

// Also runs when the card after a successful spy mission closes. The second argument makes the
// screen view-only for a foreign city the player may look into, while the player's own city opens
// for management.
void CityInteractionMode::OpenCity()
{
    ContextMenuManager::Instance()->CloseAll();
    City* city = TheCity();
    if (city)
        logics_->Screen()->Controller()->ToCityManagementMode(city, revealed_ && !IsOwn(city));
}

void CityInteractionMode::ViewGarrison()
{
    City* city = TheCity();
    if (!city)
        return;
    if (city->IsGarrisonEmpty())
        ShowMessageCard(EmptyGarrisonMessage, 0);
    else
        GameStateManager::Instance()->Push(new ArmiesSpyScreen(city->Garrison(), 0));
    // The selection ends in both cases; the pushed screen holds the garrison and does not depend
    // on it.
    End();
}

void CityInteractionMode::ManageGarrison()
{
    City* city = TheCity();
    if (!city)
        return;
    CampaignMapScreenController* controller = logics_->Screen()->Controller();
    // City and controller are fetched first, because after End the city can no longer be found
    // through the hex.
    End();
    if (city->IsGarrisonEmpty()) {
        ShowMessageCard(EmptyGarrisonMessage, 0);
        return;
    }
    // The garrison beside a new army of the city's owner; a new army formed there is placed next
    // to the city, and closing without one comes back to the map.
    GameStateManager::Instance()->Push(
        new ArmiesManagementScreen(ArmiesManagementScreen::GarrisonSetup(*city, controller, true)));
}

// Checks what LeadGarrisonOut takes for granted: a garrison with units and room for one more army.
// The result is worked out before End, and the refusal is shown after it.
void CityInteractionMode::Sortie()
{
    TutorialHints::Instance()->ShowOnce(SortieHint, 0);
    City* city = TheCity();
    if (!city)
        return;
    CampaignMapScreenController* controller = logics_->Screen()->Controller();
    ArmiesManager* armies = ArmiesManager::Instance();
    const bool canLeave = !city->IsGarrisonEmpty() && armies->CanCreateArmy(city->Owner());
    End();
    if (!canLeave) {
        // An empty garrison is named first, even when the army limit is reached too.
        ShowMessageCard(city->IsGarrisonEmpty() ? EmptyGarrisonMessage : ArmyCapMessage, 0);
        return;
    }
    // The new army is numbered after those that exist: an owner with three armies gets the ordinal
    // text for 4 as the name.
    const u8 ordinal = static_cast<u8>(armies->ArmiesOf(city->Owner()).size() + 1);
    CityManagementMode::LeadGarrisonOut(*city, *controller, OrdinalText(ordinal));
}

// The selection is left in place, unlike in SpyNation, because the card's callback calls OpenCity,
// which needs the hex. The action is used up whether the mission succeeds or fails, but not when
// the city or player is gone.
void CityInteractionMode::SpyCity()
{
    ContextMenuManager::Instance()->CloseAll();
    City* city = TheCity();
    if (!city || !player_)
        return;
    if (SpyMission::PayAndRoll(*player_, SpyMission::OneCity)) {
        city->AddSpiedBy(player_);
        map_->RefreshMarker(city->Hex());
        // Must be set before the card can close: OpenCity passes this flag on as view-only, and
        // without it a foreign city would open for management.
        revealed_ = true;
        // Closing the card opens the city as the spies saw it.
        ReportSpySuccess([this] { OpenCity(); });
    } else {
        // A nation without a player has nobody to report the caught spy to.
        const Player* owner = PlayersManager::Instance()->PlayerByNation(city->Owner());
        if (owner)
            ReportCaughtSpy(*player_, owner->Index(), SpyMission::OneCity);
    }
    GameModeSettings::Instance()->UseActionIfLimited();
}

// Succeeds or fails for the whole nation and ends the interaction either way.
void CityInteractionMode::SpyNation()
{
    ContextMenuManager::Instance()->CloseAll();
    City* city = TheCity();
    if (!city || !player_)
        return;
    Player* owner = PlayersManager::Instance()->PlayerByNation(city->Owner());
    if (SpyMission::PayAndRoll(*player_, SpyMission::AllCities)) {
        // Revealing comes before the markers are refreshed, so that they are redrawn from the new
        // state.
        if (owner)
            owner->RevealCitiesTo(player_);
        for (const City* each : CitiesManager::Instance()->CitiesOf(city->Owner()))
            map_->RefreshMarker(each->Hex());
        // Closing the card opens the city the mission started from, now open to the player.
        CampaignMapScreenController* controller = logics_->Screen()->Controller();
        // Holds the controller and the city by value, since End below clears the selection long
        // before the card is closed.
        ReportSpySuccess([controller, city] { controller->ToCityManagementMode(city, true); });
    } else if (owner) {
        ReportCaughtSpy(*player_, owner->Index(), SpyMission::AllCities);
    }
    End();
    GameModeSettings::Instance()->UseActionIfLimited();
}
