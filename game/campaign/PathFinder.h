#pragma once
// The campaign map's path searches. The working data live in the hexes themselves (their path
// fields); the explorer remembers which hexes a search touched so that Reset clears only those.
// Every search must be followed by Reset before the next one whose results are wanted.
#include "campaign/HexCoord.h"
#include "core/Types.h"

#include <list>
#include <memory>
#include <vector>

class Army;
class CampaignNode;
class CostAlgorithm;
class HexMap;

// One reached hex of a search: the step it was entered from and the cost of getting there.
struct ReachStep {
    ReachStep* parent = nullptr;
    HexCoord hex;
    u32 cost = 0;
    u32 spare = 0;
};
// The start first, then the hexes in the order they were closed, then the hexes a search may
// only end on.
using ReachSet = std::vector<std::unique_ptr<ReachStep>>;
using HexPath = std::list<HexCoord>;

class PathFinder {
public:
    virtual ~PathFinder() = default;
    // The path from the hex after the start to `to`, following the steps' parents; empty when `to`
    // is not in the set or is the start. `from` is not used.
    void BuildPath(HexPath& out, const ReachSet& reachable, const HexCoord* from, const HexCoord* to) const;
    // Appends to out every hex reachable from `from` within maxCost; the caller owns the steps.
    virtual ReachSet& FindReachable(ReachSet& out, const HexCoord* from, CostAlgorithm* alg, u16 maxCost) = 0;
    virtual void Reset() = 0;
};

class CampaignPathExplorer : public PathFinder {
public:
    explicit CampaignPathExplorer(HexMap* map);
    ~CampaignPathExplorer() override;
    CampaignPathExplorer(const CampaignPathExplorer&) = delete;
    CampaignPathExplorer& operator=(const CampaignPathExplorer&) = delete;

    ReachSet& FindReachable(ReachSet& out, const HexCoord* from, CostAlgorithm* alg, u16 maxCost) override;
    void Reset() override;

    // Uniform-cost search from start. A hex the algorithm calls impassable but lets a search end
    // on is priced at its terrain cost, reached from the first hex that reaches it, and never
    // expanded.
    void Explore(CampaignNode* start, u16 maxCost, CostAlgorithm* alg, bool recordSteps);
    // Best-first search from the army's hex to target, through no army and no city; the target
    // itself may hold one. With avoidOccupiedApproach the target is not entered from a hex
    // holding another army.
    void FindAIArmyPath(Army* army, CampaignNode* target, u16 maxCost, bool avoidOccupiedApproach);
    // After FindAIArmyPath: how far along the found path the army's movement left takes it. The
    // path receives the hexes up to the last free one; the result is that hex, or the first
    // occupied hex taken after it; null when the target was not reached.
    CampaignNode* CutPathToMovementPoints(Army* army, CampaignNode* target, HexPath& out, bool unused);

    CampaignNode* const* VisitedNodes() const { return visited_.data(); }
    u16 VisitedCount() const { return visitedCount_; }
    bool Searched() const { return searched_; }
    bool TargetSearch() const { return targetSearch_; }

private:
    class Heap;

    // The hexes around node in the searches' order; returns how many.
    u32 Neighbours(const CampaignNode* node, CampaignNode* (&out)[6]) const;
    void Visit(CampaignNode* node);
    void StartSearch(CampaignNode* start);
    void RecordStep(CampaignNode* node);

    HexMap* map_;
    bool searched_ = false;
    bool targetSearch_ = false;
    ReachSet steps_;
    std::vector<CampaignNode*> visited_;
    u16 visitedCount_ = 0;
    u16 capacity_;
    std::unique_ptr<Heap> heap_;
};

// Hex distance between two positions on the offset grid (odd rows shifted right), times stepCost.
i16 HexDistance(const HexCoord* a, const HexCoord* b, i8 stepCost);
