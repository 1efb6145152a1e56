#pragma once
// A renderer without a window or OpenGL for tests of code that only needs the screen size, the
// 2D camera and the 2D queue: installed as the engine's renderer and as the source of the screen
// aspect while it lives. Drawing calls do nothing.
#include "render/Renderer.h"

namespace testsupport {

class HeadlessRenderer : public Ostrel::Renderer {
public:
    HeadlessRenderer(f32 width, f32 height);
    ~HeadlessRenderer() override;

    f32 GetWidth() override { return width_; }
    f32 GetHeight() override { return height_; }
    f32 GetAspect() override { return width_ / height_; }
    void ClearDepth() override {}
    void ClearColorBuffer() override {}
    void ClearStencil() override {}
    void Clear() override {}
    // Takes the new size; the aspect source follows it.
    void SetResolution(i32 width, i32 height, u8 fullScreen) override;
    void Render3D() override {}
    void Render2D() override {}
    void BeginFrame() override {}
    void Present() override {}
    void SwapBuffers() override {}

private:
    f32 width_;
    f32 height_;
};

} // namespace testsupport
