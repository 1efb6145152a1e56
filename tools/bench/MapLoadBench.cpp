/*
 * Times how long the campaign map takes to open by pushing it over the main menu again and again.
 * RunMapLoadBench brings the game to the main menu with its dialog closed, fixes the campaign
 * settings once and then calls TimeOpening for each round, which has to leave the menu on top
 * again for the next one. A failed step ends the run with 1 before any figure is printed.
 */
#include <epoxy/gl.h>

#include "MapLoadBench.h"

#include "BenchCampaign.h"
#include "FrameStats.h"
#include "GameRun.h"

#include "campaign/GameModeSettings.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"
#include "ui/GameStateManager.h"
#include "ui/TutorialHints.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One opening: Load and the first Activate, with the drawing they queued finished.
std::optional<FrameSample> TimeOpening(GameRun& run, u32 campaign)
{
    // Made before the timer starts, so the constructor is not part of the sample.
    auto* map = new CampaignMapScreen(GameModeSettings::CampaignDataName(campaign));
    FrameTimer timer;
    timer.Start();
    GameStateManager::Instance()->Push(map);
    // Without this wait, drawing still queued in OpenGL would fall outside the sample.
    glFinish();
    const FrameSample sample = timer.Stop();
    if (!map->Error().empty()) {
        std::fprintf(stderr, "The campaign did not load: %s\n", map->Error().c_str());
        return std::nullopt;
    }
    // The nation card and the briefing answered, then back to the menu.
    if (!run.CloseDialog(GameRun::DialogKey::Enter)) {
        std::fprintf(stderr, "The map's cards did not close\n");
        return std::nullopt;
    }
    GameStateManager::Instance()->Pop(1);
    if (!run.Turn())
        return std::nullopt;
    return sample;
}

// The ratio is the median over the bare frame's: 30 ms against 2 ms gives 15.00. A bare median of
// 0 gives 0.00 instead of a division by zero.
void PrintFigures(const char* name, const std::vector<f64>& values, f64 bareMedianMs)
{
    const f64 median = Percentile(values, 0.5);
    std::printf("%s_ms %.3f\n", name, median);
    std::printf("%s_ratio %.2f\n", name, bareMedianMs > 0.0 ? median / bareMedianMs : 0.0);
}

} // namespace

int RunMapLoadBench(unsigned repeats, f64 bareMedianMs)
{
    GameRun run;
    if (!run.Start() || !run.Turn())
        return 1;
    run.ShowMainMenu();
    if (!run.CloseDialog()) {
        std::fprintf(stderr, "The main menu's dialog did not close\n");
        return 1;
    }
    TutorialHints::Instance()->SetEnabled(0);
    Ostrel::CompressedFilesystemManager* files = Ostrel::Engine::Instance().fileSystem;
    const std::optional<u32> campaign = files ? FindLargestCampaign(*files) : std::nullopt;
    if (!campaign)
        return 1;
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetLoadingSavedGame(false);
    settings->ClearMultiplayer();
    settings->SetCampaignId(*campaign);
    std::vector<f64> first, process, wall;
    // The bound is inclusive, so repeats = 5 opens the map six times: round 0 goes to first, the
    // other five to process and wall.
    for (unsigned i = 0; i <= repeats; ++i) {
        const std::optional<FrameSample> sample = TimeOpening(run, *campaign);
        if (!sample)
            return 1;
        (i == 0 ? first : process).push_back(sample->processMs);
        if (i > 0)
            wall.push_back(sample->wallMs);
    }
    std::printf("campaign %s\n", GameModeSettings::CampaignDataName(*campaign));
    std::printf("campaign_id %u\n", *campaign);
    std::printf("bare_median_ms %.3f\n", bareMedianMs);
    PrintFigures("first", first, bareMedianMs);
    PrintFigures("median", process, bareMedianMs);
    std::printf("wall_median_ms %.3f\n", Percentile(wall, 0.5));
    return 0;
}
