/*
 * Lets the player pick a target for an army among highlighted hexes and turns the click into a
 * merge or an attack. Begin stores the army and lights the options; Act decides by who owns what
 * stands on the clicked hex, and either acts at once or offers the action in a menu. The merge and
 * attack paths give their command, clear the mode and end the interaction. Other clicks go to
 * Finish, which makes the clicked hex an ordinary selection.
 */
#include "screens/ActionPositionInteractionMode.h"

#include "screens/ArmyCommandsImpl.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/InteractionMenu.h"

namespace {

constexpr u32 MergeArmyText = 6;
constexpr u32 AttackText = 19;
constexpr u32 MergeCityText = 31;
// Two armies whose units number fewer than this merge without the armies management screen.
constexpr u32 DirectMergeBelow = 7;

} // namespace

void ActionPositionInteractionMode::Begin(Army* army, std::vector<HexCoord> options)
{
    army_ = army;
    options_ = std::move(options);
    chosen_ = nullptr;
    HexMap* map = logics_->Screen()->GetHexMap();
    // Reads the member, since the parameter has just been moved from.
    ReachSet steps = StepsAt(options_);
    // The options hold armies and cities: they light up as neighbours of the army's hex.
    map->HighlightReachable(std::move(steps), army ? map->HexAtCoord(army->Position()) : nullptr);
}

void ActionPositionInteractionMode::Act(CampaignNode* hex, bool primary)
{
    if (!hex || !hex->map)
        return;
    // Stored before the checks so that Finish can select this hex even when it is no valid target.
    chosen_ = hex;
    // The highlight set by Begin is the test for an option; options_ itself is not searched.
    if (!army_ || !hex->HasFlag(CampaignNodeFlag::Highlighted)) {
        Finish();
        return;
    }
    City* city = CityOn(hex);
    const NationId nation = army_->Owner();
    // The city is tested before the army, so on a hex of an own city the merge goes to the
    // garrison even if an army is there too.
    if (city && city->Owner() == nation) {
        if (primary)
            MergeChosen(city->Garrison(), true);
        else
            Menu(hex, MergeCityText, &ActionPositionInteractionMode::MergeViaScreen);
    } else if (hex->army && hex->army->Owner() == nation) {
        if (primary)
            MergeChosen(hex->army, false);
        else
            Menu(hex, MergeArmyText, &ActionPositionInteractionMode::MergeViaScreen);
    } else if (hex->army || city) {
        // Whatever is left here belongs to another nation, be it an army or a city.
        if (primary)
            AttackChosen();
        else
            Menu(hex, AttackText, &ActionPositionInteractionMode::AttackChosen);
    } else {
        Finish();
    }
}

void ActionPositionInteractionMode::Menu(CampaignNode* hex, u32 text, void (ActionPositionInteractionMode::*action)())
{
    InteractionMenu menu(*hex);
    // The action takes no arguments: it finds its army and target in army_ and chosen_, which must
    // still be set when the entry is picked.
    menu.Add(text, [this, action] { (this->*action)(); });
    menu.Show([this] { Finish(); });
}

void ActionPositionInteractionMode::MergeChosen(Army* target, bool isGarrison)
{
    // Armies of 3 and 3 units make 6 and merge directly; 3 and 4 make 7 and go through the
    // management screen.
    const bool direct = army_->UnitCount() + target->UnitCount() < DirectMergeBelow;
    // The command comes before Reset, which sets army_ to null.
    logics_->Screen()->Commands()->Merge(army_, target, isGarrison ? 1 : 0, direct ? 1 : 0);
    Reset();
    logics_->ResetInteraction(nullptr);
}

void ActionPositionInteractionMode::MergeViaScreen()
{
    if (!army_ || !chosen_)
        return;
    // The target is found again from the chosen hex, city first as in Act.
    City* city = CityOn(chosen_);
    Army* target = city ? city->Garrison() : chosen_->army;
    if (!target) {
        Finish();
        return;
    }
    // The last 0 asks for the management screen, however few units there are.
    logics_->Screen()->Commands()->Merge(army_, target, city ? 1 : 0, 0);
    Reset();
    logics_->ResetInteraction(nullptr);
}

void ActionPositionInteractionMode::AttackChosen()
{
    if (!army_ || !chosen_)
        return;
    const HexCoord target = chosen_->coord;
    logics_->Screen()->Commands()->Attack(army_, &target);
    Reset();
    logics_->ResetInteraction(nullptr);
}

void ActionPositionInteractionMode::Reset()
{
    logics_->Screen()->GetHexMap()->ClearHighlights();
    options_.clear();
    army_ = nullptr;
    chosen_ = nullptr;
}

void ActionPositionInteractionMode::Finish()
{
    // Copies, because Reset clears both members before they are used below.
    Army* army = army_;
    CampaignNode* hex = chosen_;
    HexMap* map = logics_->Screen()->GetHexMap();
    PlayersManager* players = PlayersManager::Instance();
    // Done only for an army of a human player's nation.
    if (army && players->IsHumanNation(army->Owner()))
        players->CheckAllMovesDone(players->PlayerByNation(army->Owner()));
    // With no hex clicked, the army's own hex is selected again.
    if (!hex && army)
        hex = map->HexAtCoord(army->Position());
    // The old highlights are cleared before a new selection starts.
    Reset();
    if (!hex || !army) {
        logics_->ResetInteraction(nullptr);
        return;
    }
    // The clicked hex becomes a fresh selection.
    const City* city = CityOn(hex);
    const NationId owner = army->Owner();
    Player* viewer = players->PlayerByNation(owner);
    // Here an own army comes before a city on the same hex, the reverse of Act. A foreign army
    // without a city selects nothing. A foreign city is opened with a different flag depending on
    // whether it is revealed to the army's owner.
    if (hex->army && hex->army->Owner() == owner)
        logics_->InteractWithArmyAt(hex, false, 0);
    else if (!city)
        logics_->ResetInteraction(nullptr);
    else if (city->Owner() == owner)
        logics_->InteractWithCityAt(hex, false, false, false, false);
    else if (city->IsRevealedTo(viewer))
        logics_->InteractWithCityAt(hex, false, true, false, false);
    else
        logics_->InteractWithCityAt(hex, false, false, true, false);
}
