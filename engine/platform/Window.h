#pragma once
#include "core/Types.h"

#include <functional>

struct SDL_Window;

namespace Ostrel {

// The one application window of the process, shared by the input manager and the renderer.
// It is created by the first AcquireWindow and destroyed by the last ReleaseWindow.
struct WindowState {
    SDL_Window* handle = nullptr;
    u32 referenceCount = 0;
    i32 width = 1024;
    i32 height = 768;
    bool fullScreen = false;
    u8 running = 1;      // 0 once the window has been destroyed
    u8 active = 1;       // 0 while the window is minimised
};

WindowState& Window();

// Title shown in the window's caption bar.
extern const char* const WindowTitle;

// Sets the client size and full-screen flag used when the window is created (the configuration's
// PC section; 1024 x 768 windowed when nothing is configured).
void ConfigureWindow(i32 width, i32 height, bool fullScreen);

// videoStarted runs when this call creates the window, once the video system runs and before the
// window is made: the first moment other threads may start (starting the video may fork a helper,
// the desktop bus's launcher when no session bus is known, which is only safe with one thread).
SDL_Window* AcquireWindow(const std::function<void()>& videoStarted = {});
void ReleaseWindow();

// Posts the destroy message to the window; false when no window exists.
bool RequestClose();

// Client size of the window in pixels (the configured size when there is no window).
void ClientSize(i32& width, i32& height);

} // namespace Ostrel
