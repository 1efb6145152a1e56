#pragma once
// The army orders as the map screen carries them out: the orders that take time become campaign
// actions queued on the screen.
#include "campaign/ArmyCommands.h"

#include <vector>

class Army;
class CampaignInteractionsLogicsManager;
class CampaignMapScreen;
class CampaignMapScreenController;
class City;
class HexMap;
class MapScroller;
class UnitLite;

class ArmyCommandsImpl : public ArmyCommands {
public:
    ArmyCommandsImpl(HexMap* map, CampaignMapScreenController* controller, MapScroller* scroller,
                     CampaignMapScreen* screen, CampaignInteractionsLogicsManager* interactions);

    bool MoveArmyWithin(HexMap* map, Army* army, const HexCoord* target, const ReachSet& reachable) override;
    bool MoveArmyTo(HexMap* map, Army* army, const HexCoord* target) override;
    bool MoveArmy(HexMap* map, Army* army, const HexPath& path) override;
    void Attack(Army* attacker, const HexCoord* target) override;
    // Only between neighbours. A receiving army takes as many units as it has room for; the rest
    // stay where they were.
    void ExchangeUnits(Army* a, Army* b, std::vector<UnitLite*> fromA, std::vector<UnitLite*> fromB) override;
    void FormArmyFromGarrison(City* city, std::vector<UnitLite*> units, const HexCoord* hex) override;
    void Merge(Army* a, Army* b, u8 mode, u8 immediate) override;
    ReachSet& FindReachable(ReachSet& out, Army* army, CostAlgorithm* alg) override;
    // Queues the choice of a follow-up hex after a move.
    void QueueWaitForDecision(HexCoord hex, std::vector<HexCoord> options, Army* army);

private:
    HexMap* map_;
    CampaignMapScreenController* controller_;
    MapScroller* scroller_;
    CampaignMapScreen* screen_;
    CampaignInteractionsLogicsManager* interactions_;
};

// Moves the listed units of `from` into `to` while `to` has room; the others stay. Returns how
// many moved.
u32 MoveUnitsWithRoom(Army* from, Army* to, const std::vector<UnitLite*>& units);
