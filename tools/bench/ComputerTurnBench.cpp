#include "ComputerTurnBench.h"

#include "BenchCampaign.h"
#include "FrameStats.h"

#include "ai/AIPlayer.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/PlayersManager.h"
#include "core/GameRandom.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr u32 StateCount = AIPlayer::End + 1;
// A round that takes longer is stalled.
constexpr u32 FramesPerRound = 200000;

f64 Ratio(f64 value, f64 bare)
{
    return bare > 0.0 ? value / bare : 0.0;
}

} // namespace

int RunComputerTurnBench(u32 rounds, f64 bareFrameMs)
{
    Ostrel::CompressedFilesystemManager files;
    const std::unique_ptr<CampaignMapScreen> screen = LoadLargestCampaign(files);
    if (!screen)
        return 1;
    PlayersManager* players = PlayersManager::Instance();
    // The computer cities recruit and build along their plans.
    GameModeSettings::Instance()->SetCityManagement(true);
    GameRandom::Seed(1);
    screen->SetHumanPlayers(players->PlayerAt(0), nullptr, false, true);
    std::array<std::vector<f64>, StateCount> byState;
    std::vector<f64> turns;
    f64 turn = 0.0;
    const Player* turnOf = nullptr;
    u32 closed = 0;
    for (u32 frame = 0; frame < rounds * FramesPerRound && screen->RoundsClosed() < rounds && !screen->Ended(); ++frame) {
        Player* current = screen->CurrentPlayer();
        if (current != turnOf) {
            if (turnOf && players->IsComputerIndex(turnOf->Index()))
                turns.push_back(turn);
            turnOf = current;
            turn = 0.0;
        }
        // Human players are computer players made human: the players manager tells them apart.
        auto* computer = players->IsComputerIndex(current->Index()) ? dynamic_cast<AIPlayer*>(current) : nullptr;
        if (!computer) {
            if (!screen->HasQueuedActions() && !screen->EndTurnRequested())
                screen->RequestEndTurn();
            screen->Update();
            continue;
        }
        // The frames in which the computer may step: nothing queued, walking or scrolling.
        const bool free = !screen->HasQueuedActions() && !screen->GetHexMap()->WalkingArmy() &&
                          !screen->Scroller()->IsMoving();
        const u32 state = computer->State();
        FrameTimer timer;
        timer.Start();
        screen->Update();
        const f64 ms = timer.Stop().processMs;
        // A frame whose queue emptied may still run the step: the state tells.
        if ((free || computer->State() != state) && state < StateCount) {
            byState[state].push_back(ms);
            turn += ms;
        }
        closed = screen->RoundsClosed();
    }
    std::printf("campaign %s\nbare_median_ms %.4f\nrounds %u\nturns %zu\n", screen->DataName().c_str(), bareFrameMs,
                closed, turns.size());
    f64 worstP99Ratio = 0.0;
    for (u32 state = 0; state < StateCount; ++state) {
        const std::vector<f64>& times = byState[state];
        const f64 p99 = Percentile(times, 0.99);
        worstP99Ratio = std::max(worstP99Ratio, Ratio(p99, bareFrameMs));
        std::printf("state%u_frames %zu\nstate%u_median_ms %.4f\nstate%u_p99_ms %.4f\nstate%u_worst_ms %.4f\n"
                    "state%u_p99_ratio %.2f\n",
                    state, times.size(), state, Percentile(times, 0.5), state, p99, state, Percentile(times, 1.0), state, Ratio(p99, bareFrameMs));
    }
    const f64 turnWorst = Percentile(turns, 1.0);
    std::printf("worst_state_p99_ratio %.2f\nturn_median_ms %.4f\nturn_worst_ms %.4f\nturn_worst_ratio %.2f\n",
                worstP99Ratio, Percentile(turns, 0.5), turnWorst, Ratio(turnWorst, bareFrameMs));
    // A campaign decided (or at its last turn) before the rounds ends the run as well.
    std::printf("ended %d\n", screen->Ended() ? 1 : 0);
    return closed >= rounds || screen->Ended() ? 0 : 1;
}
