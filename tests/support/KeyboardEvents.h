#pragma once
// Real keyboard input for tests: SDL key events pushed into the queue the game reads and worked
// off by the engine's message pump, so that a test presses keys at the same door as a player.
#include <SDL.h>

namespace testsupport {

// Works off what the window system sends about a newly opened window until it falls quiet, then
// marks the window active (the offscreen driver sends no focus events).
void SettleWindowEvents();
// Pushes one key-down or key-up event for the scancode.
void PushKey(SDL_Scancode scancode, bool down);
// Pumps until no message is pending; false as soon as the pump reports the end.
bool PumpUntilEmpty();

} // namespace testsupport
