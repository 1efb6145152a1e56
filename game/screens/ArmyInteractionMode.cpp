/*
 * Handles the map while one army is selected, turning an act on a hex into a menu or an order.
 * Begin lights the hexes in reach, Act picks a handler by what stands on the hex, and most
 * handlers file closures in actions_ under a key, which Run starts at once or when a menu entry is
 * chosen. Reach is later read from the highlights, so they must stay until Reset. Reset also
 * clears the map, commands and player pointers, so orders fetch what they need from them
 * beforehand.
 */
#include "screens/ArmyInteractionMode.h"

#include "ai/AIManager.h"
#include "screens/ArmyCommandsImpl.h"
#include "campaign/ArmyMovementCostAlg.h"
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
#include "shell/GameTexts.h"
#include "ui/TutorialHints.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr u32 ViewOrSplitText = 6;
constexpr u32 ReinforceText = 7;
constexpr u32 PeekText = 15;
constexpr u32 ViewCityText = 5;
constexpr u32 AttackText = 19;
constexpr u32 MoveHereText = 20;
constexpr u32 MergeCityText = 31;
constexpr u32 MoveAndMergeAllText = 89;
constexpr u32 WarQuestionMessage = 0;
// Decides whether a merge counts as fitting, while MergeAction moves by Army::MaxUnits. If this
// were the larger of the two, a merge judged to fit would leave units behind.
constexpr u32 ArmyLimit = 6;
constexpr u8 ArmySelectedHint = 6;
constexpr u8 AttackHint = 22;
constexpr u8 UnrevealedCityHint = 24;
constexpr i32 AtWar = 1;

// Relies on the highlights Begin made instead of searching again.
bool IsReachable(const CampaignNode* hex) { return hex->HasFlag(CampaignNodeFlag::Highlighted); }

} // namespace

CampaignMapScreen& ArmyInteractionMode::Screen() const { return *logics_->Screen(); }

// Read from the hex each time, so once the army has left the selected hex this no longer finds it.
Army* ArmyInteractionMode::TheArmy() const { return selected_ ? selected_->army : nullptr; }

// Reinforcing, attacking, spying from here and moving to merge all require this; a plain move does
// not.
bool ArmyInteractionMode::IsUnmoved() const
{
    const Army* army = TheArmy();
    return army && army->UnitCount() > 0 && army->movementLeft == army->movementPerTurn;
}

// A city that is recruiting keeps one place for the new unit: a garrison of 4 then leaves 6 - 5 =
// 1. A null army counts as empty. The result is signed because a full garrison that recruits gives
// -1.
i32 ArmyInteractionMode::SpaceIn(const Army* army, const City* city)
{
    i32 size = army ? army->UnitCount() : 0;
    if (city && city->HasTask() && city->Task() == RecruitmentTask)
        ++size;
    return static_cast<i32>(ArmyLimit) - size;
}

void ArmyInteractionMode::Begin(CampaignNode* hex, HexMap* map, ArmyCommandsImpl* commands, Player* player, bool openMenu)
{
    actions_.clear();
    selected_ = hex;
    pathTarget_ = nullptr;
    map_ = map;
    commands_ = commands;
    player_ = player;
    Army* army = TheArmy();
    if (!army || !map_ || !commands_)
        return;
    // The lit reach uses the interaction costs; walks are planned with the movement costs from
    // PlainReach, so the two sets are separate searches.
    ArmyInteractionCostAlg costs(map_, army->SlowestUnitClass(), army->Owner());
    ReachSet steps;
    commands_->FindReachable(steps, army, &costs);
    map_->PathExplorer()->Reset();
    map_->HighlightReachable(std::move(steps), hex);
    // The hint talks about the lit hexes: it opens over them.
    if (CampaignMapScreen* screen = logics_ ? logics_->Screen() : nullptr)
        screen->ShowHintOverView(ArmySelectedHint);
    else
        TutorialHints::Instance()->ShowOnce(ArmySelectedHint, 0);
    // Acting on the army's own hex without primary opens its menu.
    if (openMenu)
        Act(hex, false);
}

// Forgets the selection but keeps logics_, which the orders still call afterwards. It does not
// touch the interaction of logics_; Cancel does both.
void ArmyInteractionMode::Reset()
{
    if (map_) {
        map_->ClearHighlights();
        map_->ClearPath();
    }
    actions_.clear();
    selected_ = pathTarget_ = nullptr;
    map_ = nullptr;
    commands_ = nullptr;
    player_ = nullptr;
    confirmAttack_ = false;
    defenderNation_ = NoNation;
}

void ArmyInteractionMode::Cancel()
{
    Reset();
    logics_->ResetInteraction(nullptr);
}

void ArmyInteractionMode::Run(int key)
{
    ContextMenuManager::Instance()->CloseAll();
    const auto found = actions_.find(key);
    // A key whose order has been dropped does nothing.
    if (found == actions_.end())
        return;
    // The order may reset the mode, which deletes the filed orders: it runs from a copy.
    const std::function<void()> action = found->second;
    action();
}

void ArmyInteractionMode::FileAndRun(int key, std::function<void()> action)
{
    File(key, std::move(action));
    Run(key);
}

void ArmyInteractionMode::Act(CampaignNode* hex, bool primary)
{
    if (!hex || !hex->map)
        return;
    // The army may have gone since it was selected, or Begin may have stopped early; either way
    // the selection ends here.
    if (!TheArmy() || !map_) {
        Cancel();
        return;
    }
    // Orders filed for the previous hex must not run against this one.
    actions_.clear();
    pathTarget_ = hex;
    // The army's own hex never counts as reachable, even if it is lit.
    const bool reachable = hex != selected_ && IsReachable(hex);
    if (reachable)
        map_->PreviewPathTo(&selected_->coord, &hex->coord);
    else
        map_->ClearPath();
    const Army* army = TheArmy();
    const Army* other = hex->army;
    City* city = CityOn(hex);
    // The order of the tests settles mixed hexes: a city is judged by its owner before any army
    // there is looked at, so an own army on a foreign city's hex leads to the foreign city's
    // handler.
    if (hex == selected_)
        ActOnSelf(primary);
    else if (city && city->Owner() == army->Owner())
        ActOnOwnCity(hex, primary, reachable);
    else if (!city && other && other->Owner() == army->Owner())
        ActOnOwnArmy(hex, primary, reachable);
    else if (city)
        ActOnForeignCity(hex, city, primary, reachable);
    else if (other)
        ActOnForeign(hex, primary, reachable);
    else
        ActOnEmpty(hex, primary, reachable);
}

void ArmyInteractionMode::FileSplitOrView(int key)
{
    Army* army = TheArmy();
    CampaignMapScreenController* controller = Screen().Controller();
    // The army and controller are captured because TheArmy() returns null once Reset has run.
    File(key, [this, army, controller, key] {
        Reset();
        logics_->ResetInteraction(nullptr);
        if (key == SplitKey)
            controller->ToSplitArmiesMode(army, false);
        else
            controller->ToPeekArmiesMode(army);
    });
}

void ArmyInteractionMode::ActOnSelf(bool primary)
{
    if (!primary) {
        ShowOwnArmyMenu();
        return;
    }
    // A single unit cannot be split, so it is shown instead.
    const int key = TheArmy()->UnitCount() < 2 ? ViewOwnArmyKey : SplitKey;
    FileSplitOrView(key);
    Run(key);
}

void ArmyInteractionMode::ShowOwnArmyMenu()
{
    Army* army = TheArmy();
    HexMap* map = map_;
    InteractionMenu menu(*selected_);
    // Several units give the split entry and an unmoved army the reinforce entry, so both can
    // appear together. A single unit that has already moved falls to the view entry alone.
    if (army->UnitCount() > 1 || IsUnmoved()) {
        if (army->UnitCount() > 1) {
            FileSplitOrView(SplitKey);
            menu.Add(ViewOrSplitText, [this] { Run(SplitKey); });
        }
        if (IsUnmoved()) {
            File(ReinforceKey, [this, army, map] {
                army->RestoreFullStrength(false);
                map->RefreshMarker(army->Position());
                GameModeSettings::Instance()->UseActionIfLimited();
                Reset();
                logics_->ResetInteraction(nullptr);
            });
            menu.Add(ReinforceText, [this] { Run(ReinforceKey); });
        }
    } else {
        FileSplitOrView(ViewOwnArmyKey);
        menu.Add(ViewOrSplitText, [this] { Run(ViewOwnArmyKey); });
    }
    menu.Show([this] { actions_.clear(); });
}

// The entry runs the same handler that a primary act on the hex would. The hex is read from
// pathTarget_ when the entry is chosen, so after a Reset the entry does nothing.
void ArmyInteractionMode::ShowRedispatchMenu(u32 text, void (ArmyInteractionMode::*handler)(CampaignNode*))
{
    InteractionMenu menu(*pathTarget_);
    menu.Add(text, [this, handler] {
        if (pathTarget_)
            (this->*handler)(pathTarget_);
    });
    menu.Show([this] { actions_.clear(); });
}

void ArmyInteractionMode::ActOnOwnCity(CampaignNode* hex, bool primary, bool reachable)
{
    if (primary) {
        OwnCityPrimary(hex);
    } else if (reachable) {
        ShowRedispatchMenu(MergeCityText, &ArmyInteractionMode::OwnCityPrimary);
    } else {
        Reset();
        logics_->InteractWithCityAt(hex, false, false, false, true);
    }
}

void ArmyInteractionMode::ActOnOwnArmy(CampaignNode* hex, bool primary, bool reachable)
{
    if (primary) {
        OwnArmyPrimary(hex);
    } else if (reachable) {
        ShowRedispatchMenu(ViewOrSplitText, &ArmyInteractionMode::OwnArmyPrimary);
    } else {
        Reset();
        logics_->InteractWithArmyAt(hex, false, 1);
    }
}

void ArmyInteractionMode::ActOnForeignCity(CampaignNode* hex, City* city, bool primary, bool reachable)
{
    if (primary) {
        ForeignPrimary(hex);
        return;
    }
    if (reachable) {
        ShowRedispatchMenu(AttackText, &ArmyInteractionMode::ForeignPrimary);
        return;
    }
    // Copied because Reset clears player_, which the checks below still need.
    Player* player = player_;
    Reset();
    if (!city->IsRevealedTo(player)) {
        logics_->InteractWithCityAt(hex, false, false, true, true);
        TutorialHints::Instance()->ShowOnce(UnrevealedCityHint, 0);
    } else {
        logics_->InteractWithCityAt(hex, false, true, !OwnerCitiesAllRevealedTo(city->Owner(), player), true);
    }
}

void ArmyInteractionMode::ActOnForeign(CampaignNode* hex, bool primary, bool reachable)
{
    if (primary) {
        ForeignPrimary(hex);
    } else if (reachable) {
        ShowRedispatchMenu(AttackText, &ArmyInteractionMode::ForeignPrimary);
    } else {
        // Out of reach: the idle map's menu for a foreign army (a look, spying).
        Reset();
        logics_->ResetInteraction(hex);
    }
}

void ArmyInteractionMode::ActOnEmpty(CampaignNode* hex, bool primary, bool reachable)
{
    // An act on an empty hex out of reach drops the selection.
    if (!reachable)
        Cancel();
    else if (primary)
        MoveTo(hex);
    else
        ShowRedispatchMenu(MoveHereText, &ArmyInteractionMode::MoveTo);
}

void ArmyInteractionMode::OwnArmyPrimary(CampaignNode* hex)
{
    const bool reachable = IsReachable(hex);
    // A neighbour can be joined from where the army stands; a farther one needs a free hex beside
    // it to walk to first.
    if (reachable && map_->AreAdjacent(selected_, hex)) {
        AdjacentMerge(hex);
    } else if (reachable) {
        MoveAndMergeMenu(hex);
    } else {
        Reset();
        logics_->InteractWithArmyAt(hex, false, 0);
    }
}

void ArmyInteractionMode::OwnCityPrimary(CampaignNode* hex)
{
    const bool reachable = IsReachable(hex);
    // Under the special rules the army does not merge into a city from here, however near; the
    // city's own interaction opens instead.
    if (!GameModeSettings::Instance()->SpecialRules() && reachable && map_->AreAdjacent(selected_, hex)) {
        AdjacentMerge(hex);
    } else if (!GameModeSettings::Instance()->SpecialRules() && reachable) {
        MoveAndMergeMenu(hex);
    } else {
        Reset();
        logics_->InteractWithCityAt(hex, false, false, false, false);
    }
}

void ArmyInteractionMode::AdjacentMerge(CampaignNode* hex)
{
    Army* army = TheArmy();
    City* city = CityOn(hex);
    // In a city the garrison receives the units, even if an army is also on the hex.
    Army* target = city ? city->Garrison() : hex->army;
    if (!target)
        return;
    const bool isGarrison = city != nullptr;
    CampaignMapScreenController* controller = Screen().Controller();
    ArmyCommandsImpl* commands = commands_;
    // A garrison of 3 in a recruiting city leaves 2 places, so an army of 3 goes to the screen and
    // an army of 2 merges at once.
    if (SpaceIn(target, city) < army->UnitCount()) {
        // Not every unit fits: the armies management screen decides which go.
        FileAndRun(MergeKey, [this, army, target, isGarrison, controller] {
            GameModeSettings::Instance()->UseActionIfLimited();
            Reset();
            logics_->ResetInteraction(nullptr);
            controller->ToMergeArmiesMode(army, target, isGarrison);
        });
        return;
    }
    // The last argument makes the merge immediate: the units move when the queued action starts,
    // with no screen in between.
    FileAndRun(MergeAllKey, [this, army, target, isGarrison, commands] {
        GameModeSettings::Instance()->UseActionIfLimited();
        commands->Merge(army, target, isGarrison ? 1 : 0, 1);
        Reset();
        logics_->ResetInteraction(nullptr);
    });
}

void ArmyInteractionMode::MoveAndMergeMenu(CampaignNode* hex)
{
    if (!IsUnmoved())
        return;
    Army* army = TheArmy();
    std::vector<HexCoord> around;
    map_->NeighbourCoords(around, hex->coord);
    // Hexes beside the target where the army could stop: lit, and free of armies and cities. The
    // army's own hex drops out because the army is on it.
    std::vector<HexCoord> approach;
    for (const HexCoord& next : around) {
        const CampaignNode* node = map_->HexAtCoord(next);
        if (node && IsReachable(node) && !node->army && !CityOn(node))
            approach.push_back(next);
    }
    InteractionMenu menu(*hex);
    if (!approach.empty()) {
        const std::vector<HexCoord> targets{hex->coord};
        // The reach is worked out before Reset, which clears the map and commands it uses. The hex
        // lists are captured by value because the order runs after this function has returned.
        const auto moveAndMerge = [this, army, approach, targets](bool mergeAll) {
            GameModeSettings::Instance()->UseActionIfLimited();
            ReachSet reach = PlainReach(army);
            Reset();
            logics_->ChooseAttackPosition(approach, std::move(reach), targets, army, mergeAll);
        };
        File(MoveAndMergeKey, [moveAndMerge] { moveAndMerge(false); });
        File(MoveAndMergeAllKey, [moveAndMerge] { moveAndMerge(true); });
        const City* city = CityOn(hex);
        // Merging everything is offered for a city with room for the whole army. A field army as
        // target gets the other entry alone.
        if (city && SpaceIn(city->Garrison(), city) >= army->UnitCount())
            menu.Add(MoveAndMergeAllText, [this] { Run(MoveAndMergeAllKey); });
        menu.Add(ViewOrSplitText, [this] { Run(MoveAndMergeKey); });
    }
    menu.Show([this] { actions_.clear(); });
}

void ArmyInteractionMode::ForeignPrimary(CampaignNode* hex)
{
    const City* city = CityOn(hex);
    // Under the special rules a foreign city is opened for interaction, not attacked from here.
    if (GameModeSettings::Instance()->SpecialRules() && city) {
        Reset();
        logics_->InteractWithCityAt(hex, false, false, false, false);
        return;
    }
    if (!IsReachable(hex)) {
        Reset();
        logics_->ResetInteraction(nullptr);
        return;
    }
    const PlayersManager* players = PlayersManager::Instance();
    // Either owner counts: a human city makes the hex off limits in a human alliance even if the
    // army on it is not human, and the other way round.
    const bool humanDefender =
        (hex->army && players->IsHumanNation(hex->army->Owner())) || (city && players->IsHumanNation(city->Owner()));
    if (GameModeSettings::Instance()->HumanAlliance() && humanDefender) {
        Cancel();
        return;
    }
    AttackOrSpy(hex);
}

void ArmyInteractionMode::AttackOrSpy(CampaignNode* hex)
{
    if (!IsUnmoved())
        return;
    Army* army = TheArmy();
    const City* city = CityOn(hex);
    // Next to the hex the army attacks; from farther off it can at most look at what its player
    // has already had revealed.
    if (map_->AreAdjacent(selected_, hex)) {
        // The army on the hex comes before the city. With no army there must be a city, since Act
        // sends hexes with neither to ActOnEmpty.
        defenderNation_ = hex->army ? hex->army->Owner() : city->Owner();
        const Player* defender = PlayersManager::Instance()->PlayerByNation(defenderNation_);
        // A nation without a player counts as being at war, so attacking it raises no question.
        const i32 state = defender ? AIManager::Instance()->GetDiplomaticState(defender->Index(), player_->Index()) : AtWar;
        confirmAttack_ = state != AtWar;
        // Captured by value, so the hex is still there when the order runs; Attack copies it again
        // into its action.
        const HexCoord target = hex->coord;
        ArmyCommandsImpl* commands = commands_;
        File(AttackKey, [this, army, target, commands] {
            commands->Attack(army, &target);
            Reset();
            logics_->ResetInteraction(nullptr);
        });
        ConfirmAttack();
        return;
    }
    // A revealed army wins over a revealed city. If neither is known, the selection is dropped.
    const bool armyKnown = hex->army && hex->army->IsRevealedTo(player_);
    const bool cityKnown = !armyKnown && city && city->IsRevealedTo(player_);
    if (!armyKnown && !cityKnown) {
        Cancel();
        return;
    }
    InteractionMenu menu(*hex);
    if (armyKnown) {
        File(SpyArmyKey, [this, hex] { logics_->InteractWithArmyAt(hex, true, 0); });
        menu.Add(PeekText, [this] { Run(SpyArmyKey); });
    } else {
        File(SpyCityKey, [this, hex] { logics_->OpenCityAt(hex); });
        menu.Add(ViewCityText, [this] { Run(SpyCityKey); });
    }
    menu.Show([this] { actions_.clear(); });
}

void ArmyInteractionMode::ConfirmAttack()
{
    if (confirmAttack_) {
        // Cleared before the card opens, so the question is put once for this attack.
        confirmAttack_ = false;
        GameTexts* texts = GameTexts::Instance();
        Player* defender = PlayersManager::Instance()->PlayerByNation(defenderNation_);
        // The manager counts ranks from 0 and the text from 1, so the top player shows as 1; a
        // nation without a player also gets 1.
        const i32 rank = defender ? static_cast<i32>(ArmiesManager::Instance()->PlayerRank(defender)) + 1 : 1;
        const std::u16string name = texts->NationName(defenderNation_);
        // Accepting runs the attack filed under AttackKey, which must still be there when the card
        // is answered; declining ends the selection.
        ShowTextCard(texts->MessageText(WarQuestionMessage, name.c_str(), rank), 1, [this] { Run(AttackKey); },
                     [this] { Cancel(); });
    } else {
        Run(AttackKey);
    }
    TutorialHints::Instance()->ShowOnce(AttackHint, 0);
}

void ArmyInteractionMode::MoveTo(CampaignNode* hex)
{
    // No second walk while one plays: its reach and stops were worked out before the walking army
    // arrives where it goes. Every other order of the selected army goes through meanwhile.
    if (map_->WalkingArmy())
        return;
    ContextMenuManager::Instance()->CloseAll();
    Army* army = TheArmy();
    const HexCoord target = hex->coord;
    // The follow-up hexes and the reach are worked out before Reset because both read the map
    // pointer. The map and commands are copied for the calls after it. The wait is queued behind
    // the walk, and left out if no walk was queued.
    FileAndRun(MoveAndWaitKey, [this, army, target] {
        std::vector<HexCoord> stops = StopHexesAround(target, army);
        const ReachSet reach = PlainReach(army);
        HexMap* map = map_;
        ArmyCommandsImpl* commands = commands_;
        Reset();
        logics_->ResetInteraction(nullptr);
        if (commands->MoveArmyWithin(map, army, &target, reach))
            commands->QueueWaitForDecision(target, std::move(stops), army);
    });
}

// Lists the neighbours of the destination that hold something to act on after arriving. An empty
// list makes the queued wait finish without a choice.
std::vector<HexCoord> ArmyInteractionMode::StopHexesAround(HexCoord hex, const Army* army) const
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    const PlayersManager* players = PlayersManager::Instance();
    std::vector<HexCoord> around;
    map_->NeighbourCoords(around, hex);
    std::vector<HexCoord> stops;
    for (const HexCoord& next : around) {
        const CampaignNode* node = map_->HexAtCoord(next);
        // The moving army still stands on its starting hex when this runs. Without this test, a
        // one-hex move would list that hex as something to meet.
        const Army* other = node && node->army != army ? node->army : nullptr;
        const City* city = node ? CityOn(node) : nullptr;
        const bool ownArmy = other && other->Owner() == army->Owner();
        const bool foreignArmy = other && !ownArmy;
        const bool ownCity = city && city->Owner() == army->Owner();
        const bool foreignCity = city && !ownCity;
        bool stop = false;
        // The special rules count armies and ignore cities. In a human alliance, own armies and
        // cities count but foreign ones owned by humans do not, matching the refusal in
        // ForeignPrimary. Otherwise any army or city will do.
        if (settings->SpecialRules())
            stop = foreignArmy || ownArmy;
        else if (settings->HumanAlliance())
            stop = (foreignArmy && !players->IsHumanNation(other->Owner())) ||
                   (foreignCity && !players->IsHumanNation(city->Owner())) || ownArmy || ownCity;
        else
            stop = other || city;
        if (stop)
            stops.push_back(next);
    }
    return stops;
}

// Uses map_ and commands_, so orders must call it before Reset. The steps are returned by value
// and do not depend on the cost object, which is destroyed here.
ReachSet ArmyInteractionMode::PlainReach(Army* army) const
{
    const std::unique_ptr<ArmyMovementCostAlg> costs = MakeMovementCostAlg(map_, army);
    ReachSet steps;
    commands_->FindReachable(steps, army, costs.get());
    map_->PathExplorer()->Reset();
    return steps;
}
