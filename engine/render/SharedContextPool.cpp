/*
 * Moves shared contexts between a free and an in-use list held in one static state. A context
 * enters by AddFree, is taken by Acquire, bound by MakeCurrent on the thread that uses it, and
 * given back by Release. DeleteFree destroys only those in the free list.
 */
#include <epoxy/gl.h>

#include "render/SharedContextPool.h"

#include <SDL.h>
#include <algorithm>

namespace Ostrel {

SharedContextPool::Lists& SharedContextPool::State()
{
    static Lists lists;
    return lists;
}

SharedContext* SharedContextPool::Acquire()
{
    Lists& lists = State();
    if (lists.free.empty())
        return nullptr;
    SharedContext* context = lists.free.back();
    lists.free.pop_back();
    lists.inUse.push_back(context);
    return context;
}

bool SharedContextPool::MakeCurrent(SharedContext* context)
{
    if (!context)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    auto* glContext = static_cast<SDL_GLContext>(context->glContext);
    bool current = SDL_GL_MakeCurrent(context->window, glContext) == 0;
    // The first try plus ten more makes eleven, with about 100 ms of waiting in all.
    for (int attempt = 0; !current && attempt < 10; ++attempt) {
        SDL_Delay(10);
        SDL_GL_MakeCurrent(nullptr, nullptr);
        current = SDL_GL_MakeCurrent(context->window, glContext) == 0;
    }
    if (current)
        glGetError();
    // Drops the message left by failed tries; the return value alone tells the outcome.
    SDL_ClearError();
    return current;
}

bool SharedContextPool::Release(SharedContext* context)
{
    Lists& lists = State();
    // A second entry would hand one context to two callers and make DeleteFree delete it twice.
    if (!context || std::find(lists.free.begin(), lists.free.end(), context) != lists.free.end())
        return true;
    lists.inUse.erase(std::remove(lists.inUse.begin(), lists.inUse.end(), context), lists.inUse.end());
    lists.free.push_back(context);
    return true;
}

void SharedContextPool::AddFree(SharedContext* context)
{
    State().free.push_back(context);
}

void SharedContextPool::DeleteFree()
{
    Lists& lists = State();
    for (SharedContext* context : lists.free) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context->glContext));
        // The window goes after the context that was made on it.
        SDL_DestroyWindow(context->window);
        delete context;
    }
    lists.free.clear();
}

std::size_t SharedContextPool::FreeCount()
{
    return State().free.size();
}

std::size_t SharedContextPool::InUseCount()
{
    return State().inUse.size();
}

} // namespace Ostrel
