#pragma once
// The sliding side of an info panel: it slides out of the screen and back into place, one step per
// frame, and answers whether a point lies on it.
#include "core/Types.h"

class IHideable {
public:
    virtual bool IsHidden() const = 0;
    virtual void StartHiding() = 0;
    virtual void StartShowing() = 0;
    virtual void Reserved() {}
    virtual void HideTab() {}
    virtual void UpdateSlide() = 0;
    virtual bool HitTest(f32 x, f32 y) const = 0;

protected:
    ~IHideable() = default;
};
