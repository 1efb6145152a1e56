#pragma once
// The computer side's battle player. It numbers the living units of each side (side index and
// side bit), and holds the estimates, statistics and tactical nodes its stages rest on. A turn is
// a run of nine-stage cycles, one stage per frame, each ending in one order for one unit; after
// as many orders as the side had living units it hands the turn back to its owner.
#include "battle/TacticalNode.h"
#include "core/Types.h"

#include <array>
#include <memory>
#include <vector>

class BattleCell;
class BattleGround;
class BattleUnit;
class ComputerTurnOwner;

// How an enemy threatens a unit.
enum class ThreatKind : u8 { None, Melee, Ranged };

// The enemy that threatens a unit most, and by how much.
struct Threat {
    BattleUnit* unit = nullptr;
    ThreatKind kind = ThreatKind::None;
    f32 value = 0.0f;
    // The unit is a trial copy standing in for a listed one.
    bool fromSubstitute = false;
};

// One possible order of a cycle. Kind 0 moves (or stays), 1 strikes in melee from the cell,
// 2 shoots from the unit's cell.
struct TacticalAction {
    f32 score = 0.0f;
    u8 distanceSum = 0;
    BattleUnit* unit = nullptr;
    u8 kind = 0;
    BattleCell* cell = nullptr;
    BattleUnit* target = nullptr;
};

// The attack with the highest score if there is any (the earliest of equal ones), else the move
// that ends closest to the enemy as a whole, the earliest on ties; null for an empty list.
const TacticalAction* ChooseTacticalAction(const std::vector<TacticalAction>& candidates);

// A trial copy that takes a listed unit's place in a threat search.
struct TrialSubstitute {
    const BattleUnit* original = nullptr;
    BattleUnit* copy = nullptr;
};

// Fills the tactical AI's static tables (the hit table) once.
void InitTacticalAIStageNames();
bool TacticalAITablesReady();

class TacticalAI {
public:
    static constexpr u8 UnitsPerSide = 6;

    // The owner (not owned; may be null) is handed the turn back and told of every order.
    TacticalAI(ComputerTurnOwner* owner, BattleGround* ground, u8 side);
    ~TacticalAI();
    TacticalAI(const TacticalAI&) = delete;
    TacticalAI& operator=(const TacticalAI&) = delete;

    // Once per frame while the computer acts: one stage of the cycle that ends in one order;
    // nothing while an order plays out.
    void Update();
    // An order has played out, or the computer's next turn begins; after the turn's last order
    // the computer turn ends.
    void Resume();

    u8 Side() const { return side_; }
    u8 Running() const { return running_; }
    u8 TurnFinished() const { return turnFinished_; }
    u8 Stage() const { return stage_; }
    u32 UnitsToAct() const { return unitsToAct_; }

    // Exchange values. The weights of A and B, each over the mean of the two.
    void NormalisedWeights(f32& wA, f32& wB, const BattleUnit& a, const BattleUnit& b) const;
    // A has ammunition and B's cell lies within A's range from A's own cell.
    bool CanShootAt(const BattleUnit& a, const BattleUnit& b) const;
    // The valid cell holds a unit of the AI's side with ammunition.
    bool IsOwnShooterAt(u8 row, u8 column) const;
    bool HasOwnShooterNextTo(const BattleUnit& b) const;
    f32 KillExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged) const;
    f32 DamageExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged) const;
    // Damage exchange plus the kill exchange, weighted by the kill weight and w.
    f32 ExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged, f32 w) const;

    // Statistics.
    void ComputeMeanStrength();
    void ComputeMeanRemainingStrength();
    // The cells' search marks become the sums of the step distances from the side's living
    // units, without crossing the river.
    void SpreadFromSide(u8 side);
    f32 AverageStrength() const { return averageStrength_; }
    f32 AverageRemainingStrength() const { return averageRemainingStrength_; }
    // Hits the unit may take this turn, as the damage stage estimates them.
    void SetPredictedLoss(const BattleUnit& unit, f32 loss);
    f32 PredictedLossOf(const BattleUnit& unit) const;

    // Tactical nodes: a partition of the cells. AddNode takes the node, splits the list by its
    // cells and drops it; a null node changes nothing.
    void AddNode(std::unique_ptr<TacticalNode> node);
    // The list becomes one node of every cell bit with no unit bits.
    void SeedNodes();
    // The list becomes the partition of the field by what the side's living units can walk
    // into and shoot into this turn.
    void BuildNodes(u8 side);
    // Each node lists its cells.
    void BuildNodeCellLists();
    void ClearNodes();
    // The first node whose cells meet the mask; null when none does.
    TacticalNode* FindNode(u64 cells) const;
    const std::vector<std::unique_ptr<TacticalNode>>& Nodes() const { return nodes_; }

    // Evaluation. The cells next to the target cell that the attacker's walk reaches, in
    // neighbour order.
    std::vector<BattleCell*> CollectStandingCells(const BattleCell& target, const BattleUnit& attacker) const;
    // The enemy whose exchange with the defender is best for that enemy, strictly above 0;
    // excluded holds side bits of enemies passed over.
    Threat FindMainThreat(BattleUnit& defender, const TacticalNode& node, u8 excluded,
                          const TrialSubstitute* substitute, f32 f) const;
    // The main threat, passing over enemies expected to fall this turn (excluded gains their bits).
    Threat FindActiveThreat(BattleUnit& defender, const TacticalNode& node, u8& excluded,
                            const TrialSubstitute* substitute) const;
    // Hits each unit may take this turn: the side's units are paired with their main threats
    // until no threat is left, each enemy once.
    void EstimateRoundDamage(u8 side);
    // The cell of the node, closer to the enemy than the unit's own, where it is least threatened.
    BattleCell* ChooseMoveCell(BattleUnit& unit, const TacticalNode& node) const;
    BattleCell* EvaluateMove(BattleUnit& unit, const TacticalNode& node) const;
    // The free cell next to the target, in the node, where the exchange less the threat after
    // it is lowest.
    BattleCell* ChooseMeleeCell(BattleUnit& attacker, BattleUnit& target, const TacticalNode& node) const;
    // The attack's worth less the danger it leaves the attacker in; -1 with no cell when a
    // melee attack finds nowhere to stand.
    f32 ScoreAttack(BattleCell*& cell, BattleUnit& attacker, BattleUnit& target, const TacticalNode& node,
                    u8 ranged) const;
    void AddMoveCandidates(BattleUnit& unit);
    void AddAttackCandidates(BattleUnit& unit);
    const std::vector<TacticalAction>& Candidates() const { return candidates_; }
    // The valid cells around the target cell, in neighbour order.
    std::vector<BattleCell*> NeighbourCells(const BattleCell& target) const;
    // The cells the unit can walk into this turn, enemy cells it could strike included.
    u64 MoveReach(const BattleUnit& unit, u8 markAdjacentEnemies) const;

private:
    f32 UnitValue(const BattleUnit& unit) const;
    u8 OpposingSide() const { return side_ == 0 ? 1 : 0; }
    void CountUnits();
    void CollectCandidates();
    void ChooseAndExecuteAction();
    void EndTurn();

    ComputerTurnOwner* owner_;
    BattleGround* ground_;
    u8 side_;
    u8 stage_ = 1;
    u8 running_ = 1;
    u8 turnFinished_ = 0;
    u32 unitsToAct_ = 0;
    std::vector<std::unique_ptr<TacticalNode>> nodes_;
    std::array<std::array<f32, UnitsPerSide>, 2> predictedLoss_{};
    std::array<f32, 2 * UnitsPerSide> unitValue_{};
    std::vector<TacticalAction> candidates_;
    f32 averageStrength_ = 0.0f;
    f32 averageRemainingStrength_ = 0.0f;
};
