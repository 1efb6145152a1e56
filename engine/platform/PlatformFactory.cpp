#include "core/Engine.h"

#include "files/CompressedFilesystemManager.h"
#include "input/InputManagerWin.h"
#include "platform/BaseImpl.h"
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "render/RendererWin.h"

namespace Ostrel::Detail {

InputManager* BaseCreator::CreateInputManager()
{
    SDL_Window* window = AcquireWindow();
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
    return new RendererWin(window, state.width, state.height, state.fullScreen);
}

SoundDevice* BaseCreator::CreateSoundDevice()
{
    return nullptr;
}

SoundAssetsManager* BaseCreator::CreateSoundAssets()
{
    return nullptr;
}

Cursor* BaseCreator::CreateCursor()
{
    return Cursor::Instance();
}

void BaseDeleter::DeleteInputManager()
{
    ReleaseWindow();
    if (BaseImpl::Exists())
        BaseImpl::Instance()->inputManager = nullptr;
    delete engine_->inputManager;
    engine_->inputManager = nullptr;
}

void BaseDeleter::DeleteFilesystem()
{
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
    engine_->soundDevice = nullptr;
}

void BaseDeleter::DeleteSoundAssets()
{
    engine_->soundAssets = nullptr;
}

void BaseDeleter::DeleteCursor()
{
    Cursor::DeleteInstance();
    engine_->cursor = nullptr;
}

} // namespace Ostrel::Detail
