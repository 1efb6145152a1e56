/*
 * Owns the window's OpenGL context and carries out the passes that EndFrame asks for. The
 * constructor makes the context, sets the starting GL state and may offer a shared context at
 * once. Without a context, the clears, both passes and the swap return early. The 2D pass first
 * lets the still-scene cache take the front of the list, then draws the remaining scenes itself.
 * The swap paces the frames and, when asked for, makes the shared context after the first one. The
 * destructor frees GL objects before the context goes.
 */
#include <epoxy/gl.h>

#include "render/RendererWin.h"

#include "core/Camera.h"
#include "core/CameraOrtho.h"
#include "core/Engine.h"
#include "core/IGame.h"
#include "core/ScreenAspect.h"
#include "platform/DisplayMode.h"
#include "platform/SystemMessageBox.h"
#include "render/AssetCaches.h"
#include "render/Matrix4.h"
#include "render/SharedContextPool.h"
#include "scene2d/Scene2D.h"

#include <SDL.h>

#include <cmath>

namespace Ostrel {
namespace {
// Without vertical-retrace waits (no swap control), frames are held to about this many a second.
constexpr u64 FrameMilliseconds = 16;

// Pixels per world unit for a window side of the size over a view side of the extent.
f32 PixelsPerUnit(i32 pixels, f32 extent)
{
    // A flipped camera has a negative extent, so the size alone counts: 1280 pixels over -640
    // units give 2. A zero extent gives 1 instead of a division by zero.
    return extent != 0.0f ? static_cast<f32>(pixels) / std::fabs(extent) : 1.0f;
}
} // namespace

RendererWin::RendererWin(SDL_Window* window, i32 width, i32 height, bool /*fullScreen*/, SharedContextOffer offer)
    : width_(width), height_(height), window_(window)
{
    CreateContext();
    if (context_ && offer == SharedContextOffer::AtOnce)
        CreateSharedContext();
    sharedContextDue_ = context_ && offer == SharedContextOffer::AfterFirstFrame;
    if (context_)
        SetInitialState();
    // The source captures this renderer, so the destructor has to remove it before the object
    // goes.
    SetScreenAspectSource([this] { return GetAspect(); });
}

RendererWin::~RendererWin()
{
    SetScreenAspectSource({});
    if (context_) {
        // Deleting textures needs a current context, so it is made current first and let go only
        // after the caches and free shared contexts are emptied.
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
        stillScenes_.Drop();
        AssetCaches::ClearAll();
        SharedContextPool::DeleteFree();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    currentAppearance = nullptr;
}

void RendererWin::CreateContext()
{
    if (!window_)
        return;
    context_ = SDL_GL_CreateContext(window_);
    // SDL answers 0 for success. A context that cannot be made current is deleted, so a non-null
    // context_ means creation and the first activation both worked.
    if (context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
}

// SDL makes a context on a window, so the shared context gets a hidden 1 x 1 window of its own.
void RendererWin::CreateSharedContext()
{
    // Sharing is with whichever context is current at creation, so the main context must be
    // current here.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext shared = hidden ? SDL_GL_CreateContext(hidden) : nullptr;
    // Creating a context makes it current, so the main one is put back before more GL calls; this
    // runs on failure too.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (!shared) {
        if (hidden)
            SDL_DestroyWindow(hidden);
        return;
    }
    SharedContextPool::AddFree(new SharedContext{hidden, shared});
}

void RendererWin::SetInitialState()
{
    glClearDepth(clearDepth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // When the swap interval is refused, SwapBuffers holds the frame rate with its own wait.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    glViewport(0, 0, width_, height_);
}

void RendererWin::ClearDepth()
{
    if (!context_)
        return;
    glClearDepth(clearDepth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void RendererWin::ClearColorBuffer()
{
    if (context_)
        glClear(GL_COLOR_BUFFER_BIT);
}

void RendererWin::ClearStencil()
{
    if (!context_)
        return;
    glClearStencil(clearStencil);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void RendererWin::Clear()
{
    if (!context_)
        return;
    glClearColor(clearColor[0] / 255.0f, clearColor[1] / 255.0f, clearColor[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RendererWin::SetResolution(i32 width, i32 height, u8 fullScreen)
{
    // The new size is stored before the switch and stays when the switch fails; the game gets its
    // event either way.
    width_ = width;
    height_ = height;
    if (context_)
        glViewport(0, 0, width, height);
    if (!ApplyDisplayMode(window_, width, height, 32, fullScreen != 0))
        ShowErrorBox("Could no change display's resolution", "Display Error");
    if (IGame* game = Engine::Instance().game)
        game->OnEvent(Event(Event::Resized));
}

void RendererWin::Render2D()
{
    if (!context_ || !camera2D)
        return;
    // A mirrored quad has its winding reversed and would be culled. With the depth test off, the
    // list order alone decides what lies on top.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera2D->ProjectionMatrix());
    pixelsPerUnitX = PixelsPerUnit(width_, camera2D->Right() - camera2D->Left());
    pixelsPerUnitY = PixelsPerUnit(height_, camera2D->Top() - camera2D->Bottom());
    const StillSceneCache::Frame frame{width_, height_, camera2D, clearColor};
    // With five scenes of which the first two are still, the cache can take 2 and the loop starts
    // at index 2. An answer of 0 leaves the whole list to the loop. A null entry ends the still
    // run and is skipped below.
    const std::size_t still =
        stillScenes_.DrawLeading(list2D, frame, [this](Graphics2D::Scene2D& scene) { DrawScene2D(scene); });
    for (std::size_t i = still; i < list2D.size(); ++i) {
        if (list2D[i])
            DrawScene2D(*list2D[i]);
    }
}

void RendererWin::Render3D()
{
    if (!context_ || !camera3D)
        return;
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera3D->ProjectionMatrix());
    for (Node* node : list3D) {
        const NodeTransform& world = node->World();
        const Matrix16 transform = Matrix4::FromPositionScaleRotation(world.position, world.scale, world.rotation);
        // The product replaces the model-view matrix, so nothing carries over from the node drawn
        // before.
        const Matrix16 modelView = Matrix4::Multiply(Matrix4::Transpose(transform.data()).data(), camera3D->ViewMatrix());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView.data());
        node->Render();
    }
}

void RendererWin::SwapBuffers()
{
    if (!context_)
        return;
    // The first swap only sets frameShown_, so the shared context is made at the start of the
    // second one, and just once.
    if (sharedContextDue_ && frameShown_) {
        sharedContextDue_ = false;
        CreateSharedContext();
    }
    if (!vsync_)
        WaitForFrameSlot();
    SDL_GL_SwapWindow(window_);
    frameShown_ = true;
}

void RendererWin::WaitForFrameSlot()
{
    const u64 now = SDL_GetTicks64();
    // With the last swap at 1000 ms and now at 1005, the delay is 16 - 5 = 11 ms. Zero means no
    // swap has been timed yet, so the first frame does not wait.
    if (lastSwapTicks_ != 0 && now - lastSwapTicks_ < FrameMilliseconds)
        SDL_Delay(static_cast<u32>(FrameMilliseconds - (now - lastSwapTicks_)));
    // Read again after the delay, so that the next interval starts from the end of the sleep.
    lastSwapTicks_ = SDL_GetTicks64();
}

} // namespace Ostrel
