#pragma once
#include "core/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel {

class IGame;
class Logger;
struct LogSink;
class InputManager;
class CompressedFilesystemManager;
class Renderer;
class SceneHolder2D;
class Timer;
class SoundDevice;
class SoundHolder;
class ConfigStore;
class AssetLoader;
class SoundAssetsManager;
class Cursor;
class SoundSystemOpening;
struct Engine;

namespace Detail {

// Creates the platform-dependent services.
class BaseCreator {
public:
    explicit BaseCreator(Engine* engine);
    virtual ~BaseCreator();
    BaseCreator(const BaseCreator&) = delete;
    BaseCreator& operator=(const BaseCreator&) = delete;
    virtual InputManager* CreateInputManager();
    virtual CompressedFilesystemManager* CreateFilesystem();
    virtual Renderer* CreateRenderer();
    // Starts opening the sound device on a worker thread, for CreateSoundDevice to take over.
    virtual void BeginSoundDevice();
    // Starts decoding the engine's first pictures on worker threads, for their textures to take.
    virtual void BeginFirstPictures();
    // The device BeginSoundDevice opened, or one opened now when it was not begun.
    virtual SoundDevice* CreateSoundDevice();
    virtual SoundAssetsManager* CreateSoundAssets();
    virtual Cursor* CreateCursor();

private:
    Engine* engine_;
    std::unique_ptr<SoundSystemOpening> soundOpening_;
};

// Deletes what BaseCreator made.
class BaseDeleter {
public:
    explicit BaseDeleter(Engine* engine) : engine_(engine) {}
    virtual ~BaseDeleter() = default;
    virtual void DeleteInputManager();
    virtual void DeleteFilesystem();
    virtual void DeleteRenderer();
    virtual void DeleteSoundDevice();
    virtual void DeleteSoundAssets();
    virtual void DeleteCursor();

private:
    Engine* engine_;
};

} // namespace Detail

// The engine's services, filled by Startup in a fixed order and torn down by Shutdown.
struct Engine {
    Detail::BaseCreator* creator = nullptr;
    Detail::BaseDeleter* deleter = nullptr;
    class BaseImpl* platform = nullptr;
    u8 initialised = 0;
    LogSink* logSink = nullptr;
    Logger* logger = nullptr;
    InputManager* inputManager = nullptr;
    CompressedFilesystemManager* fileSystem = nullptr;
    Renderer* renderer = nullptr;
    SceneHolder2D* sceneHolder = nullptr;
    Timer* timer = nullptr;
    SoundDevice* soundDevice = nullptr;
    SoundHolder* soundHolder = nullptr;
    ConfigStore* config = nullptr;
    AssetLoader* assetLoader = nullptr;
    SoundAssetsManager* soundAssets = nullptr;
    u8* reserved = nullptr;
    Cursor* cursor = nullptr;
    IGame* game = nullptr;
    // The picture files the game's first screens show, decoded ahead while the window is made.
    std::vector<std::string> firstPictures;

    static Engine& Instance();
    static bool Startup();
    static bool Shutdown();
};

// The game the executable plays; defined by the game.
IGame* CreateGame();
// The picture files the game's first screens show (each a package path of an image file), which
// start-up decodes on workers while the window is made; defined by the game.
std::vector<std::string> FirstPictureFiles();

// The process's main function: StartEngine, StartGame, the frame loop, EndGame. Returns the game's
// exit code (the one it quit with; 0 when it did not set one).
int RunMain(IGame* (*createGame)(), std::vector<std::string> firstPictures = {});
// The steps of RunMain before and after its frame loop. StartEngine: large freed blocks are kept for
// reuse, the display is kept on, the engine starts (unless it has; the first pictures are decoded
// ahead from when the video system runs) and the game random generator is seeded. StartGame: the
// game is made, stored in the engine and initialised, and the main thread is pinned. EndGame: the
// game is shut down and deleted and the display let go.
void StartEngine(std::vector<std::string> firstPictures = {});
IGame* StartGame(IGame* (*createGame)());
void EndGame(IGame* game);

// One turn of the frame loop's work while the window is active.
void RunFrame(IGame& game);

// Allocation entry used by code that records its call site; the site is ignored.
void* OperatorNewDebug(std::size_t size, const char* source, int line);

} // namespace Ostrel
