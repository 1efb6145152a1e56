#pragma once
// Something that draws itself in the renderer's 2D pass with the current model-view matrix.
#include "core/Types.h"

namespace Ostrel::Graphics2D {

class IRenderable2D {
public:
    virtual ~IRenderable2D() = default;

    // useOwnAppearance: apply the object's own appearance around drawing; useOwnMaterial: when
    // not, apply only its material (the scene decides both). The base draws nothing.
    virtual void Render(u8 useOwnAppearance, u8 useOwnMaterial);

    bool IsVisible() const { return visible_ != 0; }
    void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }

private:
    u8 visible_ = 1;
};

} // namespace Ostrel::Graphics2D
