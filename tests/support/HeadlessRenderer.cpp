/*
 * Installs itself as the engine's renderer and screen aspect source, and withdraws from both on
 * destruction.
 */
#include "support/HeadlessRenderer.h"

#include "core/Engine.h"
#include "core/ScreenAspect.h"

namespace testsupport {

HeadlessRenderer::HeadlessRenderer(f32 width, f32 height) : width_(width), height_(height)
{
    Ostrel::Engine::Instance().renderer = this;
    Ostrel::SetScreenAspectSource([this] { return GetAspect(); });
}

HeadlessRenderer::~HeadlessRenderer()
{
    Ostrel::SetScreenAspectSource({});
    Ostrel::Engine& engine = Ostrel::Engine::Instance();
    // Clears the pointer only if it is still this object, so a renderer installed later stays in
    // place.
    if (engine.renderer == this)
        engine.renderer = nullptr;
}

void HeadlessRenderer::SetResolution(i32 width, i32 height, u8)
{
    width_ = static_cast<f32>(width);
    height_ = static_cast<f32>(height);
}

} // namespace testsupport
