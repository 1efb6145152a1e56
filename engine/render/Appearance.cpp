/*
 * Applies and undoes a bundle of drawing state around a shape. Both walks read the references
 * afresh, so changing them between the two calls would leave the undo unmatched.
 */
#include "render/Appearance.h"

namespace Ostrel {

void Appearance::Apply()
{
    if (material)
        material->Apply();
    for (auto& [key, layer] : textureMaterials) {
        if (layer)
            layer->Apply();
    }
    if (thirdLayer)
        thirdLayer->Apply();
}

void Appearance::Unapply()
{
    if (thirdLayer)
        thirdLayer->Unapply();
    for (auto& [key, layer] : textureMaterials) {
        if (layer)
            layer->Unapply();
    }
    if (material)
        material->Unapply();
}

} // namespace Ostrel
