/*
 * Replaces the army commands with overrides that append their arguments to public vectors and
 * return at once. A test runs the code that gives orders, then reads the vectors, which keep the
 * order of the calls.
 */
#pragma once
// The army command layer as the computer players' tests see it: every order recorded, none
// carried out.
#include "campaign/ArmyCommands.h"

#include <utility>
#include <vector>

namespace aitest {

class RecordingCommands : public ArmyCommands {
public:
    // Plain pointers, not owned: they can be read as long as the armies and units live.
    struct Exchange {
        Army* a;
        Army* b;
        std::vector<UnitLite*> fromA;
        std::vector<UnitLite*> fromB;
    };
    struct Formed {
        City* city;
        std::vector<UnitLite*> units;
        HexCoord hex;
    };
    // Reports failure and records nothing, as does the next one; orders with a ready path are the
    // ones recorded.
    bool MoveArmyWithin(HexMap*, Army*, const HexCoord*, const ReachSet&) override { return false; }
    bool MoveArmyTo(HexMap*, Army*, const HexCoord*) override { return false; }
    // Both vectors grow together, so moves[i] was sent along paths[i]. The true result tells the
    // caller the order was taken, though the army stays put.
    bool MoveArmy(HexMap*, Army* army, const HexPath& path) override
    {
        moves.push_back(army);
        paths.push_back(path);
        return true;
    }
    void Attack(Army* attacker, const HexCoord* target) override { attacks.emplace_back(attacker, *target); }
    void ExchangeUnits(Army* a, Army* b, std::vector<UnitLite*> fromA, std::vector<UnitLite*> fromB) override
    {
        exchanges.push_back({a, b, std::move(fromA), std::move(fromB)});
    }
    void FormArmyFromGarrison(City* city, std::vector<UnitLite*> units, const HexCoord* hex) override
    {
        formed.push_back({city, std::move(units), *hex});
    }
    void Merge(Army*, Army*, u8, u8) override {}
    ReachSet& FindReachable(ReachSet& out, Army*, CostAlgorithm*) override { return out; }

    std::vector<Army*> moves;
    std::vector<HexPath> paths;
    std::vector<std::pair<Army*, HexCoord>> attacks;
    std::vector<Exchange> exchanges;
    std::vector<Formed> formed;
};

} // namespace aitest
