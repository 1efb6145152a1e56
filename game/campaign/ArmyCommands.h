#pragma once
// Orders given to armies, by a human through the map or by a computer player. Some are carried out
// at once (exchanging units, forming an army from a garrison, finding reachable hexes); the others
// become campaign actions queued on the map screen (ArmyCommandsImpl).
#include "campaign/HexCoord.h"
#include "campaign/PathFinder.h"
#include "core/Types.h"

#include <memory>
#include <vector>

class Army;
class City;
class CostAlgorithm;
class HexMap;
class UnitLite;

class ArmyCommands {
public:
    virtual ~ArmyCommands() = default;
    // False, queueing nothing, when the target is not among the reachable hexes.
    virtual bool MoveArmyWithin(HexMap* map, Army* army, const HexCoord* target, const ReachSet& reachable) = 0;
    virtual bool MoveArmyTo(HexMap* map, Army* army, const HexCoord* target) = 0;
    // False, queueing nothing, for an empty path.
    virtual bool MoveArmy(HexMap* map, Army* army, const HexPath& path) = 0;
    virtual void Attack(Army* attacker, const HexCoord* target) = 0;
    virtual void ExchangeUnits(Army* a, Army* b, std::vector<UnitLite*> fromA, std::vector<UnitLite*> fromB) = 0;
    virtual void FormArmyFromGarrison(City* city, std::vector<UnitLite*> units, const HexCoord* hex) = 0;
    virtual void Merge(Army* a, Army* b, u8 mode, u8 immediate) = 0;
    // The caller owns the steps and resets the path finder.
    virtual ReachSet& FindReachable(ReachSet& out, Army* army, CostAlgorithm* alg) = 0;
};
