// Frame-cost and start-up benchmark of the game against a bare GL window.
//   veltrum_bench menu [frames] [warm-up]   the main menu's frames in the real game loop, after
//                                           the first-start tutorial hint is closed
//   veltrum_bench menu-hint [frames] [warm-up]  the same with the hint's dialog open
//   veltrum_bench bare [frames] [warm-up]   clear, one full-screen textured quad, swap
//   veltrum_bench startup                   process start to the first logo frame swapped
//   veltrum_bench bare-startup              process start to a bare window's first swap
//   veltrum_bench battle [frames] [warm-up] a seeded hot-seat battle's frames: six against six on
//                                           a river map, a unit's reach and path shown and an
//                                           arrow in flight
//   veltrum_bench battle-ai [battles]       the tactical AI's nine stages timed over whole
//                                           all-computer battles, beside a bare frame
//   veltrum_bench campaign-scroll [frames] [warm-up]  the largest campaign's map (world picture,
//                                           borders, cities, armies) scrolled across its whole
//                                           window, a step a frame
//   veltrum_bench map-load [repeats]        the campaign map screen's Load and first Activate on
//                                           the largest campaign, beside a bare frame
//   veltrum_bench campaign-map [frames] [warm-up]  the real campaign map screen of the largest
//                                           campaign at its busiest view: side menu, minimap,
//                                           markers, cities and armies
//   veltrum_bench campaign-map-city [frames] [warm-up]  the same view with the pointer resting on
//                                           an own city, whose hover panel is filled every frame
//   veltrum_bench diplomacy [frames] [warm-up]  the diplomacy screen of the largest campaign
//                                           with the pointer resting on a row
//   veltrum_bench battle-paths [rounds]     the battlefield path search against a plain
//                                           breadth-first search on the same board
//   veltrum_bench databuild <source folder> the data build against a reference encode
//   veltrum_bench paths [repeats]           the campaign path searches beside plain ones
//   veltrum_bench saves [repeats]           the autosave beside the plain safe writes of its files
//   veltrum_bench computer-turns [rounds]   the computer players' turns on the largest campaign,
//                                           by turn state and whole turn, beside a bare frame
// Each mode prints "name value" lines. Run it in the data folder, with LAUNCHER.INI in the save
// folder, like the game itself. The start-up modes count from VELTRUM_BENCH_EXEC_TIME (seconds
// since the epoch, as the shell's EPOCHREALTIME gives it just before exec) when it is set, else
// from the start of main. With VELTRUM_BENCH_SAMPLES set to a folder, the frame modes also write
// every frame's times to MODE.csv there.
//
// The bare modes pin their thread to the first processor as the game's main does: a software GL
// renderer sizes its worker pool by the processors the creating thread may use, so both sides of
// the comparison must draw under the same mask.
//
// Each measured frame ends with glFinish: without a display the window is an off-screen surface
// whose swap need not flush, and the frame's drawing (done on the processor by a software
// renderer) must fall in the frame that asked for it.
#include <epoxy/gl.h>

#include "BareWindow.h"
#include "BattleAIBench.h"
#include "ComputerTurnBench.h"
#include "BattleFrameScene.h"
#include "BattlePathBench.h"
#include "CampaignFrameScene.h"
#include "CityHoverScene.h"
#include "DiplomacyScene.h"
#include "CampaignMapViewScene.h"
#include "DataBuildBench.h"
#include "FrameStats.h"
#include "GameRun.h"
#include "MapLoadBench.h"
#include "PathBench.h"
#include "SaveBench.h"

#include "core/Engine.h"
#include "platform/SystemServices.h"
#include "render/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr i32 Width = 1024;
constexpr i32 Height = 768;

struct Options {
    std::string mode;
    u32 frames = 2000;
    u32 warmUp = 100;
};

// Milliseconds since the epoch when the process was started, as the caller recorded it.
f64 ExecOriginMs(f64 mainEntryMs)
{
    const char* text = std::getenv("VELTRUM_BENCH_EXEC_TIME");
    if (!text || !*text)
        return mainEntryMs;
    std::string seconds = text;
    for (char& c : seconds) {
        if (c == ',')
            c = '.'; // a locale's decimal comma
    }
    char* end = nullptr;
    const f64 value = std::strtod(seconds.c_str(), &end);
    return (end && *end == '\0' && value > 0.0) ? value * 1000.0 : mainEntryMs;
}

void PrintStartup(f64 originMs, f64 mainEntryMs)
{
    glFinish();
    const f64 now = ClockMs(CLOCK_REALTIME);
    std::printf("startup_ms %.3f\n", now - originMs);
    std::printf("from_main_ms %.3f\n", now - mainEntryMs);
}

template <class TurnFn>
FrameStats MeasureFrames(const Options& options, TurnFn turn)
{
    FrameStats stats(options.warmUp);
    FrameTimer timer;
    for (u32 i = 0; i < options.warmUp + options.frames; ++i) {
        timer.Start();
        if (!turn())
            break;
        glFinish();
        stats.Add(timer.Stop());
    }
    if (const char* folder = std::getenv("VELTRUM_BENCH_SAMPLES")) {
        const std::string path = std::string(folder) + "/" + options.mode + ".csv";
        if (!stats.WriteSamples(path.c_str()))
            std::fprintf(stderr, "Could not write %s\n", path.c_str());
    }
    return stats;
}

int PrintGameFrames(const Options& options, GameRun& run)
{
    const FrameStats stats = MeasureFrames(options, [&run] { return run.Turn(); });
    Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer;
    const i32 width = renderer ? static_cast<i32>(renderer->GetWidth()) : 0;
    const i32 height = renderer ? static_cast<i32>(renderer->GetHeight()) : 0;
    std::printf("size %dx%d\n", width, height);
    std::printf("lit_percent %.1f\n", LitPercent(width, height));
    stats.Print(stdout);
    return stats.Count() == options.frames ? 0 : 1;
}

int RunMenu(const Options& options, bool withHint)
{
    GameRun run;
    if (!run.Start() || !run.Turn())
        return 1;
    run.ShowMainMenu();
    if (!withHint && !run.CloseDialog()) {
        std::fprintf(stderr, "The main menu's dialog did not close\n");
        return 1;
    }
    return PrintGameFrames(options, run);
}

int RunBattle(const Options& options)
{
    BattleFrameScene battle;
    GameRun run;
    if (!run.Start() || !run.Turn() || !battle.Show(run))
        return 1;
    return PrintGameFrames(options, run);
}

// A scene the running game shows (CampaignMapViewScene, CityHoverScene, DiplomacyScene), then its
// frames.
template <class Scene>
int RunGameScene(const Options& options)
{
    Scene scene;
    GameRun run;
    if (!run.Start() || !run.Turn() || !scene.Show(run))
        return 1;
    return PrintGameFrames(options, run);
}

int RunCampaignScroll(const Options& options)
{
    CampaignFrameScene campaign;
    GameRun run;
    if (!run.Start() || !run.Turn() || !campaign.Show([&run] { return run.Turn(); }))
        return 1;
    return PrintGameFrames(options, run);
}

// The bare frames; then, while the window still stands, the caller's use of their figures.
template <class AfterFn>
int WithBareFrames(const Options& options, AfterFn after)
{
    BareWindow window(Width, Height);
    if (!window.Ok())
        return 1;
    // Pinned after the context exists, as the game pins its main thread after its start-up.
    Ostrel::PinThreadToFirstProcessor();
    window.PrepareQuad();
    const FrameStats stats = MeasureFrames(options, [&window] {
        if (!window.Pump())
            return false;
        window.DrawFrame();
        return true;
    });
    return after(stats);
}

int RunBare(const Options& options)
{
    return WithBareFrames(options, [&options](const FrameStats& stats) {
        std::printf("size %dx%d\n", Width, Height);
        std::printf("lit_percent %.1f\n", LitPercent(Width, Height));
        stats.Print(stdout);
        return stats.Count() == options.frames ? 0 : 1;
    });
}

// The bare frame measured beside a mode that times something else in the same process.
Options BareRunFor(const Options& options)
{
    return {.mode = options.mode + "-bare", .frames = 500, .warmUp = 50};
}

// The AI's stages against the bare frame of the same process; the battle count comes in place of
// the frame count.
int RunBattleAI(const Options& options)
{
    const Options bare = BareRunFor(options);
    return WithBareFrames(bare, [&options](const FrameStats& stats) {
        return RunBattleAIBench(options.frames, stats.ProcessMedianMs());
    });
}

// The map screen's opening against the bare frame of the same process; the bare window is closed
// before the game starts. The repeat count comes in place of the frame count.
int RunMapLoad(const Options& options)
{
    const Options bare = BareRunFor(options);
    f64 bareMedianMs = 0.0;
    if (WithBareFrames(bare, [&bareMedianMs](const FrameStats& stats) {
            bareMedianMs = stats.ProcessMedianMs();
            return 0;
        }) != 0)
        return 1;
    return RunMapLoadBench(options.frames, bareMedianMs);
}

// The computer players' turns against the bare frame of the same process; the round count comes
// in place of the frame count.
int RunComputerTurns(const Options& options)
{
    const Options bare = BareRunFor(options);
    return WithBareFrames(bare, [&options](const FrameStats& stats) {
        return RunComputerTurnBench(options.frames, stats.ProcessMedianMs());
    });
}

int RunStartup(f64 mainEntryMs)
{
    const f64 origin = ExecOriginMs(mainEntryMs);
    GameRun run;
    if (!run.Start())
        return 1;
    const f64 frameStart = ClockMs(CLOCK_MONOTONIC);
    if (!run.Turn())
        return 1;
    PrintStartup(origin, mainEntryMs);
    std::printf("engine_startup_ms %.3f\n", run.EngineStartupMs());
    std::printf("game_init_ms %.3f\n", run.GameInitMs());
    std::printf("first_frame_ms %.3f\n", ClockMs(CLOCK_MONOTONIC) - frameStart);
    return 0;
}

int RunBareStartup(f64 mainEntryMs)
{
    const f64 origin = ExecOriginMs(mainEntryMs);
    BareWindow window(Width, Height);
    if (!window.Ok())
        return 1;
    window.DrawFrame();
    PrintStartup(origin, mainEntryMs);
    return 0;
}

bool ParseCount(const char* text, u32 least, u32& value)
{
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (!end || end == text || *end != '\0' || parsed < least || parsed > 1000000)
        return false;
    value = static_cast<u32>(parsed);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2 || argc > 4)
        return false;
    options.mode = argv[1];
    if (argc >= 3 && !ParseCount(argv[2], 1, options.frames))
        return false;
    return argc < 4 || ParseCount(argv[3], 0, options.warmUp);
}
} // namespace

int main(int argc, char** argv)
{
    const f64 mainEntryMs = ClockMs(CLOCK_REALTIME);
    if (argc == 3 && std::string(argv[1]) == "databuild")
        return RunDataBuildBench(argv[2]);
    Options options;
    if (ParseOptions(argc, argv, options)) {
        if (options.mode == "menu" || options.mode == "menu-hint")
            return RunMenu(options, options.mode == "menu-hint");
        if (options.mode == "bare")
            return RunBare(options);
        if (options.mode == "battle")
            return RunBattle(options);
        if (options.mode == "campaign-scroll")
            return RunCampaignScroll(options);
        if (options.mode == "campaign-map")
            return RunGameScene<CampaignMapViewScene>(options);
        if (options.mode == "campaign-map-city")
            return RunGameScene<CityHoverScene>(options);
        if (options.mode == "diplomacy")
            return RunGameScene<DiplomacyScene>(options);
        if (options.mode == "startup")
            return RunStartup(mainEntryMs);
        if (options.mode == "bare-startup")
            return RunBareStartup(mainEntryMs);
        if (options.mode == "battle-ai")
            return RunBattleAI(options);
        if (options.mode == "map-load")
            return RunMapLoad(options);
        if (options.mode == "battle-paths")
            return RunBattlePaths(options.frames);
        if (options.mode == "paths")
            return RunPathBench(options.frames);
        if (options.mode == "saves")
            return RunSaveBench(options.frames);
        if (options.mode == "computer-turns")
            return RunComputerTurns(options);
    }
    std::fprintf(stderr, "usage: veltrum_bench menu|menu-hint|bare|battle|campaign-scroll|campaign-map|campaign-map-city|diplomacy [frames] [warm-up] | startup | bare-startup | "
                         "battle-ai [battles] | map-load [repeats] | battle-paths [rounds] | paths [repeats] | saves [repeats] | "
                         "computer-turns [rounds] | databuild <source folder>\n");
    return 2;
}
