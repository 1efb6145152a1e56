/*
 * Switches a window between windowed and full-screen display, with the desktop mode and a flag for
 * a changed mode kept in one shared state. SaveDesktopMode has to succeed before ApplyDisplayMode
 * will act, and again after ResetDisplayModeState.
 */
#include "platform/DisplayMode.h"

#include "platform/SdlVideo.h"
#include "platform/Window.h"

#include <SDL.h>

namespace Ostrel {
namespace {
struct DisplayModeState {
    SDL_DisplayMode desktop{};
    bool noDesktopSaved = true;
    bool changedModeInForce = false;
};

DisplayModeState& State()
{
    static DisplayModeState state;
    return state;
}
} // namespace

bool SaveDesktopMode()
{
    DisplayModeState& state = State();
    if (!state.noDesktopSaved)
        return true;
    if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &state.desktop) != 0)
        return false;
    state.noDesktopSaved = false;
    return true;
}

bool RestoreDesktopMode()
{
    DisplayModeState& state = State();
    if (state.noDesktopSaved)
        return true;
    // Leaving full screen gives the display back its desktop mode.
    if (SDL_Window* window = Window().handle) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
            return SDL_SetWindowFullscreen(window, 0) == 0;
    }
    return true;
}

bool ApplyDisplayMode(SDL_Window* window, i32 width, i32 height, i32 bitsPerPixel, bool fullScreen)
{
    DisplayModeState& state = State();
    if (state.noDesktopSaved || !window)
        return false;
    if (!fullScreen) {
        if (state.changedModeInForce) {
            // Full screen is left before the resize, since a full-screen window takes its size
            // from its display mode.
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
                SDL_SetWindowFullscreen(window, 0);
            state.changedModeInForce = false;
        }
        SDL_SetWindowSize(window, width, height);
        return true;
    }
    SDL_DisplayMode mode{};
    mode.w = width;
    mode.h = height;
    // Format 0 leaves the choice of pixel format to SDL.
    mode.format = bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888 : 0;
    // Raised before the switch, so ChangedModeInForce already answers true to code that runs
    // during the SDL calls; a failure lowers it again.
    state.changedModeInForce = true;
    // The mode is set first because full screen then uses it; if that fails, full screen is not
    // tried.
    if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        state.changedModeInForce = false;
        return false;
    }
    return true;
}

bool DesktopSize(i32& width, i32& height)
{
    DisplayModeState& state = State();
    SDL_DisplayMode mode = state.desktop;
    // A saved mode is used without asking SDL. On failure width and height keep the caller's
    // values.
    if (state.noDesktopSaved && (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0))
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void ResetDisplayModeState()
{
    State() = DisplayModeState{};
}

bool ChangedModeInForce()
{
    return State().changedModeInForce;
}

} // namespace Ostrel
