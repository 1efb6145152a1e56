/*
 * Answers questions about rings of armies and edits them by rewriting the armies' own target
 * links. No member list is stored: each query walks the links afresh, so a change to a link shows
 * at once, and the walks are bounded because a chain need not lead back to its start.
 */
#include "ai/AIArmyGroups.h"

#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "campaign/Army.h"
#include "campaign/PlayersManager.h"

#include <vector>

namespace {

// The other members of the army's ring in ring order from the army's next; a chain that ends or
// does not come back stops at the bound.
std::vector<Army*> OtherMembers(const Army* army)
{
    // The army itself is left out. A chain that loops without reaching the army again, such as A
    // to B to C to B, fills the list to the bound with repeats.
    std::vector<Army*> members;
    for (Army* next = army->TargetArmy(); next && next != army && members.size() < AIArmyGroups::MostMembers;
         next = next->TargetArmy())
        members.push_back(next);
    return members;
}

i16 StepsBetween(const Army* a, const Army* b)
{
    const HexCoord from = a->Position();
    const HexCoord to = b->Position();
    return HexDistance(&from, &to, 1);
}

} // namespace

AIArmyGroups& AIArmyGroups::Instance()
{
    static AIArmyGroups groups;
    return groups;
}

void AIArmyGroups::LinkPair(Army* a, Army* b)
{
    a->SetTargetArmy(b);
    b->SetTargetArmy(a);
}

bool AIArmyGroups::IsGrouped(const Army* army) const
{
    const Army* next = army->TargetArmy();
    return next && next->Owner() == army->Owner();
}

Army* AIArmyGroups::Predecessor(Army* army) const
{
    // In a ring A, B, C the predecessor of A is found by walking to C, whose next is A. An army
    // without a target is answered as its own predecessor.
    Army* member = army;
    for (u32 step = 0; step < MostMembers; ++step) {
        Army* next = member->TargetArmy();
        if (!next || next == army)
            return member;
        member = next;
    }
    army->ClearTarget();
    return nullptr;
}

u32 AIArmyGroups::GroupSize(const Army* army) const
{
    if (army->TargetArmy() == army)
        return 0;
    // An army without a target counts as a group of 1.
    return static_cast<u32>(OtherMembers(army).size()) + 1;
}

void AIArmyGroups::InsertBefore(Army* newcomer, Army* member)
{
    // Looked up before any link changes. For a member without a target this is the member itself,
    // so the two end up as a pair.
    Army* before = Predecessor(member);
    if (!before)
        return;
    before->SetTargetArmy(newcomer);
    newcomer->SetTargetArmy(member);
}

void AIArmyGroups::Remove(Army* army)
{
    Army* before = Predecessor(army);
    if (!before)
        return;
    Army* next = army->TargetArmy();
    // Removing B from A, B, C makes A aim at C. In a pair the next is also the predecessor, which
    // would end up aiming at itself, so its target is cleared instead.
    if (next != before)
        before->SetTargetArmy(next);
    else
        before->ClearTarget();
}

u32 AIArmyGroups::GroupUnitCount(const Army* army) const
{
    u32 units = army->UnitCount();
    for (const Army* member : OtherMembers(army))
        units += member->UnitCount();
    return units;
}

ArmyTarget* AIArmyGroups::NearestMemberTarget(const Army* army) const
{
    Army* nearest = nullptr;
    i16 best = 0;
    for (Army* member : OtherMembers(army)) {
        const i16 steps = StepsBetween(army, member);
        if (!nearest || steps < best) {
            nearest = member;
            best = steps;
        }
    }
    return nearest ? ArmyTargetFor(nearest, army->OwnerIndex()) : nullptr;
}

bool AIArmyGroups::IsNearestToCentre(Army* army) const
{
    // Null when the owner is not an AIPlayer; then no member is left out.
    const auto* player = dynamic_cast<const AIPlayer*>(PlayersManager::Instance()->PlayerAt(army->OwnerIndex()));
    std::vector<Army*> members;
    for (Army* member : OtherMembers(army))
        if (!player || !player->IsArmyDone(member))
            members.push_back(member);
    // Added last, so the count below is at least 1 and the army wins each tie under the <=
    // comparison.
    members.push_back(army);
    i32 columns = 0;
    i32 rows = 0;
    for (const Army* member : members) {
        columns += member->Position().column;
        rows += member->Position().row;
    }
    const i32 count = static_cast<i32>(members.size());
    // Whole-number division rounds down: columns 4, 5 and 8 sum to 17 and give a centre column of
    // 5.
    const HexCoord centre{static_cast<u8>(columns / count), static_cast<u8>(rows / count)};
    const Army* nearest = nullptr;
    i16 best = 0;
    for (const Army* member : members) {
        const HexCoord at = member->Position();
        const i16 steps = HexDistance(&at, &centre, 1);
        if (!nearest || steps <= best) {
            nearest = member;
            best = steps;
        }
    }
    return nearest == army;
}
