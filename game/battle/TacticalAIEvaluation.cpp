// The battle AI's evaluation: threats, expected losses and where to stand.
#include "battle/BattleCell.h"
#include "battle/BattleGround.h"
#include "battle/BattleUnit.h"
#include "battle/TacticalAI.h"
#include "battle/TacticalEstimates.h"
#include "campaign/ICampaignAI.h"

#include <array>
#include <limits>

namespace {

// Each die is counted as hitting with this chance in the expected losses.
constexpr f32 HitChance = 0.6f;
// The campaign AI must exist while a battle is evaluated: this and the two settings below are read
// from its parameters afresh at each call.
f32 KillWeight()
{
    return ICampaignAI::Get()->Params().KillWeight;
}

// A cell closer to the enemy may be this much more threatened than the best one and still win.
f32 CloserCellAllowance()
{
    return ICampaignAI::Get()->Params().CloserCellAllowance;
}

// An attack on a unit that an own shooter stands next to is worth this much more.
f32 ShooterSupportBonus()
{
    return ICampaignAI::Get()->Params().ShooterSupportBonus;
}

// Puts the unit on another cell for the length of a scope (the cell itself is not told).
class TrialPlacement {
public:
    // The initialiser saves the old cell before the body sets the new one, and the destructor puts
    // it back at the end of the scope. The cells' own unit pointers stay as they were, so checks
    // of whether a cell is free still see the real field.
    TrialPlacement(BattleUnit& unit, BattleCell* cell) : unit_(unit), home_(unit.Cell()) { unit_.SetCell(cell); }
    ~TrialPlacement() { unit_.SetCell(home_); }
    TrialPlacement(const TrialPlacement&) = delete;
    TrialPlacement& operator=(const TrialPlacement&) = delete;

private:
    BattleUnit& unit_;
    BattleCell* home_;
};

// Ties between equal values go to a cell facing a shot over one facing a charge.
bool WinsTieByKind(ThreatKind best, ThreatKind candidate)
{
    // The rule works one way only: a charge gives way to a shot of equal value, while a shot, or
    // no threat at all, keeps its place.
    return best == ThreatKind::Melee && candidate == ThreatKind::Ranged;
}

} // namespace

// The search starts from the cell the unit holds at the moment, so a trial placement in force
// changes the answer. The result is a mask of cell bits, and the search is closed again before it
// is returned.
u64 TacticalAI::MoveReach(const BattleUnit& unit, u8 markAdjacentEnemies) const
{
    const u64 reach = ground_->FindPath(unit.Cell(), unit.BattleMove(), &unit, 0, nullptr, 1, markAdjacentEnemies);
    ground_->ClearSearchRunning();
    return reach;
}

std::vector<BattleCell*> TacticalAI::NeighbourCells(const BattleCell& target) const
{
    const i32 r = target.Row();
    const i32 c = target.Column();
    // The side columns are staggered: an odd column has its side neighbours in rows r and r + 1,
    // an even one in r - 1 and r. Row 2, column 3 gives shifted = 3 and so rows 2 and 3 of columns
    // 2 and 4; row 2, column 2 gives rows 1 and 2.
    const i32 shifted = (c % 2 == 1) ? r + 1 : r;
    const std::array<std::array<i32, 2>, 6> around{{{r - 1, c},
                                                    {r + 1, c},
                                                    {shifted - 1, c - 1},
                                                    {shifted, c - 1},
                                                    {shifted - 1, c + 1},
                                                    {shifted, c + 1}}};
    std::vector<BattleCell*> cells;
    for (const std::array<i32, 2>& rc : around) {
        // Negative values must be rejected before the casts, since -1 would turn into 255 as a
        // byte.
        if (rc[0] < 0 || rc[1] < 0 || !BattleGround::IsValidCell(static_cast<u8>(rc[0]), static_cast<u8>(rc[1])))
            continue;
        // CellAt takes the column first, while IsValidCell takes the row first.
        if (BattleCell* cell = ground_->CellAt(static_cast<u8>(rc[1]), static_cast<u8>(rc[0])))
            cells.push_back(cell);
    }
    return cells;
}

std::vector<BattleCell*> TacticalAI::CollectStandingCells(const BattleCell& target, const BattleUnit& attacker) const
{
    const u64 reach = MoveReach(attacker, 0);
    std::vector<BattleCell*> cells = NeighbourCells(target);
    std::erase_if(cells, [reach](const BattleCell* cell) { return (reach & cell->Bit()) == 0; });
    return cells;
}

Threat TacticalAI::FindMainThreat(BattleUnit& defender, const TacticalNode& node, u8 excluded,
                                  const TrialSubstitute* substitute, f32 f) const
{
    // The value starts at 0 and later tests are strict, so a threat worth 0 or less leaves the
    // unit null, and of equal threats the one found first stays.
    Threat best;
    for (const std::unique_ptr<BattleUnit>& listed : ground_->GetUnits()) {
        if (listed->Strength() <= 0 || listed->Side() == defender.Side())
            continue;
        // The trial copy replaces its original for the whole test, so its reduced strength and
        // ammunition count. The liveness and side checks above still look at the listed unit.
        const bool isCopy = substitute && substitute->original == listed.get();
        BattleUnit& enemy = isCopy ? *substitute->copy : *listed;
        if (excluded & enemy.SideBit())
            continue;
        // A charge needs the node's mover bit and terrain under the defender that the enemy can
        // enter; a move cost of -1 means it cannot.
        if ((node.movers & enemy.SideBit()) && enemy.MoveCost(defender.Cell()->EffectiveTerrain()) != -1) {
            // The standing cells are collected once, before the first placement, so the enemy's
            // reach is measured from its real cell and not from a trial one.
            for (BattleCell* standing : CollectStandingCells(*defender.Cell(), enemy)) {
                f32 t = 0.0f;
                {
                    const TrialPlacement trial(enemy, standing);
                    t = KillWeight() * f * KillExchangeValue(enemy, defender, 0) + DamageExchangeValue(enemy, defender, 0);
                }
                if (t > best.value)
                    best = Threat{&enemy, ThreatKind::Melee, t, isCopy};
            }
        }
        // A shot is judged from the cell the enemy already holds, so it needs no placement.
        if (enemy.Ammunition() > 0 && (node.shooters & enemy.SideBit())) {
            const f32 t = ExchangeValue(enemy, defender, 1, f);
            if (t > best.value)
                best = Threat{&enemy, ThreatKind::Ranged, t, isCopy};
        }
    }
    return best;
}

Threat TacticalAI::FindActiveThreat(BattleUnit& defender, const TacticalNode& node, u8& excluded,
                                    const TrialSubstitute* substitute) const
{
    // Each pass that goes round again has added one enemy's bit to excluded, so the search runs
    // out of enemies and ends. The bit of a listed enemy that is returned is set as well.
    for (;;) {
        const Threat threat = FindMainThreat(defender, node, excluded, substitute, averageRemainingStrength_);
        // A substitute is returned at once, whatever loss is predicted for its original, and its
        // bit is not added to excluded.
        if (!threat.unit || threat.fromSubstitute)
            return threat;
        excluded = static_cast<u8>(excluded | threat.unit->SideBit());
        // An enemy is passed over only when its predicted loss exceeds its strength: at strength
        // 3, a loss of 3.6 skips it and a loss of exactly 3 does not.
        if (PredictedLossOf(*threat.unit) <= static_cast<f32>(threat.unit->Strength()))
            return threat;
    }
}

void TacticalAI::EstimateRoundDamage(u8 side)
{
    for (std::array<f32, UnitsPerSide>& losses : predictedLoss_)
        losses.fill(0.0f);
    u8 excluded = 0;
    // One round gives each living unit of the side at most one new enemy, so further rounds let
    // several enemies gather on one unit. Every pairing uses up an enemy bit, and a round without
    // a pairing ends the loop.
    for (bool paired = true; paired;) {
        paired = false;
        for (const std::unique_ptr<BattleUnit>& target : ground_->GetUnits()) {
            if (target->Strength() <= 0 || target->Side() != side || !target->Cell())
                continue;
            const TacticalNode* node = FindNode(target->Cell()->Bit());
            if (!node)
                continue;
            const Threat threat = FindMainThreat(*target, *node, excluded, nullptr, averageStrength_);
            if (!threat.unit)
                continue;
            const u8 ranged = threat.kind == ThreatKind::Ranged ? 1 : 0;
            BattleUnit& enemy = *threat.unit;
            // Losses add up over the rounds: 5 dice at a chance of 0.6 add 3 hits to what the
            // target has already been given.
            SetPredictedLoss(*target, PredictedLossOf(*target) + HitChance * DiceOnCells(enemy, *target, ranged));
            // A melee blow is answered in any case, a shot only when the target has the ammunition
            // and range to shoot back.
            if (!ranged || CanShootAt(*target, enemy))
                SetPredictedLoss(enemy, PredictedLossOf(enemy) + HitChance * DiceOnCells(*target, enemy, ranged));
            excluded = static_cast<u8>(excluded | enemy.SideBit());
            paired = true;
        }
    }
}

BattleCell* TacticalAI::ChooseMoveCell(BattleUnit& unit, const TacticalNode& node) const
{
    // The marks are read as distance sums to the enemy, so SpreadFromSide must have filled them
    // for the opposing side beforehand.
    const u8 current = unit.Cell()->searchMark;
    const u64 reach = MoveReach(unit, 0);
    f32 best = std::numeric_limits<f32>::max();
    ThreatKind bestKind = ThreatKind::Melee;
    BattleCell* bestCell = nullptr;
    for (BattleCell* cell : node.cellList) {
        if (!(reach & cell->Bit()))
            continue;
        const bool free = !cell->unit && unit.MoveCost(cell->EffectiveTerrain()) != -1;
        // The unit's own cell counts as occupied by the unit itself, hence the exception.
        if (!free && cell != unit.Cell())
            continue;
        Threat threat;
        {
            const TrialPlacement trial(unit, cell);
            threat = FindMainThreat(unit, node, 0, nullptr, averageRemainingStrength_);
        }
        // Only cells strictly closer than the present one can be chosen, so the answer is null
        // when the unit cannot get nearer within this node.
        if (cell->searchMark >= current)
            continue;
        bool take = threat.value < best;
        // A closer cell may win although it is worse, and best then rises to its value. With an
        // allowance of 0.5 and a best of 2.0, a closer cell at 2.4 is taken, and the next closer
        // one is measured against 2.9. The result therefore depends on the order of the cell list.
        if (!take && bestCell && cell->searchMark < bestCell->searchMark)
            take = threat.value < best + CloserCellAllowance();
        else if (!take)
            take = threat.value == best && WinsTieByKind(bestKind, threat.kind);
        if (take) {
            best = threat.value;
            bestKind = threat.kind;
            bestCell = cell;
        }
    }
    return bestCell;
}

BattleCell* TacticalAI::EvaluateMove(BattleUnit& unit, const TacticalNode& node) const
{
    // The search moves the unit from cell to cell, so it works on a copy and the real unit keeps
    // its place throughout.
    BattleUnit trial;
    trial.CopyFrom(unit);
    return ChooseMoveCell(trial, node);
}

BattleCell* TacticalAI::ChooseMeleeCell(BattleUnit& attacker, BattleUnit& target, const TacticalNode& node) const
{
    const u64 reach = MoveReach(attacker, 0);
    f32 best = std::numeric_limits<f32>::max();
    ThreatKind bestKind = ThreatKind::Melee;
    BattleCell* bestCell = nullptr;
    for (BattleCell* cell : NeighbourCells(*target.Cell())) {
        if (!(node.cells & cell->Bit()) || !(reach & cell->Bit()))
            continue;
        // The attacker may strike from the cell it already stands on; other occupied cells are
        // out.
        if (cell->unit && cell != attacker.Cell())
            continue;
        f32 net = 0.0f;
        Threat threat;
        {
            // Both the exchange and the threat are measured while the attacker stands on the trial
            // cell, because both depend on its position.
            const TrialPlacement trial(attacker, cell);
            const f32 gain = KillWeight() * averageStrength_ * KillExchangeValue(attacker, target, 0) +
                             DamageExchangeValue(attacker, target, 0);
            threat = FindMainThreat(attacker, node, 0, nullptr, averageRemainingStrength_);
            net = gain - threat.value;
        }
        if (net < best || (net == best && WinsTieByKind(bestKind, threat.kind))) {
            best = net;
            bestKind = threat.kind;
            bestCell = cell;
        }
    }
    return bestCell;
}

f32 TacticalAI::ScoreAttack(BattleCell*& cell, BattleUnit& attacker, BattleUnit& target, const TacticalNode& node,
                            u8 ranged) const
{
    // Everything below happens to copies, so spent ammunition, damage and movement never reach the
    // units on the field.
    BattleUnit trialAttacker;
    trialAttacker.CopyFrom(attacker);
    BattleUnit trialTarget;
    trialTarget.CopyFrom(target);
    cell = attacker.Cell();
    if (!ranged) {
        cell = ChooseMeleeCell(trialAttacker, trialTarget, node);
        if (!cell)
            return -1.0f;
        trialAttacker.SetCell(cell);
    }
    const f32 value = ExchangeValue(trialAttacker, trialTarget, ranged, averageStrength_);
    if (ranged)
        trialAttacker.UseAmmunition();
    const f32 kill = KillProbability(trialAttacker, trialTarget, ranged);
    f32 exposure = 0.0f;
    if (kill > 0.0f) {
        // First outcome: the target falls. Its bit is excluded so that it no longer threatens, and
        // the danger from the others is weighted by the chance of the kill. Neither copy has taken
        // damage yet.
        u8 excluded = trialTarget.SideBit();
        const Threat after = FindActiveThreat(trialAttacker, node, excluded, nullptr);
        if (after.unit)
            exposure = after.value * kill;
    }
    // Second outcome: the target survives. It takes its expected hits first, so that its answer is
    // reckoned at the reduced strength.
    trialTarget.TakeDamage(ExpectedHitsIfSurvives(trialAttacker, trialTarget, ranged));
    f32 killedBack = 0.0f;
    if (!ranged || CanShootAt(trialTarget, trialAttacker)) {
        trialAttacker.TakeDamage(ExpectedHitsIfSurvives(trialTarget, trialAttacker, ranged));
        killedBack = KillProbability(trialTarget, trialAttacker, ranged);
        if (ranged)
            trialTarget.UseAmmunition();
    }
    // The remaining threat counts only if neither side is destroyed: with kill 0.25 and killedBack
    // 0.2 the weight is 0.75 x 0.8 = 0.6.
    const f32 bothSurvive = (1.0f - kill) * (1.0f - killedBack);
    const TrialSubstitute damaged{&target, &trialTarget};
    u8 none = 0;
    const Threat remaining = FindActiveThreat(trialAttacker, node, none, &damaged);
    if (remaining.unit)
        exposure += remaining.value * bothSurvive;
    f32 score = value - exposure;
    if (HasOwnShooterNextTo(target))
        score += ShooterSupportBonus();
    // A negative score is halved when some exposure went into it, so -3 becomes -1.5; a bad
    // exchange without exposure keeps its full value.
    if (score < 0.0f && exposure != 0.0f)
        score *= 0.5f;
    return score;
}

void TacticalAI::AddMoveCandidates(BattleUnit& unit)
{
    const u64 reach = MoveReach(unit, 0);
    // Staying put is entered with the largest byte as its distance, so any move that brings the
    // unit nearer beats it, yet each unit has at least one candidate.
    candidates_.push_back(TacticalAction{0.0f, 255, &unit, 0, unit.Cell(), nullptr});
    for (const std::unique_ptr<TacticalNode>& node : nodes_) {
        if (!(node->cells & reach))
            continue;
        if (BattleCell* cell = EvaluateMove(unit, *node))
            candidates_.push_back(TacticalAction{0.0f, cell->searchMark, &unit, 0, cell, nullptr});
    }
}

void TacticalAI::AddAttackCandidates(BattleUnit& unit)
{
    for (const std::unique_ptr<BattleUnit>& target : ground_->GetUnits()) {
        if (target->Strength() <= 0 || target->Side() == side_ || !target->Cell())
            continue;
        u64 around = 0;
        for (const BattleCell* cell : NeighbourCells(*target->Cell()))
            around |= cell->Bit();
        const u64 standing = MoveReach(unit, 0) & around;
        if (standing != 0) {
            // Each node that offers a standing cell yields its own candidate, since the threats
            // differ from node to node.
            for (const std::unique_ptr<TacticalNode>& node : nodes_) {
                if (!(node->cells & standing))
                    continue;
                BattleCell* cell = nullptr;
                const f32 score = ScoreAttack(cell, unit, *target, *node, 0);
                if (score != -1.0f)
                    candidates_.push_back(TacticalAction{score, 0, &unit, 1, cell, target.get()});
            }
        }
        if (CanShootAt(unit, *target)) {
            // A shooter does not move, so only the node under its own cell matters; without one no
            // shot is entered.
            const TacticalNode* node = FindNode(unit.Cell()->Bit());
            BattleCell* cell = nullptr;
            const f32 score = node ? ScoreAttack(cell, unit, *target, *node, 1) : -1.0f;
            if (score != -1.0f)
                candidates_.push_back(TacticalAction{score, 0, &unit, 2, unit.Cell(), target.get()});
        }
    }
}

const TacticalAction* ChooseTacticalAction(const std::vector<TacticalAction>& candidates)
{
    // Any attack goes before any move, even with a negative score. The pointer returned leads into
    // the caller's list and holds only while that list is unchanged.
    const TacticalAction* attack = nullptr;
    for (const TacticalAction& action : candidates)
        if (action.kind != 0 && (!attack || action.score > attack->score))
            attack = &action;
    if (attack || candidates.empty())
        return attack;
    const TacticalAction* choice = &candidates.front();
    // A move must not end farther from the enemy than the unit stands now. For a unit on mark 12,
    // distances 255, 10, 10 and 8 lead to the first 10 and then to 8.
    for (const TacticalAction& action : candidates)
        if (action.distanceSum <= action.unit->Cell()->searchMark && action.distanceSum < choice->distanceSum)
            choice = &action;
    return choice;
}
