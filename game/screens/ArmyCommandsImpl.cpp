/*
 * Turns army orders into queued actions or into unit transfers done on the spot. A move searches
 * the reach from the army's hex, builds a path inside it and queues the walk; attacks, merges and
 * waits are queued too, while exchanges and armies formed from a garrison take effect at once.
 * Transfers between armies cut the list to the receiver's room, take the units out into owning
 * pointers and then add them.
 */
#include "screens/ArmyCommandsImpl.h"

#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/UnitLite.h"
#include "screens/ArmyActions.h"
#include "screens/CampaignMapScreenController.h"

#include <algorithm>

namespace {

// The first units of the list that the receiver, once the units it gives away have left, has
// room for.
void KeepWhatFits(std::vector<UnitLite*>& units, const Army* receiver, size_t leavingReceiver)
{
    // The min keeps the unsigned subtraction from wrapping when more units are listed than the
    // receiver has. With a limit of 6, a receiver of 5 that gives away 2 keeps 3 and has room for
    // 3.
    const size_t staying = receiver->UnitCount() - std::min<size_t>(leavingReceiver, receiver->UnitCount());
    const size_t room = Army::MaxUnits > staying ? Army::MaxUnits - staying : 0;
    if (units.size() > room)
        units.resize(room);
}

std::vector<std::unique_ptr<UnitLite>> TakeUnits(Army* from, const std::vector<UnitLite*>& units)
{
    std::vector<std::unique_ptr<UnitLite>> taken;
    // A unit the army does not hand over is skipped, so the result can be shorter than the list.
    for (UnitLite* unit : units)
        if (std::unique_ptr<UnitLite> left = from->RemoveUnit(unit, false, true))
            taken.push_back(std::move(left));
    return taken;
}

// Checks no room itself: callers cut the list with KeepWhatFits first.
void GiveUnits(Army* to, std::vector<std::unique_ptr<UnitLite>> units)
{
    for (auto& unit : units)
        to->AddUnit(std::move(unit), false);
}

} // namespace

u32 MoveUnitsWithRoom(Army* from, Army* to, const std::vector<UnitLite*>& units)
{
    // A copy, because the list gets cut and because a caller may pass the giving army's own units,
    // which change as they are taken.
    std::vector<UnitLite*> moving = units;
    KeepWhatFits(moving, to, 0);
    std::vector<std::unique_ptr<UnitLite>> taken = TakeUnits(from, moving);
    // Counted before the move empties the vector, and from the units that really left.
    const u32 count = static_cast<u32>(taken.size());
    GiveUnits(to, std::move(taken));
    return count;
}

ArmyCommandsImpl::ArmyCommandsImpl(HexMap* map, CampaignMapScreenController* controller, MapScroller* scroller,
                                   CampaignMapScreen* screen, CampaignInteractionsLogicsManager* interactions)
    : map_(map), controller_(controller), scroller_(scroller), screen_(screen), interactions_(interactions)
{
}

ReachSet& ArmyCommandsImpl::FindReachable(ReachSet& out, Army* army, CostAlgorithm* alg)
{
    const HexCoord from = army->Position();
    return map_->PathExplorer()->FindReachable(out, &from, alg, army->movementLeft);
}

// The reach must start at the army's present hex, since the path is built from there.
bool ArmyCommandsImpl::MoveArmyWithin(HexMap* map, Army* army, const HexCoord* target, const ReachSet& reachable)
{
    HexPath path;
    const HexCoord from = army->Position();
    map->PathExplorer()->BuildPath(path, reachable, &from, target);
    return MoveArmy(map, army, path);
}

bool ArmyCommandsImpl::MoveArmyTo(HexMap* map, Army* army, const HexCoord* target)
{
    const std::unique_ptr<ArmyMovementCostAlg> costs = MakeMovementCostAlg(map, army);
    ReachSet steps;
    FindReachable(steps, army, costs.get());
    map->PathExplorer()->Reset();
    return MoveArmyWithin(map, army, target, steps);
}

bool ArmyCommandsImpl::MoveArmy(HexMap* map, Army* army, const HexPath& path)
{
    // False tells the caller that no walk was queued, so it must not queue a follow-up either.
    if (path.empty())
        return false;
    controller_->QueueAction(std::make_unique<MoveArmyAction>(map, army, path));
    return true;
}

void ArmyCommandsImpl::Attack(Army* attacker, const HexCoord* target)
{
    // The hex is copied into the action, so the caller's pointer need not outlive this call.
    controller_->QueueAction(std::make_unique<AttackAction>(map_, attacker, *target, controller_, scroller_, screen_));
}

void ArmyCommandsImpl::Merge(Army* a, Army* b, u8 mode, u8 immediate)
{
    controller_->QueueAction(std::make_unique<MergeAction>(a, b, mode, immediate, controller_, map_));
}

void ArmyCommandsImpl::QueueWaitForDecision(HexCoord hex, std::vector<HexCoord> options, Army* army)
{
    controller_->QueueAction(std::make_unique<Wait4DecisionAction>(interactions_, hex, std::move(options), army));
}

void ArmyCommandsImpl::ExchangeUnits(Army* a, Army* b, std::vector<UnitLite*> fromA, std::vector<UnitLite*> fromB)
{
    CampaignNode* hexA = map_->HexAtCoord(a->Position());
    CampaignNode* hexB = map_->HexAtCoord(b->Position());
    if (!hexA || !hexB || !map_->AreAdjacent(hexA, hexB))
        return;
    // The first cut assumes that all of fromB leaves; the second uses what is left of fromA. With
    // a limit of 6 and both armies full, offers of 2 and 3 become 2 and 2: b has room for 3, but a
    // keeps 4 and has room for 2.
    KeepWhatFits(fromA, b, fromB.size());
    KeepWhatFits(fromB, a, fromA.size());
    // Both sides give before either receives, so the places being freed are free when the new
    // units arrive.
    std::vector<std::unique_ptr<UnitLite>> leavingA = TakeUnits(a, fromA);
    std::vector<std::unique_ptr<UnitLite>> leavingB = TakeUnits(b, fromB);
    GiveUnits(b, std::move(leavingA));
    GiveUnits(a, std::move(leavingB));
    // An emptied field army is gone; a garrison stays, empty or not.
    for (Army* army : {a, b}) {
        if (army->UnitCount() > 0 || army->IsGarrison()) {
            army->movementLeft = 0;
            continue;
        }
        ArmiesManager::Instance()->RemoveArmy(army);
        controller_->RedrawMinimap();
        controller_->RefreshNodeInfo();
    }
}

void ArmyCommandsImpl::FormArmyFromGarrison(City* city, std::vector<UnitLite*> units, const HexCoord* hex)
{
    auto army = std::make_unique<Army>(city->Owner(), false, 0);
    // The new army gets copies, made before the garrison's originals are removed.
    for (UnitLite* unit : units)
        army->AddUnit(std::make_unique<UnitLite>(*unit), true);
    city->RemoveGarrisonUnits(units);
    army->RefreshMapIcon();
    // The manager takes ownership in the next step, so this pointer is kept for the last call.
    Army* formed = army.get();
    ArmiesManager::Instance()->AddArmy(std::move(army), *hex, true);
    controller_->RedrawMinimap();
    controller_->RefreshNodeInfo();
    formed->StartTurnIf(city->IsVisitable());
}
