/*
 * Routes map clicks by keeping one current mode among five that live as long as the manager. Each
 * switch goes through MakeCurrent, then the chosen mode's Begin receives the hex or order, and
 * SelectHex moves the map's selection. The modes hold a pointer back to the manager and call it to
 * hand on or end an interaction, so control can return here while a Begin is still running.
 * Without a screen no modes exist, and the switching methods return before touching them.
 */
#include "screens/CampaignInteractionsLogicsManager.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "screens/ActionPositionInteractionMode.h"
#include "screens/ArmyInteractionMode.h"
#include "screens/AttackPositionInteractionMode.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/CityInteractionMode.h"
#include "screens/IdleInteraction.h"
#include "screens/InteractionMenu.h"
#include "screens/MapScroller.h"
#include "screens/Spying.h"

CampaignInteractionsLogicsManager::CampaignInteractionsLogicsManager() = default;

// Members are initialised in the order the class declares them, so idle_ already exists when
// current_ takes its address.
CampaignInteractionsLogicsManager::CampaignInteractionsLogicsManager(CampaignMapScreen* screen)
    : screen_(screen), idle_(std::make_unique<IdleInteraction>(this)), army_(std::make_unique<ArmyInteractionMode>(this)),
      city_(std::make_unique<CityInteractionMode>(this)),
      actionPosition_(std::make_unique<ActionPositionInteractionMode>(this)),
      attackPosition_(std::make_unique<AttackPositionInteractionMode>(this)), current_(idle_.get())
{
}

// Defined here because the header only forward-declares the modes, and their unique_ptr members
// need the full types to delete them.
CampaignInteractionsLogicsManager::~CampaignInteractionsLogicsManager() = default;

// Needs a manager made with a screen; otherwise there is no mode to refer to.
CampaignInteractionMode& CampaignInteractionsLogicsManager::Current() const { return *current_; }

bool CampaignInteractionsLogicsManager::IsIdle() const { return current_ == idle_.get(); }

// Does not reset the mode being left. The position flag follows from the new mode, which overrides
// an earlier SetPicksPosition.
void CampaignInteractionsLogicsManager::MakeCurrent(CampaignInteractionMode* mode)
{
    current_ = mode;
    picksPosition_ = mode == actionPosition_.get() || mode == attackPosition_.get();
}

void CampaignInteractionsLogicsManager::SelectHex(CampaignNode* node)
{
    if (screen_)
        screen_->SelectHex(node);
}

void CampaignInteractionsLogicsManager::ReenterSelection(CampaignNode* node, Player* viewer)
{
    if (!screen_ || !node || !viewer)
        return;
    const City* city = CityOn(node);
    // Armies are tested before cities, so a hex with both takes up the army.
    if (node->army && node->army->Owner() != viewer->NationId()) {
        ResetInteraction(nullptr);
        screen_->SelectHex(node);
    } else if (node->army) {
        InteractWithArmyAt(node, false, 0);
    } else if (city && city->Owner() == viewer->NationId()) {
        InteractWithCityAt(node, false, false, false, false);
    } else if (city && city->IsRevealedTo(viewer)) {
        // A city already revealed can still be spied on while its owner has others the viewer has
        // not seen.
        InteractWithCityAt(node, false, true, !OwnerCitiesAllRevealedTo(city->Owner(), viewer), false);
    } else if (city) {
        InteractWithCityAt(node, false, false, true, false);
    }
}

void CampaignInteractionsLogicsManager::ResetInteraction(CampaignNode* hex)
{
    if (!screen_)
        return;
    MakeCurrent(idle_.get());
    if (hex)
        idle_->Act(hex, false);
}

void CampaignInteractionsLogicsManager::CancelAll()
{
    if (!screen_)
        return;
    // Reset rather than Cancel: cancelling a move-and-merge, for one, would select its army again.
    army_->Reset();
    city_->Reset();
    actionPosition_->Reset();
    attackPosition_->Reset();
    idle_->ForgetSpyTarget();
    MakeCurrent(idle_.get());
}

void CampaignInteractionsLogicsManager::BeginArmy(CampaignNode* node, bool openMenu)
{
    MakeCurrent(army_.get());
    army_->Begin(node, screen_->GetHexMap(), screen_->Commands(), screen_->CurrentPlayer(), openMenu);
    SelectHex(node);
}

void CampaignInteractionsLogicsManager::InteractWithArmyAt(CampaignNode* node, bool peek, u32 openMenu)
{
    // Counted before the screen test, so a manager without a screen still records the call. A null
    // node or one without a map also counts as a selection ended.
    ++interactions_;
    if (!node || !node->map)
        ++selectionsEnded_;
    if (!screen_ || !node)
        return;
    if (peek) {
        idle_->PeekAt(node);
        return;
    }
    if (node->map && node->army) {
        BeginArmy(node, openMenu != 0);
        return;
    }
    // No hex given: the army on the selected hex is selected again, when it is still there.
    CampaignNode* selected = screen_->SelectedHex();
    const Player* player = screen_->CurrentPlayer();
    // The owner is checked because the selected hex may hold another player's army; failing that,
    // the map goes idle.
    if (!node->map && selected && selected->army && player && selected->army->Owner() == player->NationId()) {
        BeginArmy(selected, openMenu != 0);
        return;
    }
    ResetInteraction(nullptr);
}

// The first flag is not used, so passing it changes nothing.
void CampaignInteractionsLogicsManager::InteractWithCityAt(CampaignNode* node, bool, bool revealed, bool canSpy,
                                                           bool openMenu)
{
    if (!screen_ || !node)
        return;
    MakeCurrent(city_.get());
    city_->Begin(node, screen_->GetHexMap(), screen_->CurrentPlayer(), revealed, canSpy, openMenu);
    SelectHex(node);
}

void CampaignInteractionsLogicsManager::OpenCityAt(CampaignNode* node)
{
    if (!screen_ || !node)
        return;
    if (City* city = CitiesManager::Instance()->FindCity(node->coord, NoNation))
        screen_->Controller()->ToCityManagementMode(city, true);
}

void CampaignInteractionsLogicsManager::ChooseAttackPosition(std::vector<HexCoord> approach, ReachSet reach,
                                                             std::vector<HexCoord> targets, Army* army, bool mergeAll)
{
    // The mode reads the first approach hex unchecked, so empty lists are stopped here.
    if (!screen_ || targets.empty() || approach.empty())
        return;
    screen_->CentreOnHex(targets.front());
    SelectHex(screen_->GetHexMap()->HexAtCoord(targets.front()));
    // Must precede Begin, which carries out the whole order and normally ends by making the idle
    // map current. The other way round, the finished mode would stay current.
    MakeCurrent(attackPosition_.get());
    attackPosition_->Begin(std::move(approach), std::move(reach), std::move(targets), army, mergeAll);
}

void CampaignInteractionsLogicsManager::ChooseActionPosition(HexCoord hex, std::vector<HexCoord> options, Army* army)
{
    // Watchers are told first, even without a screen or options, and before the options are moved
    // into the mode.
    CampaignMapWatcher::Notify([&](CampaignMapWatcher& watcher) { watcher.PositionOffered({hex, options, army}); });
    // Set by hand because the return below can skip MakeCurrent; with no options the flag is on
    // while the current mode stays as it was.
    picksPosition_ = true;
    if (!screen_ || options.empty())
        return;
    screen_->CentreOnHex(options.front());
    MakeCurrent(actionPosition_.get());
    SelectHex(screen_->GetHexMap()->HexAtCoord(options.front()));
    actionPosition_->Begin(army, std::move(options));
}
