/*
 * Plays computer battles on open maps, then on river maps, and sorts the processor time of each AI
 * update by the stage it started in. TimeBattle steps one battle frame by frame and adds to a
 * table of samples shared by that map kind's battles; PrintStages then reduces the table to
 * percentiles.
 */
#include "BattleAIBench.h"

#include "FrameStats.h"

#include "battle/BattleGroundPresets.h"
#include "battle/HeadlessBattle.h"
#include "battle/TacticalAI.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

// Stages count from 1, so the table has one slot more than this and slot 0 stays empty.
constexpr u8 StageCount = 9;
constexpr u32 FirstSeed = 9001;

using StageTimes = std::array<std::vector<f64>, StageCount + 1>;

// One battle; each frame in which an AI stage runs adds that stage's processor time.
bool TimeBattle(u32 seed, const BattleGroundTemplate& map, StageTimes& times, u32& orders)
{
    HeadlessBattle battle(seed, &map, MakeSampleArmy(), MakeSampleArmy());
    const HeadlessBattleLimits limits;
    // The product of both limits bounds the loop even if the turn counter stops advancing; the
    // check on Turn() below ends an overlong battle sooner.
    for (u32 frame = 0; frame < limits.maxTurns * limits.maxTurnFrames; ++frame) {
        battle.UpdateField();
        if (battle.Ground().BattleOver())
            break;
        TacticalAI* ai = battle.ThinkingAI();
        // Read before Update, so that a frame in which the AI changes stage counts for the stage
        // it began in; 0 stands for no AI thinking.
        const u8 stage = ai ? ai->Stage() : 0;
        if (ai && ai->Running() && stage >= 1 && stage <= StageCount) {
            FrameTimer timer;
            timer.Start();
            ai->Update();
            times[stage].push_back(timer.Stop().processMs);
        }
        battle.FinishFrame();
        if (battle.Turn() > limits.maxTurns)
            break;
    }
    orders += static_cast<u32>(battle.OrderLog().size());
    return battle.Ground().BattleOver();
}

void PrintStages(const char* field, const StageTimes& times, f64 bareFrameMs)
{
    for (u8 stage = 1; stage <= StageCount; ++stage) {
        const std::vector<f64>& samples = times[stage];
        const f64 median = Percentile(samples, 0.5);
        const f64 worst = Percentile(samples, 1.0);
        std::printf("%s_stage%u_frames %zu\n", field, stage, samples.size());
        std::printf("%s_stage%u_median_ms %.4f\n", field, stage, median);
        std::printf("%s_stage%u_worst_ms %.4f\n", field, stage, worst);
        std::printf("%s_stage%u_worst_ratio %.2f\n", field, stage, bareFrameMs > 0.0 ? worst / bareFrameMs : 0.0);
    }
}

} // namespace

int RunBattleAIBench(u32 battles, f64 bareFrameMs)
{
    InitTacticalAIStageNames();
    std::printf("bare_median_ms %.4f\nbattles %u\n", bareFrameMs, battles);
    for (u8 rivers = 0; rivers < 2; ++rivers) {
        StageTimes times;
        u32 ended = 0;
        u32 orders = 0;
        for (u32 i = 0; i < battles; ++i) {
            // Presets count from 1 and repeat once all have been used, while the mode alternates
            // between 0 and 1. Both map kinds use the same seeds: battle 3 has seed 9004 in either
            // pass.
            const u32 preset = 1 + i % BattleGroundPresetCount;
            const BattleGroundTemplate map{.mode = static_cast<u8>(i & 1), .rivers = rivers,
                                           .shares = BattleGroundPresetShares(preset)};
            ended += TimeBattle(FirstSeed + i, map, times, orders) ? 1 : 0;
        }
        const char* field = rivers ? "river" : "open";
        std::printf("%s_ended %u\n%s_orders %u\n", field, ended, field, orders);
        PrintStages(field, times, bareFrameMs);
    }
    return 0;
}
