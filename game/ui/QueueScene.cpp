/*
 * Passes the scene to the engine's renderer as a plain pointer.
 */
#include "ui/QueueScene.h"

#include "core/Engine.h"
#include "render/Renderer.h"

void QueueScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene)
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        renderer->Queue2D(scene.Get());
}
