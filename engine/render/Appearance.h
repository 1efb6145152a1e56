#pragma once
// A bundle of OpenGL state applied before a shape is drawn and undone afterwards: one material,
// texture layers applied in ascending key order, and an optional third layer.
#include "core/RefPtr.h"
#include "render/Material.h"

#include <map>

namespace Ostrel {

class Appearance : public IObject {
    OSTREL_OBJECT_TYPE(Appearance, IObject)

    // The material, then each texture layer in ascending key order, then the third layer;
    // empty references are skipped.
    void Apply();
    // The third layer, the texture layers in ascending key order, then the material.
    void Unapply();

    RefPtr<Material> material;
    std::map<u32, RefPtr<IMaterial>> textureMaterials;
    RefPtr<IMaterial> thirdLayer;
};

} // namespace Ostrel
