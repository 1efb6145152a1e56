#pragma once
// The OpenGL renderer of the game window: a double-buffered context on the window, a second
// context sharing its objects for the shared-context pool, and the 2D and 3D passes.
#include "render/Renderer.h"
#include "render/StillSceneCache.h"

struct SDL_Window;

namespace Ostrel {

class RendererWin : public Renderer {
public:
    // When the shared context goes into the pool: with the main context, or once the first frame
    // has been shown (start-up shows its first frame sooner; nothing in it needs the pool).
    enum class SharedContextOffer : u8 { AtOnce, AfterFirstFrame };

    // The full-screen flag is not used: the window and display mode are already prepared. Without
    // a window (or when any step of the context creation fails) the renderer has no context and
    // draws nothing. Installs the renderer's aspect as the cameras' screen aspect.
    RendererWin(SDL_Window* window, i32 width, i32 height, bool fullScreen,
                SharedContextOffer offer = SharedContextOffer::AtOnce);
    // Empties the asset caches while the context is still current, deletes the free shared
    // contexts and the main context, and removes the screen-aspect source.
    ~RendererWin() override;

    f32 GetWidth() override { return static_cast<f32>(width_); }
    f32 GetHeight() override { return static_cast<f32>(height_); }
    // width / height, computed in double precision.
    f32 GetAspect() override { return static_cast<f32>(static_cast<f64>(width_) / static_cast<f64>(height_)); }
    void ClearDepth() override;
    void ClearColorBuffer() override;
    void ClearStencil() override;
    void Clear() override;
    // Stores the size and viewport, switches the display mode (a message box reports a failed
    // switch) and tells the game.
    void SetResolution(i32 width, i32 height, u8 fullScreen) override;
    void Render3D() override;
    void Render2D() override;
    void BeginFrame() override {}
    void Present() override {}
    void SwapBuffers() override;

    bool HasContext() const { return context_ != nullptr; }
    SDL_Window* WindowHandle() const { return window_; }
    // Whether buffer swaps wait for the vertical retrace; without it frames are held to about
    // 60 a second.
    bool HasVsync() const { return vsync_; }
    const StillSceneCache& StillScenes() const { return stillScenes_; }
    StillSceneCache& StillScenes() { return stillScenes_; }

private:
    void CreateContext();
    void CreateSharedContext();
    void SetInitialState();
    void WaitForFrameSlot();

    i32 width_;
    i32 height_;
    SDL_Window* window_;
    void* context_ = nullptr;
    bool sharedContextDue_ = false;
    bool frameShown_ = false;
    bool vsync_ = false;
    u64 lastSwapTicks_ = 0;
    StillSceneCache stillScenes_;
};

} // namespace Ostrel
