/*
 * Numbers objects from a counter as they are built; SetId overwrites the number without consulting
 * or advancing that counter.
 */
#include "scene2d/ICompoundObject.h"

namespace Ostrel {
namespace {
u32 TakeNextId()
{
    static u32 nextId = 0;
    return nextId++;
}
} // namespace

ICompoundObject::ICompoundObject() : id_(TakeNextId()) {}

ICompoundObject::~ICompoundObject() = default;

ICompoundObject* ICompoundObject::SetId(u32 id)
{
    id_ = id;
    return id != 0 ? this : nullptr;
}

} // namespace Ostrel
