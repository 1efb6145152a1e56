#pragma once
#include "platform/WindowMessage.h"

union SDL_Event;

namespace Ostrel {

// Turns one window message into input state, the frame loop's running and active flags, and
// events for the game. Returns false for the quit message.
bool WindowProcedure(const WindowMessage& message);

// The message an SDL event stands for (type None when the engine ignores it).
WindowMessage TranslateSdlEvent(const SDL_Event& event);

} // namespace Ostrel
