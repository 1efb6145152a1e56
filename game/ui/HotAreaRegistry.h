#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// Screens notify it of events and the screen stack resets it at every switch; neither has an
// effect. The two members are written by the screen stack and later screens, read by nothing.
class HotAreaRegistry : public Ostrel::Singleton<HotAreaRegistry> {
public:
    virtual ~HotAreaRegistry() = default;
    void Notify(u32) {}
    void Reset() {}

    u8 switching = 1;
    f32 hoverTime = 0.0f;
};
