#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The buttons at the bottom right of every screen; hidden while screens switch.
class BottomMenu : public Ostrel::Singleton<BottomMenu> {
public:
    virtual ~BottomMenu() = default;
    bool HandleInput() { return false; }
    void Update() {}
    void Draw() {}
    void Hide() { visible_ = false; }
    void Show() { visible_ = true; }
    bool IsVisible() const { return visible_; }

private:
    bool visible_ = false;
};
