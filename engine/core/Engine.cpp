#include "core/Engine.h"

#include "core/GameRandom.h"

#include "core/ConfigSection.h"
#include "core/ConfigStore.h"
#include "files/CompressedFilesystemManager.h"
#include "core/IGame.h"
#include "core/Logger.h"
#include "core/Node.h"
#include "core/SceneManager.h"
#include "core/TypeRegistry.h"
#include "core/Timer.h"
#include "gui/GUIMessageBox.h"
#include "input/InputManagerWin.h"
#include "platform/BaseImpl.h"
#include "platform/Cursor.h"
#include "platform/MessagePump.h"
#include "platform/SystemServices.h"
#include "platform/Window.h"
#include "render/AssetLoader.h"
#include "render/PictureDecoding.h"
#include "render/RendererWin.h"

#include <cstdlib>
#include <malloc.h>

namespace Ostrel {
namespace {
Engine& EngineObject()
{
    // Never destroyed: the teardown below runs during static destruction and still needs it.
    static Engine* engine = new Engine();
    return *engine;
}

// Creates the platform factory and teardown before main runs.
struct PlatformLifetime {
    PlatformLifetime()
    {
        Engine& engine = EngineObject();
        engine.creator = new Detail::BaseCreator(&engine);
        engine.deleter = new Detail::BaseDeleter(&engine);
    }
};
PlatformLifetime platformLifetime;

// Tears the engine down once when the process exits. It is registered when main is about to
// return, so it runs before the destructors of every static object made during the run.
void TeardownAtExit()
{
    Engine& engine = EngineObject();
    Engine::Shutdown();
    delete engine.creator;
    delete engine.deleter;
    engine.creator = nullptr;
    engine.deleter = nullptr;
}

// The window size and full-screen flag come from the configuration's PC section; without a
// readable configuration the window is 1024 x 768.
void ReadConfiguration(Engine& engine)
{
    engine.config = ConfigStore::Instance();
    if (!engine.config->Load("config/config.xml"))
        return;
    const ConfigSection* pc = engine.config->FindSection(ConfigStore::PlatformPC);
    ConfigureWindow(pc->FindInt("width").value(), pc->FindInt("height").value(), pc->FindBool("fullscreen").value());
}

// Large blocks the process frees stay with it for its next allocations instead of going back to
// the system at once: start-up and frames allocate and free pictures and buffers of megabytes, and
// each page of a fresh block costs a fault when first touched (dearly on a virtual machine).
void KeepFreedMemoryForReuse()
{
    constexpr int MapThreshold = 32 << 20;
    constexpr int TrimThreshold = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, MapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
}

LogSink* TheLogSink()
{
    static LogSink* sink = new LogSink();
    return sink;
}
} // namespace

Engine& Engine::Instance()
{
    return EngineObject();
}

bool Engine::Startup()
{
    Engine& engine = Instance();
    engine.platform = BaseImpl::Instance();
    engine.logSink = TheLogSink();
    engine.logger = new Logger(engine.logSink);
    engine.fileSystem = engine.creator->CreateFilesystem();
    ReadConfiguration(engine);
    // Making the window begins opening the sound device on a worker, filed in its place below, and
    // decoding the first pictures on another, taken as their textures load.
    engine.inputManager = engine.creator->CreateInputManager();
    engine.cursor = engine.creator->CreateCursor();
    engine.assetLoader = AssetLoader::Instance();
    engine.assetLoader->SetFileSystem(engine.fileSystem);
    engine.assetLoader->SetEnabled(true);
    engine.renderer = engine.creator->CreateRenderer();
    engine.timer = new Timer();
    engine.soundDevice = engine.creator->CreateSoundDevice();
    engine.soundAssets = engine.creator->CreateSoundAssets();
    engine.reserved = new u8(0);
    TypeRegistry::Register<Node>();
    TypeRegistry::Register<SceneManager>();
    return true;
}

bool Engine::Shutdown()
{
    Engine& engine = Instance();
    if (!engine.initialised)
        return true;
    engine.deleter->DeleteCursor();
    PictureDecoding::End();
    delete engine.reserved;
    engine.reserved = nullptr;
    engine.assetLoader->Clear();
    AssetLoader::DeleteInstance();
    engine.assetLoader = nullptr;
    delete engine.timer;
    engine.timer = nullptr;
    engine.deleter->DeleteSoundDevice();
    engine.deleter->DeleteSoundAssets();
    engine.deleter->DeleteRenderer();
    engine.deleter->DeleteFilesystem();
    engine.deleter->DeleteInputManager();
    ConfigStore::DeleteInstance();
    engine.config = nullptr;
    if (GUIMessageBox::Exists())
        GUIMessageBox::DeleteInstance();
    delete engine.logger;
    engine.logger = nullptr;
    if (BaseImpl::Exists())
        BaseImpl::DeleteInstance();
    engine.platform = nullptr;
    engine.initialised = 0;
    return true;
}

void RunFrame(IGame& game)
{
    Engine& engine = Engine::Instance();
    if (engine.timer)
        engine.timer->Update();
    if (engine.inputManager)
        engine.inputManager->Update();
    game.Update();
    if (engine.renderer)
        engine.renderer->BeginFrame();
    game.Draw();
    if (engine.renderer)
        engine.renderer->EndFrame();
}

void StartEngine(std::vector<std::string> firstPictures)
{
    KeepFreedMemoryForReuse();
    KeepDisplayOn(true);
    Engine& engine = Engine::Instance();
    if (!engine.initialised) {
        engine.firstPictures = std::move(firstPictures);
        engine.initialised = Engine::Startup() ? 1 : 0;
    }
    GameRandom::SeedFromTime();
}

IGame* StartGame(IGame* (*createGame)())
{
    IGame* game = createGame();
    Engine::Instance().game = game;
    game->Init();
    // The main thread is pinned once the libraries have started their own threads (the OpenGL
    // driver's, the sound mixer's), which would otherwise inherit the pin and share its processor.
    PinThreadToFirstProcessor();
    return game;
}

void EndGame(IGame* game)
{
    game->Shutdown();
    delete game;
    Engine::Instance().game = nullptr;
    KeepDisplayOn(false);
}

int RunMain(IGame* (*createGame)(), std::vector<std::string> firstPictures)
{
    StartEngine(std::move(firstPictures));
    IGame* game = StartGame(createGame);
    while (PumpMessage() && game->IsRunning()) {
        if (Window().active)
            RunFrame(*game);
    }
    const int exitCode = game->ExitCode();
    EndGame(game);
    std::atexit(&TeardownAtExit);
    return exitCode;
}

void* OperatorNewDebug(std::size_t size, const char* /*source*/, int /*line*/)
{
    return ::operator new(size);
}

} // namespace Ostrel
