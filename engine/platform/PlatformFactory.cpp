/*
 * Creates and deletes the input manager, file system, renderer, sound parts and cursor for the
 * engine. Creating the input manager also starts the sound device and the first pictures in the
 * background; CreateSoundDevice later collects the opened sound system. The input manager and the
 * renderer each acquire the window when created and release it when deleted. What the platform
 * code shares is stored in BaseImpl, and the delete methods clear those pointers as well as the
 * engine's own.
 */
#include "core/Engine.h"

#include "files/CompressedFilesystemManager.h"
#include "input/InputManagerWin.h"
#include "platform/BaseImpl.h"
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "render/PictureDecoding.h"
#include "render/RendererWin.h"
#include "sound/OALSoundDevice.h"
#include "sound/SoundAssetsManager.h"
#include "sound/SoundSystem.h"
#include "sound/SoundSystemOpening.h"

namespace Ostrel::Detail {

BaseCreator::BaseCreator(Engine* engine) : engine_(engine) {}

BaseCreator::~BaseCreator() = default;

InputManager* BaseCreator::CreateInputManager()
{
    // The sound device opens and the first pictures decode on workers while the window and its
    // OpenGL context are made (not before the video system runs: see AcquireWindow).
    SDL_Window* window = AcquireWindow([this] {
        BeginSoundDevice();
        BeginFirstPictures();
    });
    auto* input = new InputManagerWin(window);
    BaseImpl::Instance()->inputManager = input;
    return input;
}

CompressedFilesystemManager* BaseCreator::CreateFilesystem()
{
    return CompressedFilesystemManager::Instance();
}

Renderer* BaseCreator::CreateRenderer()
{
    const WindowState& state = Window();
    SDL_Window* window = AcquireWindow();
    return new RendererWin(window, state.width, state.height, state.fullScreen,
                           RendererWin::SharedContextOffer::AfterFirstFrame);
}

void BaseCreator::BeginSoundDevice()
{
    // A second call keeps the opening that is already under way.
    if (!soundOpening_)
        soundOpening_ = std::make_unique<SoundSystemOpening>(OpenALLibraryName);
}

void BaseCreator::BeginFirstPictures()
{
    const std::string root = engine_->fileSystem ? engine_->fileSystem->Root() : std::string();
    PictureDecoding::Begin(root, engine_->firstPictures);
}

// Collects the sound system opened in the background, or opens it here when none was begun. The
// function table and provider go to BaseImpl, where DeleteSoundDevice finds them; the device goes
// to the caller.
SoundDevice* BaseCreator::CreateSoundDevice()
{
    // Without a usable sound device the failure is logged and the game runs silent.
    const SoundSystem sound = soundOpening_ ? soundOpening_->Take() : CreateSoundSystem(OpenALLibraryName);
    // Its result has been taken, so a later call opens a sound system afresh.
    soundOpening_.reset();
    BaseImpl::Instance()->openAL = sound.table;
    BaseImpl::Instance()->specialChannels = sound.provider;
    return sound.device;
}

SoundAssetsManager* BaseCreator::CreateSoundAssets()
{
    return new PCSoundAssetsManager();
}

Cursor* BaseCreator::CreateCursor()
{
    return Cursor::Instance();
}

void BaseDeleter::DeleteInputManager()
{
    ReleaseWindow();
    // Cleared before the delete, so BaseImpl does not point at a destroyed manager. The step is
    // skipped when the platform singleton is already gone.
    if (BaseImpl::Exists())
        BaseImpl::Instance()->inputManager = nullptr;
    delete engine_->inputManager;
    engine_->inputManager = nullptr;
}

void BaseDeleter::DeleteFilesystem()
{
    // CreateFilesystem returned the singleton itself, so it is ended through its class and the
    // engine's pointer is only cleared. DeleteCursor works the same way.
    CompressedFilesystemManager::DeleteInstance();
    engine_->fileSystem = nullptr;
}

void BaseDeleter::DeleteRenderer()
{
    ReleaseWindow();
    delete engine_->renderer;
    engine_->renderer = nullptr;
}

void BaseDeleter::DeleteSoundDevice()
{
    // The device goes first, while the OpenAL library is still loaded; deleting the function table
    // below unloads it.
    delete engine_->soundDevice;
    engine_->soundDevice = nullptr;
    if (BaseImpl::Exists()) {
        delete BaseImpl::Instance()->openAL; // unloads the library
        delete BaseImpl::Instance()->specialChannels;
        BaseImpl::Instance()->openAL = nullptr;
        BaseImpl::Instance()->specialChannels = nullptr;
    }
}

void BaseDeleter::DeleteSoundAssets()
{
    delete engine_->soundAssets;
    engine_->soundAssets = nullptr;
}

void BaseDeleter::DeleteCursor()
{
    Cursor::DeleteInstance();
    engine_->cursor = nullptr;
}

} // namespace Ostrel::Detail
