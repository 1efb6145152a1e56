/*
 * Passes processor-affinity and screen-saver requests to the system. The first pin saves the
 * thread's earlier processor set under a mutex, and other threads copy that set later to undo the
 * affinity they inherited.
 */
#include "platform/SystemServices.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>

#include <mutex>
#include <optional>

namespace Ostrel {

namespace {
std::mutex pinMutex;
std::optional<cpu_set_t> unpinned; // the processors of the pinned thread before its pin
} // namespace

void PinThreadToFirstProcessor()
{
    cpu_set_t before;
    CPU_ZERO(&before);
    if (pthread_getaffinity_np(pthread_self(), sizeof(before), &before) == 0) {
        std::lock_guard lock(pinMutex);
        // A repeated pin would read back the one-processor set, so the first saved set is kept.
        if (!unpinned)
            unpinned = before;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

void ReleaseInheritedPin()
{
    std::optional<cpu_set_t> set;
    {
        std::lock_guard lock(pinMutex);
        set = unpinned;
    }
    if (set)
        pthread_setaffinity_np(pthread_self(), sizeof(*set), &*set);
}

void KeepDisplayOn(bool on)
{
    // SDL reads the hint when video starts, so a call made before then still takes effect.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, on ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

} // namespace Ostrel
