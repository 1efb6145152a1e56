#pragma once
// Fixed-function OpenGL state applied around drawing: the material (blending, depth and alpha
// tests, culling, shading, colours) and the interface every layer of an appearance implements.
#include "core/Colour.h"
#include "core/IObject.h"

namespace Ostrel {

class IMaterial : public IObject {
    OSTREL_OBJECT_TYPE(IMaterial, IObject)

    virtual void Apply() = 0;
    virtual void Unapply() = 0;
};

class Material : public IMaterial {
    OSTREL_OBJECT_TYPE(Material, IMaterial)

    // Sets blending, depth test, alpha test, winding, culling, shading, the material colours and
    // the current colour ("background"), in that order.
    void Apply() override;
    // Nothing: the next material applied overwrites the state.
    void Unapply() override {}

    i32 blendMode = 2;  // 0 one/zero, 1 alpha/one, 2 alpha/one-minus-alpha, 3 dst/zero, 4 dst/src
    i32 cullMode = 0;   // 0 none, 1 front, 2 back, 3 front and back
    i32 frontFace = 1;  // 0 clockwise, 1 counter-clockwise, other values leave it
    Colour ambient{51, 51, 51, 255};
    Colour specular{0, 0, 0, 255};
    Colour diffuse{204, 204, 204, 255};
    Colour emissive{0, 0, 0, 255};
    Colour background{0, 0, 0, 255}; // the colour the geometry is drawn with
    f32 shininess = 0.0f;
    i32 shadeModel = 1; // 0 flat, other values smooth
    u8 depthTest = 1;
    u8 alphaTest = 0;
    u8 blend = 0;
    i32 alphaFunction = 7; // 0..7: never, less, equal, lequal, greater, notequal, gequal, always
    u8 alphaReference = 0; // 0..255 mapped to 0..1
};

} // namespace Ostrel
