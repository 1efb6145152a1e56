/*
 * Plays one side's turn as a cycle of nine stages, one per Update, so that the thinking is spread
 * over frames. Stage 1 counts the living units; stages 2 to 8 divide the board into nodes, refresh
 * the averages and collect candidates; stage 9 gives one order and stops the AI until Resume is
 * called. The cycle then restarts at stage 2 for the next unit, or at stage 1 after the last, when
 * Resume also hands the turn back to the owner. The exchange values further down weigh one fight
 * between two units.
 */
#include "battle/TacticalAI.h"

#include "battle/BattleGround.h"
#include "battle/HitProbabilityTable.h"
#include "battle/ComputerTurnOwner.h"
#include "battle/TacticalEstimates.h"
#include "campaign/ICampaignAI.h"
#include "core/Logger.h"

#include <string>

// Fills the hit table. Until this has run, HitProbability answers 0 for every n and k, so an
// estimate reading it would see no hits.
void InitTacticalAIStageNames()
{
    BuildHitProbabilityTable();
}

bool TacticalAITablesReady()
{
    return HitProbabilityTableBuilt();
}

TacticalAI::TacticalAI(ComputerTurnOwner* owner, BattleGround* ground, u8 side)
    : owner_(owner), ground_(ground), side_(side)
{
    // Living units are numbered from 0 within each side, and the side bit follows the number:
    // index 3 gets bit value 8. Dead units are skipped and use up no number.
    u8 next[2] = {0, 0};
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (!unit->IsAlive())
            continue;
        u8& index = next[unit->Side() == 0 ? 0 : 1];
        unit->SetSideIndex(index);
        unit->SetSideBit(static_cast<u8>(1u << index));
        ++index;
    }
    unitValue_.fill(1.0f);
    // The first turn's stages compare against a real mean.
    ComputeMeanStrength();
}

TacticalAI::~TacticalAI()
{
    ClearNodes();
}

void TacticalAI::EndTurn()
{
    if (owner_)
        owner_->EndComputerTurn();
}

// Restarts the AI after an order or at the start of its turn. If the order was the turn's last,
// the turn is handed back here and not when the order was given, so its walk or fight can finish
// first.
void TacticalAI::Resume()
{
    running_ = 1;
    if (turnFinished_) {
        turnFinished_ = 0;
        EndTurn();
    }
}

void TacticalAI::Update()
{
    if (!running_ || stage_ < 1 || stage_ > 9)
        return;
    switch (stage_) {
    case 1:
        CountUnits();
        // This stage and the last one set stage_ themselves, so they return before the increment
        // below.
        return;
    case 2:
        // Each order comes back to this stage, because the previous one may have moved or killed
        // units and made the nodes out of date.
        ClearNodes();
        BuildNodes(side_);
        break;
    case 3:
        EstimateRoundDamage(OpposingSide());
        break;
    case 4:
        ComputeMeanStrength();
        break;
    case 5:
        ComputeMeanRemainingStrength();
        break;
    case 6:
        // From here on the nodes describe the opposing side; those of the own side have served the
        // estimates above.
        ClearNodes();
        BuildNodes(OpposingSide());
        break;
    case 7:
        BuildNodeCellLists();
        SpreadFromSide(OpposingSide());
        break;
    case 8:
        CollectCandidates();
        break;
    default:
        ChooseAndExecuteAction();
        return;
    }
    ++stage_;
}

void TacticalAI::CountUnits()
{
    // The loop adds to the counter, so it relies on the previous turn having left it at 0.
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits())
        if (unit->Side() == side_ && unit->IsAlive())
            ++unitsToAct_;
    if (unitsToAct_ >= 1) {
        stage_ = 2;
        return;
    }
    EndTurn();
}

void TacticalAI::CollectCandidates()
{
    candidates_.clear();
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (unit->Strength() <= 0 || unit->Side() != side_ || unit->Acted() || !unit->Cell())
            continue;
        AddMoveCandidates(*unit);
        AddAttackCandidates(*unit);
    }
}

void TacticalAI::ChooseAndExecuteAction()
{
    // Stopped before the order starts, so that no stage runs while the order plays; Resume sets it
    // again.
    running_ = 0;
    const TacticalAction* chosen = ChooseTacticalAction(candidates_);
    if (!chosen) {
        // Nothing left to order would leave the turn waiting for ever: give it back.
        Ostrel::Log(Ostrel::Logger::Warning, "Battle AI",
                    "no unit left to order, " + std::to_string(unitsToAct_) + " expected; the turn ends");
        candidates_.clear();
        unitsToAct_ = 0;
        stage_ = 1;
        running_ = 1;
        EndTurn();
        return;
    }
    // Copied out before the list it was chosen from is emptied.
    const TacticalAction action = *chosen;
    candidates_.clear();
    // The counters are settled before the order: an order that ends at once resumes the AI
    // from inside the call.
    --unitsToAct_;
    // With three units, the first order leaves 2 and goes back to stage 2 without counting again;
    // the third leaves 0, returns to stage 1 and marks the turn as finished.
    stage_ = unitsToAct_ == 0 ? 1 : 2;
    turnFinished_ = unitsToAct_ == 0 ? 1 : 0;
    if (owner_)
        owner_->ComputerOrderGiven(action);
    BattleCell* from = action.unit->Cell();
    if (action.kind == 1)
        ground_->StartMeleeAttack(from, action.cell, action.target->Cell(), this);
    else if (action.kind == 2)
        ground_->StartRangedAttack(from, action.target->Cell(), this);
    else
        ground_->StartMove(from, action.cell, this);
}

// --- Exchange values -----------------------------------------------------------------------

f32 TacticalAI::UnitValue(const BattleUnit& unit) const
{
    // The values of side 0 fill the first UnitsPerSide slots and those of the other side follow. A
    // slot past the array counts as 1.
    const u32 slot = (unit.Side() == 0 ? 0u : UnitsPerSide) + unit.SideIndex();
    return slot < unitValue_.size() ? unitValue_[slot] : 1.0f;
}

void TacticalAI::NormalisedWeights(f32& wA, f32& wB, const BattleUnit& a, const BattleUnit& b) const
{
    const f32 vA = UnitValue(a);
    const f32 vB = UnitValue(b);
    // The two weights add up to 2: values 1 and 3 have the mean 2 and become 0.5 and 1.5. Equal
    // values give 1 each.
    const f32 mean = (vA + vB) * 0.5f;
    wA = vA / mean;
    wB = vB / mean;
}

bool TacticalAI::CanShootAt(const BattleUnit& a, const BattleUnit& b) const
{
    if (a.Ammunition() == 0 || !a.Cell() || !b.Cell())
        return false;
    const u8 range = a.EffectiveRange(666);
    // The search returns a mask with one bit per cell in reach, which is then tested against the
    // target's bit. The running search is cleared after each such call.
    const u64 mask = ground_->FindPath(a.Cell(), range, nullptr, 1, nullptr, 1, 0);
    ground_->ClearSearchRunning();
    return (mask & b.Cell()->Bit()) != 0;
}

bool TacticalAI::IsOwnShooterAt(u8 row, u8 column) const
{
    // The parameters come as row, column, but CellAt takes the column first.
    const BattleCell* cell = ground_->CellAt(column, row);
    return cell && cell->unit && cell->unit->Side() == side_ && cell->unit->Ammunition() > 0;
}

bool TacticalAI::HasOwnShooterNextTo(const BattleUnit& b) const
{
    if (!b.Cell())
        return false;
    for (const BattleCell* neighbour : b.Cell()->Neighbours())
        if (IsOwnShooterAt(neighbour->Row(), neighbour->Column()))
            return true;
    return false;
}

f32 TacticalAI::KillExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged) const
{
    const f32 pA = KillProbability(a, b, ranged);
    f32 pB = 0.0f;
    // In melee b always answers; at range only if it can shoot back. It must also survive, hence
    // the factor 1 - pA: with pA 0.5 and a kill chance of 0.4 for b, pB is 0.2, and equal weights
    // give 0.3 in a's favour.
    if (!ranged || CanShootAt(b, a))
        pB = KillProbability(b, a, ranged) * (1.0f - pA);
    f32 wA = 0.0f;
    f32 wB = 0.0f;
    NormalisedWeights(wA, wB, a, b);
    return wB * pA - wA * pB;
}

f32 TacticalAI::DamageExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged) const
{
    const f32 pA = KillProbability(a, b, ranged);
    // The same balance counted in expected hits, which are capped by the strength of the unit that
    // takes them. With hA 3, pA 0.25 and 2 hits from b, the answer shrinks to 1.5.
    const f32 hA = ExpectedCappedHits(DiceOnCells(a, b, ranged), static_cast<u8>(b.Strength()));
    f32 hB = 0.0f;
    if (!ranged || CanShootAt(b, a))
        hB = ExpectedCappedHits(DiceOnCells(b, a, ranged), static_cast<u8>(a.Strength())) * (1.0f - pA);
    f32 wA = 0.0f;
    f32 wB = 0.0f;
    NormalisedWeights(wA, wB, a, b);
    return wB * hA - wA * hB;
}

f32 TacticalAI::ExchangeValue(const BattleUnit& a, const BattleUnit& b, u8 ranged, f32 w) const
{
    // The factor w scales only the kill part; the damage part enters in full.
    const f32 kill = ICampaignAI::Get()->Params().KillWeight * KillExchangeValue(a, b, ranged) * w;
    return DamageExchangeValue(a, b, ranged) + kill;
}

// --- Statistics ----------------------------------------------------------------------------

void TacticalAI::ComputeMeanStrength()
{
    u32 sum = 0;
    u8 count = 0;
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (unit->Strength() <= 0)
            continue;
        sum += static_cast<u32>(unit->Strength());
        ++count;
    }
    // Without a living unit there is nothing to weigh; keep a harmless mean.
    averageStrength_ = count > 0 ? static_cast<f32>(sum) / static_cast<f32>(count) : 0.0f;
}

void TacticalAI::ComputeMeanRemainingStrength()
{
    f32 sum = 0.0f;
    u32 count = 0;
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (unit->Strength() <= 0 || unit->SideIndex() >= UnitsPerSide)
            continue;
        // Only units expected to survive count: strengths 10, 8 and 3 with losses 2, 1 and 4 leave
        // 8, 7 and -1, so the mean is 7.5.
        const f32 d = static_cast<f32>(unit->Strength()) - PredictedLossOf(*unit);
        if (d > 0.0f) {
            sum += d;
            ++count;
        }
    }
    // Every unit expected to fall: the plain mean strength stands in.
    averageRemainingStrength_ = count > 0 ? sum / static_cast<f32>(count) : averageStrength_;
}

void TacticalAI::SpreadFromSide(u8 side)
{
    ground_->ClearCellMarks();
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits())
        if (unit->Side() == side && unit->IsAlive() && unit->Cell())
            ground_->SpreadFromCell(*unit->Cell(), 0);
}

// --- Tactical nodes ------------------------------------------------------------------------

void TacticalAI::AddNode(std::unique_ptr<TacticalNode> node)
{
    if (!node)
        return;
    // Splits are gathered aside and appended afterwards, because growing nodes_ inside the loop
    // would invalidate its iterators.
    std::vector<std::unique_ptr<TacticalNode>> made;
    for (const std::unique_ptr<TacticalNode>& existing : nodes_) {
        if (node->cells == 0)
            break;
        if (std::unique_ptr<TacticalNode> split = SplitTacticalNode(*existing, *node))
            made.push_back(std::move(split));
    }
    for (std::unique_ptr<TacticalNode>& split : made)
        nodes_.push_back(std::move(split));
}

void TacticalAI::SeedNodes()
{
    ClearNodes();
    // One node covering all 64 bits with no units in it, so that the first area added already has
    // something to split.
    nodes_.push_back(std::make_unique<TacticalNode>(TacticalNode{.cells = ~u64{0}, .shooters = 0, .movers = 0, .cellList = {}}));
}

void TacticalAI::BuildNodes(u8 side)
{
    SeedNodes();
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (!unit->IsAlive() || unit->Side() != side || !unit->Cell())
            continue;
        auto walk = std::make_unique<TacticalNode>();
        // Each unit adds the area it can walk to and, if it has a ranged attack and ammunition
        // left, a second one for the cells it can shoot at.
        walk->cells = ground_->FindPath(unit->Cell(), unit->BattleMove(), unit.get(), 0, nullptr, 1, 1);
        ground_->ClearSearchRunning();
        walk->AddMover(*unit);
        AddNode(std::move(walk));
        if (unit->RangedAttack() == 0 || unit->Ammunition() == 0)
            continue;
        auto shot = std::make_unique<TacticalNode>();
        shot->cells = ground_->FindPath(unit->Cell(), unit->EffectiveRange(666), unit.get(), 1, nullptr, 1, 0);
        ground_->ClearSearchRunning();
        shot->AddShooter(*unit);
        AddNode(std::move(shot));
    }
}

void TacticalAI::BuildNodeCellLists()
{
    for (const std::unique_ptr<TacticalNode>& node : nodes_)
        node->BuildCellList(*ground_);
}

void TacticalAI::ClearNodes()
{
    nodes_.clear();
}

TacticalNode* TacticalAI::FindNode(u64 cells) const
{
    // Any shared bit is enough, and the first match wins. The list keeps ownership, so the pointer
    // is good only until the nodes are cleared.
    for (const std::unique_ptr<TacticalNode>& node : nodes_)
        if (node->cells & cells)
            return node.get();
    return nullptr;
}

void TacticalAI::SetPredictedLoss(const BattleUnit& unit, f32 loss)
{
    // Units numbered beyond the array are not recorded, and reading them back gives a loss of 0.
    if (unit.SideIndex() < UnitsPerSide)
        predictedLoss_[unit.Side() == 0 ? 0 : 1][unit.SideIndex()] = loss;
}

f32 TacticalAI::PredictedLossOf(const BattleUnit& unit) const
{
    return unit.SideIndex() < UnitsPerSide ? predictedLoss_[unit.Side() == 0 ? 0 : 1][unit.SideIndex()] : 0.0f;
}
