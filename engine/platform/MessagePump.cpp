/*
 * Takes one event from SDL per call, folds a run of pointer moves into the newest, and hands the
 * translated result to the window procedure.
 */
#include "platform/MessagePump.h"

#include "platform/SdlVideo.h"
#include "platform/Window.h"
#include "platform/WindowProcedure.h"

#include <SDL.h>

namespace Ostrel {
namespace {
// A run of pointer moves is worth one message: only the newest position matters.
void FoldPointerMoves(SDL_Event& event)
{
    // The peek sees the next event of any type, so folding stops at the first other one: move,
    // move, click, move yields the second move, and the click keeps its place.
    SDL_Event next;
    while (event.type == SDL_MOUSEMOTION && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION)
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
}
} // namespace

bool PumpMessage()
{
    WindowState& window = Window();
    if (!EnsureSdlVideo())
        return false;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 1) {
        FoldPointerMoves(event);
        if (!WindowProcedure(TranslateSdlEvent(event)))
            return false;
        return window.running != 0;
    }
    if (!window.active)
        SDL_WaitEvent(nullptr);
    return window.running != 0;
}

} // namespace Ostrel
