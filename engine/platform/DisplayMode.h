#pragma once
#include "core/Types.h"

struct SDL_Window;

namespace Ostrel {

// Remembers the desktop display mode once; true when it is (or already was) saved.
bool SaveDesktopMode();
// Puts the saved desktop mode back; true when nothing was saved or it was restored.
bool RestoreDesktopMode();
// Switches the window to width x height, windowed or full screen; false before any desktop mode
// was saved or when the system refuses the change.
bool ApplyDisplayMode(SDL_Window* window, i32 width, i32 height, i32 bitsPerPixel, bool fullScreen);
// The saved desktop size, or the current desktop size when none is saved; false when unknown.
bool DesktopSize(i32& width, i32& height);
// Forgets the saved desktop mode and the changed-mode flag (the platform singleton's teardown).
void ResetDisplayModeState();
bool ChangedModeInForce();

} // namespace Ostrel
