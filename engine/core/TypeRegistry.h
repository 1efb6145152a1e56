#pragma once
// Process-wide map from type records to creators of new instances. Engine start-up registers the
// node and scene-manager types; the registry is destroyed at process exit with its creators.
#include "core/IObject.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

namespace Ostrel {

class TypeCreator {
public:
    virtual ~TypeCreator() = default;
    // A new, unreferenced instance.
    virtual IObject* Create() = 0;
};

template <class T>
class TemplateTypeCreator : public TypeCreator {
public:
    IObject* Create() override { return new T(); }
};

class TypeRegistry {
public:
    // Adds a creator for T unless T's type already has one.
    template <class T>
    static void Register()
    {
        Data& data = Instance();
        if (data.indices.count(T::StaticType()))
            return;
        data.indices[T::StaticType()] = data.creators.size();
        data.creators.push_back(std::make_unique<TemplateTypeCreator<T>>());
    }

    // The type's creator, or null when the type is not registered.
    static TypeCreator* FindCreator(const TypeObject* type);
    // A new instance of the type, or null when the type is not registered.
    static IObject* Create(const TypeObject* type);
    static std::size_t CreatorCount();

private:
    struct Data {
        std::map<const TypeObject*, std::size_t> indices;
        std::vector<std::unique_ptr<TypeCreator>> creators;
    };
    static Data& Instance();
};

} // namespace Ostrel
