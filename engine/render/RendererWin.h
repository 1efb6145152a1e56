#pragma once
#include "render/Renderer.h"

struct SDL_Window;

namespace Ostrel {

// The OpenGL renderer of the game window.
class RendererWin : public Renderer {
public:
    RendererWin(SDL_Window* window, i32 width, i32 height, bool fullScreen);
    ~RendererWin() override;

    f32 GetWidth() override { return static_cast<f32>(width_); }
    f32 GetHeight() override { return static_cast<f32>(height_); }
    f32 GetAspect() override { return static_cast<f32>(static_cast<f64>(width_) / static_cast<f64>(height_)); }
    void ClearDepth() override;
    void ClearColorBuffer() override;
    void ClearStencil() override;
    void Clear() override;
    void SetResolution(i32 width, i32 height, u8 fullScreen) override;
    void Render3D() override {}
    void Render2D() override {}
    void BeginFrame() override {}
    void Present() override {}
    void SwapBuffers() override;

    bool HasContext() const { return context_ != nullptr; }

private:
    void CreateContext();
    void SetInitialState();
    void WaitForFrameSlot();

    i32 width_;
    i32 height_;
    SDL_Window* window_;
    void* context_ = nullptr;
    bool vsync_ = false;
    u64 lastSwapTicks_ = 0;
};

} // namespace Ostrel
