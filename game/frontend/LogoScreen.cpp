#include "frontend/LogoScreen.h"

#include "core/Engine.h"
#include "render/Renderer.h"

void LogoScreen::Draw()
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        renderer->Clear();
}
