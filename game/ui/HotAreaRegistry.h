#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The tooltip areas of the current screen.
class HotAreaRegistry : public Ostrel::Singleton<HotAreaRegistry> {
public:
    virtual ~HotAreaRegistry() = default;
    void Reset() {}

    u8 switching = 0;  // raised while screens switch
    f32 hoverTime = 0.0f;
};
