/*
 * Starts and stops SDL's video system, and posts the engine's own messages through SDL's event
 * queue with the message number in the user code.
 */
#include "platform/SdlVideo.h"

#include <SDL.h>
#include <cstdio>

namespace Ostrel {

bool EnsureSdlVideo()
{
    // SDL counts subsystem starts, so skipping repeated ones lets a single shutdown stop it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::printf("Could not start the video system: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void ShutdownSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

u32 EngineEventType()
{
    // Registered on the first call; later calls answer the same number.
    static const u32 type = SDL_RegisterEvents(1);
    return type;
}

void PostMessage(PostedMessage message)
{
    SDL_Event event{};
    event.type = EngineEventType();
    event.user.code = static_cast<i32>(message);
    SDL_PushEvent(&event);
}

} // namespace Ostrel
