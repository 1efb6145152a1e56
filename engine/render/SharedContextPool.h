#pragma once
// OpenGL contexts that share objects (textures, display lists) with the renderer's main
// context, for a worker thread that needs its own context. The renderer puts one in the pool when
// it is created. The lists are not locked: two threads must not acquire or release at the same
// time.
#include "core/Types.h"

#include <vector>

struct SDL_Window;

namespace Ostrel {

// A shared context with the hidden 1 x 1 window it is made current on.
struct SharedContext {
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
};

class SharedContextPool {
public:
    // The last free context, now in use; null when none is free.
    static SharedContext* Acquire();
    // Makes the context current on the calling thread (null: no context), retrying up to ten
    // more times 10 ms apart; true when the last attempt succeeded.
    static bool MakeCurrent(SharedContext* context);
    // Returns the context to the free list (nothing when it is already free). Always true.
    static bool Release(SharedContext* context);

    // The renderer's side: a new context for the free list, and the deletion of the free
    // contexts (with their windows) when the renderer goes.
    static void AddFree(SharedContext* context);
    static void DeleteFree();
    static std::size_t FreeCount();
    static std::size_t InUseCount();

private:
    struct Lists {
        std::vector<SharedContext*> free;
        std::vector<SharedContext*> inUse;
    };
    static Lists& State();
};

} // namespace Ostrel
