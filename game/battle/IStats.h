#pragma once
// The content side of an info panel: its owner builds it on a layer, shows and hides its texts and
// pictures, and releases it before deleting it through its concrete class.
#include "core/Types.h"

class IStats {
public:
    virtual void Build(u8 layer) = 0;
    virtual void Release() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    ~IStats() = default;
};
