#pragma once
// Groups of armies of one owner that act together: rings linked through the armies' target-army
// pointers, each member aiming at the next and the last at the first. An army aiming at an army of
// another owner is aimed at an enemy, not grouped.
#include "core/Types.h"

class AIPlayer;
class Army;
class ArmyTarget;
class HexMap;

class AIArmyGroups {
public:
    // The largest number of armies on a map: no sound ring is longer.
    static constexpr u32 MostMembers = 84;

    static AIArmyGroups& Instance();

    void SetHexMap(HexMap* map) { hexMap_ = map; }
    HexMap* GetHexMap() const { return hexMap_; }

    // a aims at b and b at a.
    void LinkPair(Army* a, Army* b);
    // The army aims at an army of its own owner.
    bool IsGrouped(const Army* army) const;
    // The member aiming at the army. A chain that ends before coming back answers its last
    // member; a chain that does not come back within MostMembers links is broken: the army's
    // target is cleared and null answered.
    Army* Predecessor(Army* army) const;
    // Members of the army's ring; 0 for an army aiming at itself.
    u32 GroupSize(const Army* army) const;
    // The newcomer joins the member's ring just before the member.
    void InsertBefore(Army* newcomer, Army* member);
    // The army leaves its ring (its own link is the caller's to clear).
    void Remove(Army* army);
    // Units of all members.
    u32 GroupUnitCount(const Army* army) const;
    // The army's owner's target on the member nearest to the army (the first in ring order of
    // equally near ones); null when the army is alone.
    ArmyTarget* NearestMemberTarget(const Army* army) const;
    // Whether the army is, among the members its player has not marked done this turn (the army
    // always counts), the one nearest to their centre; a later member in ring order from the
    // army's next wins ties.
    bool IsNearestToCentre(Army* army) const;

private:
    AIArmyGroups() = default;

    HexMap* hexMap_ = nullptr;
};
