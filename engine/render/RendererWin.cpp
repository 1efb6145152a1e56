#include <epoxy/gl.h>

#include "render/RendererWin.h"

#include "core/Engine.h"
#include "core/IGame.h"
#include "platform/DisplayMode.h"
#include "platform/SystemMessageBox.h"

#include <SDL.h>

namespace Ostrel {
namespace {
// Without vertical-retrace waits (no swap control), frames are held to about this many a second.
constexpr u64 FrameMilliseconds = 16;
} // namespace

RendererWin::RendererWin(SDL_Window* window, i32 width, i32 height, bool /*fullScreen*/)
    : width_(width), height_(height), window_(window)
{
    CreateContext();
    if (context_)
        SetInitialState();
}

RendererWin::~RendererWin()
{
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
}

void RendererWin::CreateContext()
{
    if (!window_)
        return;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
}

void RendererWin::SetInitialState()
{
    glClearDepth(clearDepth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    glViewport(0, 0, width_, height_);
}

void RendererWin::ClearDepth()
{
    glClearDepth(clearDepth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void RendererWin::ClearColorBuffer()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

void RendererWin::ClearStencil()
{
    glClearStencil(clearStencil);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void RendererWin::Clear()
{
    glClearColor(clearColor[0] / 255.0f, clearColor[1] / 255.0f, clearColor[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RendererWin::SetResolution(i32 width, i32 height, u8 fullScreen)
{
    width_ = width;
    height_ = height;
    if (context_)
        glViewport(0, 0, width, height);
    if (!ApplyDisplayMode(window_, width, height, 32, fullScreen != 0))
        ShowErrorBox("Could no change display's resolution", "Display Error");
    if (IGame* game = Engine::Instance().game)
        game->OnEvent(Event(Event::Resized));
}

void RendererWin::SwapBuffers()
{
    if (!context_)
        return;
    if (!vsync_)
        WaitForFrameSlot();
    SDL_GL_SwapWindow(window_);
}

void RendererWin::WaitForFrameSlot()
{
    const u64 now = SDL_GetTicks64();
    if (lastSwapTicks_ != 0 && now - lastSwapTicks_ < FrameMilliseconds)
        SDL_Delay(static_cast<u32>(FrameMilliseconds - (now - lastSwapTicks_)));
    lastSwapTicks_ = SDL_GetTicks64();
}

} // namespace Ostrel
