/*
 * Resolves a type record through a map of indices into the creator list; both live in one
 * function-local static, built on first use by whichever call comes first.
 */
#include "core/TypeRegistry.h"

namespace Ostrel {

TypeRegistry::Data& TypeRegistry::Instance()
{
    static Data data;
    return data;
}

TypeCreator* TypeRegistry::FindCreator(const TypeObject* type)
{
    Data& data = Instance();
    auto found = data.indices.find(type);
    return found == data.indices.end() ? nullptr : data.creators[found->second].get();
}

IObject* TypeRegistry::Create(const TypeObject* type)
{
    TypeCreator* creator = FindCreator(type);
    return creator ? creator->Create() : nullptr;
}

std::size_t TypeRegistry::CreatorCount()
{
    return Instance().creators.size();
}

} // namespace Ostrel
