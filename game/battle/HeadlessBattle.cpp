/*
 * Plays a whole battle between two tactical AIs by repeating one frame: the battleground advances,
 * the AI of the moving side runs one stage, and a turn switch is carried out if the battleground
 * has one pending. The AI calls back to log an order and to hand its turn back. Handing back only
 * silences the AI and tells the battleground; the side itself changes later, at the end of a
 * frame. Run repeats frames until the battle ends or a limit stops it.
 */
#include "battle/HeadlessBattle.h"

#include "battle/BattleCanvas.h"
#include "battle/BattleGroundCreator.h"
#include "battle/DeploymentZones.h"
#include "battle/FactionSpriteCache.h"
#include "battle/ShuffleRandom.h"
#include "battle/TacticalAI.h"
#include "core/GameRandom.h"

#include <algorithm>

namespace {
constexpr const char* KindNames[] = {"move", "melee", "shot"};

// Class, move, melee against foot and mounted, defence, ranged attack, range, ammunition.
struct SampleUnit {
    u8 unitClass, move, meleeVsFoot, meleeVsMounted, defence, ranged, range, ammunition;
};
constexpr SampleUnit SampleRoster[] = {
    {0, 3, 4, 6, 4, 0, 0, 0}, {1, 3, 6, 4, 3, 0, 0, 0}, {4, 3, 2, 2, 1, 3, 3, 6},
    {4, 3, 2, 2, 1, 2, 2, 8}, {2, 5, 5, 4, 2, 0, 0, 0}, {3, 4, 7, 5, 4, 0, 0, 0},
};
constexpr u8 SampleStrength = 10;

std::string CellName(const BattleCell* cell)
{
    return cell ? std::to_string(cell->Column()) + "," + std::to_string(cell->Row()) : "-";
}
} // namespace

BattleGround::Units MakeSampleArmy()
{
    BattleGround::Units army;
    // Types run 0 to 5 in roster order. Side 0 is only a start value; the battle's constructor
    // sets the real side.
    u32 type = 0;
    for (const SampleUnit& u : SampleRoster)
        army.push_back(std::make_unique<BattleUnit>(0, type++, u.unitClass, u.move, u.meleeVsFoot, u.meleeVsMounted,
                                                    u.defence, u.ranged, u.range, u.ammunition, 0, SampleStrength,
                                                    nullptr));
    return army;
}

HeadlessBattle::HeadlessBattle(u32 seed, const BattleGroundTemplate* map, BattleGround::Units side0,
                               BattleGround::Units side1, f32 frameMs)
    : frameMs_(frameMs)
{
    // Seeding comes first, so that whatever the map and the placement draw already depends on the
    // seed.
    GameRandom::Seed(seed);
    ShuffleRandom::Seed(seed);
    graphics_ = std::make_unique<FactionSpriteCache>();
    ground_ = std::make_unique<BattleGround>(sideToMove_, 0);
    canvas_ = std::make_unique<BattleCanvas>(*ground_, *graphics_, 0);
    if (map) {
        GeneratedBattleGroundCreator creator(map);
        creator.Create(canvas_.get());
    } else {
        canvas_->PaintPlain();
    }
    MarkDeploymentZones(*ground_, NoNation, NoNation);
    for (u8 side = 0; side < 2; ++side) {
        BattleGround::Units& units = side == 0 ? side0 : side1;
        for (const std::unique_ptr<BattleUnit>& unit : units)
            unit->SetSide(side);
        ground_->PlaceArmyRandomly(units, side);
    }
    ground_->ClearDeploymentZones();
    // The AIs come after the placement because their constructor numbers the living units on the
    // ground and averages their strength.
    for (u8 side = 0; side < 2; ++side)
        ais_[side] = std::make_unique<TacticalAI>(this, ground_.get(), side);
    ground_->SetComputerSide(sideToMove_);
    ground_->SetSideToMove(sideToMove_);
}

HeadlessBattle::~HeadlessBattle() = default;

void HeadlessBattle::UpdateField()
{
    ground_->Update(sideToMove_, frameMs_);
}

TacticalAI* HeadlessBattle::ThinkingAI() const
{
    return ground_->BattleOver() || !computerActing_ ? nullptr : ais_[sideToMove_].get();
}

void HeadlessBattle::FinishFrame()
{
    if (!ground_->BattleOver() && ground_->TakeTurnSwitchPending())
        SwitchSide();
}

void HeadlessBattle::Frame()
{
    UpdateField();
    if (TacticalAI* ai = ThinkingAI())
        ai->Update();
    FinishFrame();
}

HeadlessBattleResult HeadlessBattle::Run(const HeadlessBattleLimits& limits)
{
    HeadlessBattleResult result;
    u32 turnFrames = 0;
    u32 turn = turn_;
    while (!ground_->BattleOver() && turn_ <= limits.maxTurns) {
        if (turn != turn_) {
            turn = turn_;
            turnFrames = 0;
        }
        // The count is raised before the frame runs: with a limit of 3000, frames 1 to 3000 of a
        // turn run and the next pass stops as stalled, so longestTurnFrames never exceeds the
        // limit.
        if (++turnFrames > limits.maxTurnFrames) {
            result.stalled = 1;
            break;
        }
        Frame();
        ++result.frames;
        result.longestTurnFrames = std::max(result.longestTurnFrames, turnFrames);
    }
    result.over = ground_->BattleOver();
    result.winner = result.over ? SideStanding() : -1;
    result.capped = turn_ > limits.maxTurns ? 1 : 0;
    // Once the last allowed turn is played, turn_ is one higher: with a limit of 100 it stands at
    // 101, which sets capped and is reported as 100.
    result.turns = std::min(turn_, limits.maxTurns);
    return result;
}

i8 HeadlessBattle::SideStanding() const
{
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits())
        if (unit->IsAlive())
            return static_cast<i8>(unit->Side());
    return -1;
}

void HeadlessBattle::EndComputerTurn()
{
    computerActing_ = 0;
    ground_->EndTurn(0);
}

void HeadlessBattle::SwitchSide()
{
    sideToMove_ = static_cast<u8>(1 - sideToMove_);
    ++turn_;
    ground_->SetComputerSide(sideToMove_);
    ground_->SetSideToMove(sideToMove_);
    // Set before Resume, which may end the turn at once and clear the flag again.
    computerActing_ = 1;
    ais_[sideToMove_]->Resume();
}

void HeadlessBattle::ComputerOrderGiven(const TacticalAction& order)
{
    // The AI reports before it starts the order, so the unit's cell is still the one it leaves.
    // Unit 2 of side 1 moving in turn 1 gives "1 1 2 move 3,4 -> 3,3".
    std::string line = std::to_string(turn_) + " " + std::to_string(sideToMove_) + " " +
                       std::to_string(order.unit->SideIndex()) + " " + KindNames[std::min<u8>(order.kind, 2)] + " " +
                       CellName(order.unit->Cell()) + " -> " + CellName(order.cell);
    if (order.target)
        line += " " + CellName(order.target->Cell());
    orderLog_.push_back(std::move(line));
}
