/*
 * Keeps an IObject-derived object alive by pairing each Acquire with one Release. The count lives
 * in the object, so separate RefPtrs may be made from the same raw pointer and still agree. Copies
 * add a reference, while moves hand over the existing one and leave the source null.
 */
#pragma once
// Intrusive counted pointer over IObject-derived classes.
#include <cstddef>
#include <utility>

namespace Ostrel {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { AcquireObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { AcquireObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    // Compiles only where U* converts to T*; other keeps its own reference.
    template <class U>
    RefPtr(const RefPtr<U>& other) : object_(other.Get())
    {
        AcquireObject();
    }
    ~RefPtr() { ReleaseObject(); }

    // A different pointer is acquired before the old one is released; the same pointer changes
    // nothing.
    RefPtr& operator=(T* object)
    {
        if (object != object_) {
            // Acquiring first matters when the old object holds the last reference to the new one:
            // releasing first would delete both. The member is switched before Release because a
            // destructor may run there and look at this pointer.
            T* old = object_;
            object_ = object;
            AcquireObject();
            if (old)
                old->Release();
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    template <class U>
    RefPtr& operator=(const RefPtr<U>& other)
    {
        return *this = other.Get();
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = object_;
            // The moved reference is not counted again. If both pointers held the same object at
            // count 2, this one's old reference is released and the count ends at 1.
            object_ = std::exchange(other.object_, nullptr);
            if (old)
                old->Release();
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset()
    {
        // Nulled before Release, so a destructor that reaches back here finds an empty pointer and
        // cannot release twice.
        T* old = std::exchange(object_, nullptr);
        if (old)
            old->Release();
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.object_ == nullptr; }

private:
    void AcquireObject()
    {
        if (object_)
            object_->Acquire();
    }
    void ReleaseObject()
    {
        if (object_)
            object_->Release();
    }

    T* object_ = nullptr;
};

} // namespace Ostrel
