#pragma once
// Run-time type records. Every engine object class owns one static TypeObject that points at its
// parent class's record; kind tests walk that chain. Records are compared by address.

namespace Ostrel {

class TypeObject {
public:
    constexpr TypeObject(const char* name, const TypeObject* parent) : name_(name), parent_(parent) {}
    TypeObject(const TypeObject&) = delete;
    TypeObject& operator=(const TypeObject&) = delete;

    constexpr const char* Name() const { return name_; }
    constexpr const TypeObject* Parent() const { return parent_; }

    // True when other is self or one of self's ancestors; false when self is null.
    static bool IsKindOf(const TypeObject* self, const TypeObject* other);
    static bool Equals(const TypeObject* a, const TypeObject* b) { return a == b; }

private:
    const char* name_;
    const TypeObject* parent_;
};

inline bool TypeObject::IsKindOf(const TypeObject* self, const TypeObject* other)
{
    for (const TypeObject* type = self; type; type = type->parent_) {
        if (type == other)
            return true;
    }
    return false;
}

} // namespace Ostrel

// Placed first in the body of every class derived from Ostrel::IObject: declares the class's static
// type record (linked to ParentName's at compile time) and answers it from GetType. Leaves the
// access at public.
#define OSTREL_OBJECT_TYPE(ClassName, ParentName)                                                   \
public:                                                                                             \
    static constexpr ::Ostrel::TypeObject typeObject{#ClassName, &ParentName::typeObject};          \
    static constexpr const ::Ostrel::TypeObject* StaticType() { return &typeObject; }               \
    const ::Ostrel::TypeObject* GetType() const override { return &typeObject; }
