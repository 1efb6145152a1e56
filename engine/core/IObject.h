#pragma once
// Root of the engine's reference-counted objects. Objects start with count 0; the first RefPtr
// that takes one makes it 1, and the release that brings the count below 1 deletes the object.
// Counts are plain integers: objects are shared on one thread only.
#include "core/TypeObject.h"
#include "core/Types.h"

namespace Ostrel {

class IObject {
public:
    static constexpr TypeObject typeObject{"IObject", nullptr};
    static constexpr const TypeObject* StaticType() { return &typeObject; }

    IObject() = default;
    // A copy is a new object: it starts unreferenced, and assignment leaves the count alone.
    IObject(const IObject&) : refCount_(0) {}
    IObject& operator=(const IObject&) { return *this; }
    virtual ~IObject() = default;

    // The static type record of the concrete class.
    virtual const TypeObject* GetType() const = 0;

    void Acquire() { ++refCount_; }
    // Drops one reference; deletes the object when fewer than one remain.
    void Release()
    {
        if (--refCount_ < 1)
            delete this;
    }
    i32 RefCount() const { return refCount_; }

    bool IsKindOf(const TypeObject* type) const { return TypeObject::IsKindOf(GetType(), type); }
    template <class T>
    bool IsKindOf() const
    {
        return IsKindOf(T::StaticType());
    }

private:
    i32 refCount_ = 0;
};

// The object as a T when it is of kind T, else null.
template <class T>
T* ObjectCast(IObject* object)
{
    return object && object->IsKindOf<T>() ? static_cast<T*>(object) : nullptr;
}

} // namespace Ostrel
