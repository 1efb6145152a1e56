/*
 * Gives screens two shared actions: queuing the background before the GUI layers, after a clear if
 * a renderer exists, and popping one screen.
 */
#include "shell/IGameState.h"

#include "core/Engine.h"
#include "render/Renderer.h"
#include "shell/GLayerManager.h"
#include "shell/GameStateManager.h"

void IGameState::DrawLayers()
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        renderer->Clear();
    const GLayerManager* layers = GLayerManager::Instance();
    layers->QueueBackground();
    layers->QueueLayers();
}

void IGameState::PopOneScreen()
{
    GameStateManager::Instance()->Pop(1);
}
