/*
 * Gives the menu pages their shared drawing, back action and page setup. OpenPage adds a GUI layer
 * and a background, and ClosePage takes them down again. The back button runs PopCallback, which
 * leads through PopOneScreen to the screen stack.
 */
#include "ui/IGameState.h"

#include "core/Engine.h"
#include "render/Renderer.h"
#include "shell/GLayerManager.h"
#include "shell/GAtlasManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"

namespace {
constexpr u32 BackText = 49;
constexpr u8 NoVariant = 255;
} // namespace

void IGameState::DrawLayers()
{
    // Without a renderer only the clear is skipped; the layers are still queued.
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        renderer->Clear();
    const GLayerManager* layers = GLayerManager::Instance();
    layers->QueueBackground();
    layers->QueueLayers();
}

void IGameState::PopOneScreen()
{
    // Pop deletes the top screen, normally this one, so nothing may touch its members after this
    // call.
    GameStateManager::Instance()->Pop(1);
}

std::function<void()> IGameState::PopCallback()
{
    // The callback holds a raw pointer to the screen and must not run once the screen is deleted.
    return [this] { PopOneScreen(); };
}

void IGameState::DrawLayersAndMenus()
{
    DrawLayers();
    ContextMenuManager::Instance()->Draw();
}

void IGameState::ShowBackButton()
{
    BottomMenu* bar = BottomMenu::Instance();
    bar->SetCornerButton(GameTexts::Instance()->ButtonText(BackText), PopCallback());
    bar->ShowCornerButton();
}

SpriteGroup* IGameState::OpenPage(u8 backgroundId)
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(1);
    SpriteGroup* background = GAtlasManager::Instance()->LoadBackground(backgroundId, NoVariant);
    layers->SetBackground(background->SpriteAt(0), background->SpriteAt(1));
    layers->Background()->SetStill(true);
    // The layer just added is addressed as the last one: with 3 layers, index 2.
    layers->Layer(static_cast<u8>(layers->LayerCount() - 1))->SetStill(true);
    return background;
}

void IGameState::ClosePage(u8 menuAtlas)
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->ClearBackground();
    layers->RemoveAllLayers();
    GAtlasManager::Instance()->UnloadAtlas(menuAtlas);
}
