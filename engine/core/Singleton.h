#pragma once
// Game-wide objects reached through a cached accessor that creates them on first use.
// The template adds no state to T; owners delete the objects in their own fixed order.
#include <new>

namespace Ostrel {
namespace Creators {

template <class T>
struct CreateUsingNew {
    static T* Create() { return new (std::nothrow) T(); }
};

// Allocates, constructs, then runs the object's own initialisation step.
template <class T>
struct CreateInitialize {
    static T* Create()
    {
        T* object = new (std::nothrow) T();
        if (object)
            object->Initialize();
        return object;
    }
};

} // namespace Creators

template <class T, template <class> class Policy = Creators::CreateUsingNew>
class Singleton {
public:
    // The object, created on first call (a failed allocation is retried on the next call).
    static T* Instance()
    {
        if (!instance_)
            instance_ = Policy<T>::Create();
        return instance_;
    }
    // The creation step alone.
    static void CreateInstance() { instance_ = Policy<T>::Create(); }
    static bool Exists() { return instance_ != nullptr; }
    // Deletes the object when it was created; later accessor calls would create a new one.
    static void DeleteInstance()
    {
        delete instance_;
        instance_ = nullptr;
    }

protected:
    Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};

} // namespace Ostrel
