#include "battle/TacticalAI.h"

#include "battle/BattleGround.h"

namespace {
bool tablesReady = false;
}

void InitTacticalAIStageNames()
{
    tablesReady = true;
}

bool TacticalAITablesReady()
{
    return tablesReady;
}

TacticalAI::TacticalAI(EndTurn endTurn, BattleGround* ground, u8 side)
    : endTurn_(std::move(endTurn)), ground_(ground), side_(side)
{
    u8 next[2] = {0, 0};
    for (const std::unique_ptr<BattleUnit>& unit : ground_->GetUnits()) {
        if (!unit->IsAlive())
            continue;
        u8& index = next[unit->Side() == 0 ? 0 : 1];
        unit->SetSideIndex(index);
        unit->SetSideBit(static_cast<u8>(1u << index));
        ++index;
    }
}

void TacticalAI::Step()
{
    if (!running_)
        return;
    // No order to give: the turn ends at once.
    running_ = 0;
    turnFinished_ = 1;
    if (endTurn_)
        endTurn_();
}

void TacticalAI::Resume()
{
    stage_ = 1;
    running_ = 1;
    turnFinished_ = 0;
}
