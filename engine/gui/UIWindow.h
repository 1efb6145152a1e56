#pragma once
// A named top-level group, owned by a window manager.
#include "gui/UIGroup.h"

#include <string>

namespace Ostrel::Gui {

class UIWindowManager;

class UIWindow : public UIGroup {
public:
    UIWindow(std::string name, f32 x, f32 y, f32 width, f32 height, f32 scaleX = 1.0f, f32 scaleY = 1.0f,
             f32 rotation = 0.0f)
        : UIGroup(x, y, width, height, scaleX, scaleY, rotation), name_(std::move(name))
    {
    }

    const std::string& Name() const { return name_; }
    UIWindowManager* Manager() const { return manager_; }
    void SetManager(UIWindowManager* manager) { manager_ = manager; }
    // Alive, styled and shown: a window that navigation may activate.
    bool IsEligible() const { return HasFlags(FlagAlive | FlagStyled | FlagShown); }

private:
    std::string name_;
    UIWindowManager* manager_ = nullptr;
};

} // namespace Ostrel::Gui
