/*
 * Pushes key events into SDL's queue and works the queue off through the engine's message pump.
 * Both pumping loops test EventPending, which peeks without removing anything, so the event is
 * still there for PumpMessage.
 */
#include "support/KeyboardEvents.h"

#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <stdexcept>

namespace testsupport {
namespace {
bool EventPending()
{
    SDL_Event pending;
    return SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}
} // namespace

void SettleWindowEvents()
{
    // Ends after five quiet rounds in a row, at least 100 ms, since window events can arrive late;
    // a single event starts the count again.
    for (int quietRounds = 0; quietRounds < 5;) {
        SDL_Delay(20);
        SDL_PumpEvents();
        if (!EventPending()) {
            ++quietRounds;
            continue;
        }
        quietRounds = 0;
        while (EventPending())
            Ostrel::PumpMessage();
    }
    Ostrel::Window().active = 1;
}

void PushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    if (SDL_PushEvent(&event) != 1)
        throw std::runtime_error(std::string("SDL refused a key event: ") + SDL_GetError());
}

bool PumpUntilEmpty()
{
    // Only while something is pending: pumping an empty queue would read the window system again.
    while (EventPending())
        if (!Ostrel::PumpMessage())
            return false;
    return true;
}

} // namespace testsupport
