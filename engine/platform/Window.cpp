/*
 * Owns the process's one window through a reference count kept in a shared state object. Size and
 * mode are stored first and read when the count goes from 0 to 1; the release that brings it back
 * to 0 restores the desktop mode and destroys the window. Closing is only requested here, by
 * posting a message.
 */
#include "platform/Window.h"

#include "platform/DisplayMode.h"
#include "platform/SdlVideo.h"
#include "platform/SystemMessageBox.h"

#include <SDL.h>

namespace Ostrel {

const char* const WindowTitle = "VELTRUM\u2122 Orvantis";

WindowState& Window()
{
    static WindowState state;
    return state;
}

void ConfigureWindow(i32 width, i32 height, bool fullScreen)
{
    // Only the stored values change: a window that already exists is not resized, so this belongs
    // before the first acquire.
    WindowState& window = Window();
    window.width = width;
    window.height = height;
    window.fullScreen = fullScreen;
}

namespace {
void SetContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
}

void CreateMainWindow(const std::function<void()>& videoStarted)
{
    WindowState& window = Window();
    if (!EnsureSdlVideo())
        return;
    if (videoStarted)
        videoStarted();
    u32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (window.fullScreen) {
        SaveDesktopMode();
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    // SDL applies these attributes when it creates the window and its context, so they must be set
    // before SDL_CreateWindow.
    SetContextAttributes();
    window.handle = SDL_CreateWindow(WindowTitle, 0, 0, window.width, window.height, flags);
    if (!window.handle) {
        ShowErrorBox(SDL_GetError(), "Display Error");
        return;
    }
    SDL_RaiseWindow(window.handle);
    if (!SaveDesktopMode())
        ShowErrorBox("Could no obtain display's resolution", "Display Error");
}
} // namespace

SDL_Window* AcquireWindow(const std::function<void()>& videoStarted)
{
    WindowState& window = Window();
    // The count rises even when creation fails and null is returned. Creation is tried again only
    // after the count has returned to 0, so a failed acquire needs its release too.
    if (++window.referenceCount == 1)
        CreateMainWindow(videoStarted);
    return window.handle;
}

void ReleaseWindow()
{
    WindowState& window = Window();
    // A release without a matching acquire is ignored, which keeps the unsigned count from
    // wrapping below 0.
    if (window.referenceCount == 0 || --window.referenceCount != 0)
        return;
    if (!RestoreDesktopMode())
        ShowErrorBox("Could no restore preview display's resolution", "Display Error");
    if (window.handle)
        SDL_DestroyWindow(window.handle);
    window.handle = nullptr;
}

bool RequestClose()
{
    if (!Window().handle)
        return false;
    PostMessage(PostedMessage::Destroy);
    return true;
}

void ClientSize(i32& width, i32& height)
{
    WindowState& window = Window();
    // The configured size goes in first, so both outputs are set even without a window.
    width = window.width;
    height = window.height;
    if (window.handle)
        SDL_GetWindowSize(window.handle, &width, &height);
}

} // namespace Ostrel
