// The computer player's turn: one state a frame, one order a frame, the follow-up of a played
// order, resting, and the end of the turn.
#include "ai/AIManager.h"
#include "ai/AIArmyGroups.h"
#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "ai/AIStrengthEstimates.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"

#include <algorithm>

namespace {

// The first state of each step of Update: prepare, summon, plan, orders, diplomacy, cities, end.
constexpr u32 BucketLimits[] = {1, 2, 12, 15, 16, 17};
// Draws run from 0 to 100, so a chance of 85 means 85 of 101 values, about 84 percent.
constexpr u32 RestDraw = 101;
constexpr u32 RestChanceHigh = 85;
constexpr u32 RestChanceMid = 60;
constexpr u32 RestChanceLow = 30;

} // namespace

std::vector<Army*> AIPlayer::OwnArmies() const
{
    return ArmiesManager::Instance()->ArmiesOf(NationId());
}

u16 AIPlayer::ElapsedTurns() const
{
    return objectives_ ? objectives_->ElapsedTurns() : 0;
}

// Runs one step for the current state and returns, so a turn is spread over many calls. The bucket
// is the number of limits the state has reached: state 13 has passed 1, 2 and 12 but not 15, which
// gives bucket 3, the orders. A state added to the enum shifts these limits.
void AIPlayer::Update()
{
    if (!IsPlayerAlive(this)) {
        turnState_ = End;
        EndTurn();
    }
    u32 bucket = 0;
    while (bucket < std::size(BucketLimits) && turnState_ >= BucketLimits[bucket])
        ++bucket;
    switch (bucket) {
    case 0:
        PrepareTurn();
        break;
    case 1:
        if (!GameModeSettings::Instance()->SpecialRules())
            SummonArmies();
        // Under special rules the summoning is skipped, but the state must still move on or the
        // turn would hang here.
        AdvanceTurnState();
        break;
    case 2:
        PlanningStep();
        break;
    case 3:
        OrderStep();
        break;
    case 4:
        DiplomacyStep();
        AdvanceTurnState();
        break;
    case 5:
        cityAI_.TakeTurn();
        AdvanceTurnState();
        break;
    default:
        EndTurn();
        break;
    }
}

// Orders jumps straight to Rest, since OrderPlaying is entered through SetPendingOrder and left by
// OrderStep. End doesn't advance; EndTurn leaves it.
void AIPlayer::AdvanceTurnState()
{
    if (turnState_ < Orders)
        turnState_ = static_cast<TurnState>(turnState_ + 1);
    else if (turnState_ == Orders)
        turnState_ = Rest;
    else if (turnState_ >= Rest && turnState_ < End)
        turnState_ = static_cast<TurnState>(turnState_ + 1);
}

void AIPlayer::PrepareTurn()
{
    turnActive_ = true;
    cityAI_.UpdateBarracksFlag();
    // The queue holds pointers to targets that ResetTurnLists deletes, so it is emptied first.
    orderQueue_.clear();
    ResetTurnLists();
    // Start values for the search below. Without armies they stay at 6 and 0, so the minimum is
    // then above the maximum.
    minArmySize_ = 6;
    maxArmySize_ = 0;
    for (const Army* army : OwnArmies()) {
        minArmySize_ = std::min(minArmySize_, army->UnitCount());
        maxArmySize_ = std::max(maxArmySize_, army->UnitCount());
    }
    AdvanceTurnState();
}

// Empties the lists that point at targets before the targets themselves are deleted, then collects
// the human armies standing near a city of a computer player, not just this one's. Without a map
// no army counts as threatening.
void AIPlayer::ResetTurnLists()
{
    assignments_.clear();
    sortedCandidates_.clear();
    deferredCandidates_.clear();
    candidates_.clear();
    DeleteArmyTargets();
    DeleteCityTargets();
    DeleteDefendPointTargets();
    actedArmies_.clear();
    centreMembersReleased_ = false;
    ResetAllTargets();
    threateningHumanArmies_.clear();
    PlayersManager* players = PlayersManager::Instance();
    const u8 reach = AIManager::Instance()->Params().DefendPointReach;
    for (const Player* human : players->HumanPlayers()) {
        for (Army* army : human->Armies()) {
            const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(army->Position()) : nullptr;
            if (!node)
                continue;
            for (const City* city : CitiesManager::Instance()->AllCities())
                if (players->IsComputerIndex(static_cast<u8>(city->OwnerIndex())) && node->DistanceToCity(city) < reach)
                    threateningHumanArmies_.insert(army);
        }
    }
}

// Undoes the plan but not the turn: actedArmies_ is left alone, so a plan made again in mid-turn
// keeps its record of the armies that have acted.
void AIPlayer::ResetPlan()
{
    sortedCandidates_.clear();
    // The targets keep their own note of assigned armies, so both sides are released before the
    // values are worked out anew.
    for (const auto& [army, target] : assignments_)
        target->UnassignArmy(army);
    assignments_.clear();
    for (Army* army : OwnArmies())
        army->ClearTarget();
    UpdateAllTargetValues();
    candidates_.clear();
}

// One planning state per call. A state whose work is skipped, such as the city candidates under
// special rules, still advances, so the later states run on whatever candidates there are.
void AIPlayer::PlanningStep()
{
    switch (turnState_) {
    case ResetPlanState:
        ResetPlan();
        break;
    case ThreatWeights:
        UpdateThreatWeights();
        candidates_.clear();
        break;
    case ArmyCandidates:
        ScoreArmyCandidates();
        break;
    case CityCandidates:
        if (!GameModeSettings::Instance()->SpecialRules())
            ScoreCityCandidates();
        break;
    case DefendPointCandidates:
        if (!GameModeSettings::Instance()->SpecialRules() && hexMap_)
            ScoreDefendPointCandidates();
        break;
    case Sort:
        SortCandidates();
        break;
    case JoinGroupsState:
        JoinGroups();
        break;
    case AssignState:
        AssignCandidates();
        break;
    default:
        break;
    }
    AdvanceTurnState();
}

// --- Orders ----------------------------------------------------------------------------------

void AIPlayer::SetPendingOrder(Army* army, HexCoord hex)
{
    pendingArmy_ = army;
    pendingHex_ = hex;
    turnState_ = OrderPlaying;
}

// A played order is finished first, then queued orders are given, then assigned ones; the state
// moves on to Rest when both lists are empty.
void AIPlayer::OrderStep()
{
    if (turnState_ == OrderPlaying) {
        // Set before the follow-up, so that a state chosen during it, such as ResetPlanState from
        // ForgetArmy, isn't overwritten.
        turnState_ = Orders;
        FollowUpPendingOrder();
        return;
    }
    if (turnState_ == Rest) {
        RestDamagedArmies();
        return;
    }
    if (GiveQueuedOrder())
        return;
    if (assignments_.empty()) {
        AdvanceTurnState();
        return;
    }
    GiveAssignedOrder();
}

// Takes the newest entry first. True means that an entry was used up, even if its army could no
// longer move, so the caller gives no other order in this call.
bool AIPlayer::GiveQueuedOrder()
{
    if (orderQueue_.empty())
        return false;
    const auto [army, target] = orderQueue_.back();
    // Copied and removed before Plan runs, so changes to the queue in the meantime can't disturb
    // this entry.
    orderQueue_.pop_back();
    if (!HasActed(army) && army->CanStillMove() && commands_ && hexMap_) {
        target->Plan(this, commands_, hexMap_, army);
        MarkActed(army);
    }
    return true;
}

// Uses up at most one assignment per call, which is why each erase is followed by a return without
// touching the iterator again. OrderStep calls this with at least one assignment left.
void AIPlayer::GiveAssignedOrder()
{
    AIArmyGroups& groups = AIArmyGroups::Instance();
    for (auto entry = assignments_.begin();; ++entry) {
        // Reached when every entry left was a waiting group centre. No order is given in this
        // call; the next one finds the flag set and lets them move.
        if (entry == assignments_.end()) {
            // Every other entry was walked once: the group centres may move now.
            centreMembersReleased_ = true;
            return;
        }
        Army* army = entry->first;
        AITarget* target = entry->second;
        if (HasActed(army) || !army->CanStillMove()) {
            assignments_.erase(entry);
            MarkActed(army);
            return;
        }
        // In a group of three or more the army nearest to the centre waits until the others have
        // had their orders. The armies that do go take the target of the nearest member, if there
        // is one, in place of their own.
        if (groups.IsGrouped(army) && groups.GroupSize(army) > 2) {
            if (!centreMembersReleased_ && groups.IsNearestToCentre(army))
                continue;
            if (AITarget* member = groups.NearestMemberTarget(army))
                target = member;
        }
        // Erased before the order, because Plan may lead back to methods that change assignments_.
        // army and target are copies and stay usable.
        assignments_.erase(entry);
        // Resting takes the place of the move, and the army counts as having acted either way.
        if (DecidesToRest(*army))
            army->RestoreFullStrength(false);
        else if (commands_ && hexMap_)
            target->Plan(this, commands_, hexMap_, army);
        MarkActed(army);
        return;
    }
}

// Armies that neither moved nor acted use the rest of the turn to recover. The acted list is
// emptied only after the loop, which depends on it.
void AIPlayer::RestDamagedArmies()
{
    for (Army* army : OwnArmies())
        if (army->CanStillMove() && !HasActed(army) && army->MissingStrength() > 0)
            army->RestoreFullStrength(false);
    actedArmies_.clear();
    AdvanceTurnState();
}

// Damage is the missing strength divided by ten times the unit count: four units missing 12 give
// 12 / 40 = 0.3. No damage never rests, damage above RestHighDamage always does, and between them
// the chance rises in three steps.
bool AIPlayer::DecidesToRest(const Army& army) const
{
    // Also keeps the division below from dividing by zero.
    if (army.UnitCount() == 0)
        return false;
    const AIParams& params = AIManager::Instance()->Params();
    const f32 f = static_cast<f32>(army.MissingStrength()) / (10.0f * static_cast<f32>(army.UnitCount()));
    if (f == 0.0f)
        return false;
    if (f > params.RestHighDamage)
        return true;
    const u32 p = f >= params.RestMidDamage ? RestChanceHigh : f >= params.RestLowDamage ? RestChanceMid : RestChanceLow;
    return GameRandom::NextBelow(RestDraw) < p;
}

// Settles what the parked move meant by what stands on the hex: an own garrison or another own
// army leads to a merge, anything else to an attack. ForgetArmy clears the parked army if it
// disappears first, and then nothing happens.
void AIPlayer::FollowUpPendingOrder()
{
    // Copied and cleared at once, so the order can't be followed up twice.
    Army* army = pendingArmy_;
    const HexCoord hex = pendingHex_;
    pendingArmy_ = nullptr;
    pendingHex_ = NoHex;
    if (!army)
        return;
    City* city = CitiesManager::Instance()->FindCity(hex, NoNation);
    const CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex) : nullptr;
    Army* there = node ? node->army : nullptr;
    // Marked first: a merge may remove the army.
    MarkActed(army);
    // A recruit already ordered for the city needs a place in the garrison, so one is held back.
    if (city && city->Owner() == NationId() && city->Garrison())
        MergeOrBalance(army, city->Garrison(), city->RecruitOrderedByComputer() ? 1 : 0);
    else if (there && there != army && there->Owner() == NationId())
        MergeOrBalance(army, there, 0);
    else if (commands_)
        commands_->Attack(army, &hex);
}

// Moves all of a into b when they fit together with the reserve; otherwise exchanges units so that
// both armies get a share of the strong ones. A garrison isn't marked as having acted, a field
// army is.
void AIPlayer::MergeOrBalance(Army* a, Army* b, u8 reserve)
{
    MarkActed(a);
    if (!b->IsGarrison())
        MarkActed(b);
    const u32 unitsA = a->UnitCount();
    const u32 unitsB = b->UnitCount();
    if (!commands_)
        return;
    // With everything sent across and nothing returned, a is left without units.
    if (unitsA + unitsB + reserve <= Army::MaxUnits) {
        commands_->ExchangeUnits(a, b, a->Units(), {});
        return;
    }
    // Best first; equal ratings keep a's units before b's, each army's in its order (stable).
    std::vector<std::pair<UnitLite*, bool>> ranked; // unit, from a
    for (UnitLite* unit : a->Units())
        ranked.emplace_back(unit, true);
    for (UnitLite* unit : b->Units())
        ranked.emplace_back(unit, false);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first->Rating() > y.first->Rating(); });
    std::vector<UnitLite*> toB;
    std::vector<UnitLite*> toA;
    // Ranks are dealt in turn to b and a, and a unit moves only if it is on the wrong side. If the
    // top four belong to a, a, b, b and there is room, the first goes to b, the second and third
    // stay, and the fourth goes to a.
    bool sideOfB = true;
    for (const auto& [unit, fromA] : ranked) {
        // Sizes as they would be after the moves chosen so far. A unit whose new side is full
        // stays where it is, and the reserve in b is kept free.
        const i32 inB = static_cast<i32>(unitsB + toB.size()) - static_cast<i32>(toA.size());
        const i32 inA = static_cast<i32>(unitsA + toA.size()) - static_cast<i32>(toB.size());
        if (sideOfB && fromA && inB + reserve < Army::MaxUnits)
            toB.push_back(unit);
        else if (!sideOfB && !fromA && inA < Army::MaxUnits)
            toA.push_back(unit);
        // The side changes even when no unit moved, since the deal goes by rank and not by moves.
        sideOfB = !sideOfB;
    }
    commands_->ExchangeUnits(a, b, toB, toA);
    // The summon delay starts again, so the city doesn't send the exchanged units straight out.
    if (b->IsGarrison())
        cityAI_.StartSummonDelayForGarrison(b);
}

void AIPlayer::EndTurn()
{
    // Outside the End state nothing is done, so the countdowns below drop once for each turn.
    if (turnState_ != End)
        return;
    turnState_ = Prepare;
    turnActive_ = false;
    for (u8& countdown : grudgeCountdown_)
        if (countdown > 0)
            --countdown;
    // A peace offer lapses once its time limit has passed (not only on the very turn it ends:
    // a turn count that skipped it would hold the offer for ever).
    const u16 turns = ElapsedTurns();
    const u8 limit = AIManager::Instance()->Params().DIP_HUMAN_PEACE_STATE_TIME_LIMIT;
    // Zero stands for no offer. One made on turn 10 with a limit of 5 is dropped at the end of
    // turn 15. Testing turns >= offer first keeps the difference from going negative.
    for (u16& offer : peaceOfferTurn_)
        if (offer > 0 && turns >= offer && turns - offer >= limit)
            offer = 0;
    DeleteArmyTargets();
    DeleteCityTargets();
    DeleteDefendPointTargets();
    actedArmies_.clear();
    // The candidate lists point at the targets just deleted.
    sortedCandidates_.clear();
    deferredCandidates_.clear();
    candidates_.clear();
    assignments_.clear();
    orderQueue_.clear();
    // The armies point at the deleted targets too.
    for (Army* army : OwnArmies())
        army->ClearTarget();
    // Queued last, when the player's state is ready for its next turn.
    AIManager::Instance()->QueueComputerEndTurn(0);
}

// --- Notices ---------------------------------------------------------------------------------

void AIPlayer::Unassign(Army* army)
{
    const auto at = assignments_.find(army);
    if (at != assignments_.end()) {
        at->second->UnassignArmy(army);
        assignments_.erase(at);
    }
}

// Drops every order aimed at a target so that it can be deleted afterwards. The pointer must still
// be valid here, because UnassignArmy is called on it for each assigned army.
void AIPlayer::ReleaseTarget(const AITarget* target)
{
    std::erase_if(orderQueue_, [target](const auto& pair) { return pair.second == target; });
    for (auto it = assignments_.begin(); it != assignments_.end();) {
        if (it->second == target) {
            it->second->UnassignArmy(it->first);
            it = assignments_.erase(it);
        } else {
            ++it;
        }
    }
}

// Removes each reference to an army that is going away, whether it was to act or to be attacked.
// The target on it is deleted last, since the steps before read TargetObject through the target
// pointers.
void AIPlayer::ForgetArmy(Army* army)
{
    std::erase_if(orderQueue_, [army](const auto& pair) { return pair.first == army; });
    actedArmies_.erase(army);
    threateningHumanArmies_.erase(army);
    Unassign(army);
    // Candidates of the army, and candidates against it (their target is deleted below).
    EraseCandidates([army](const AICandidate& c) { return c.army == army || c.target->TargetObject() == army; });
    if (pendingArmy_ == army) {
        pendingArmy_ = nullptr;
        pendingHex_ = NoHex;
    }
    // The player's target on the army goes with it.
    std::vector<const AITarget*> onArmy;
    for (const auto& [member, target] : assignments_)
        if (target->TargetObject() == army)
            onArmy.push_back(target);
    for (const auto& [member, target] : orderQueue_)
        if (target->TargetObject() == army)
            onArmy.push_back(target);
    for (const AITarget* target : onArmy)
        ReleaseTarget(target);
    DeleteArmyTargetOn(army, Index());
    // In mid-turn the plan is made again from the reset state, which lies after preparing and
    // summoning, so those two don't run twice.
    if (turnActive_)
        turnState_ = ResetPlanState;
}

// Keeps the city records in step with ownership at any time, and the plan only during the player's
// own turn. A city passing between two other players changes no record but still causes a new
// plan.
void AIPlayer::OnCityCaptured(City* city, PlayerIndex formerOwner)
{
    if (!IsPlayerAlive(this)) {
        cityAI_.DeleteRecords();
        return;
    }
    if (formerOwner != Index() && city->Owner() == NationId())
        cityAI_.AddRecord(city, true);
    else if (formerOwner == Index())
        cityAI_.RemoveRecord(city);
    // Outside the turn there is no plan to correct, as EndTurn has emptied the lists.
    if (!turnActive_)
        return;
    // The player's target on the city goes, with the orders and candidates aimed at it.
    if (const CityTarget* target = FindCityTargetOn(city, Index())) {
        // Orders and candidates go before the target is deleted, so none is left pointing at it.
        ReleaseTarget(target);
        EraseCandidates([target](const AICandidate& c) { return c.target == target; });
        DeleteCityTargetOn(city, Index());
    }
    turnState_ = ResetPlanState;
}

// A candidate may sit in more than one of the three lists, so the same test is run over all of
// them.
void AIPlayer::EraseCandidates(const std::function<bool(const AICandidate&)>& test)
{
    std::erase_if(candidates_, test);
    std::erase_if(sortedCandidates_, test);
    std::erase_if(deferredCandidates_, test);
}
