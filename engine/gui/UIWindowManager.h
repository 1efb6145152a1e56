#pragma once
// Owns the GUI styles by name, and the windows in drawing order (later ones on top); knows the
// active window and moves the keyboard focus through and across windows.
#include "gui/UIStyle.h"
#include "gui/UIWindow.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Gui {

class UIStyleManager {
public:
    UIStyleManager() = default;
    UIStyleManager(const UIStyleManager&) = delete;
    UIStyleManager& operator=(const UIStyleManager&) = delete;
    virtual ~UIStyleManager() = default;

    // Keeps the style under its name; when that name is taken the new style is deleted and false
    // answered.
    bool AddStyle(std::unique_ptr<UIStyle> style);
    UIStyle* FindStyle(const std::string& name) const;

protected:
    void ClearStyles() { styles_.clear(); }

private:
    std::map<std::string, std::unique_ptr<UIStyle>> styles_;
};

class UIWindowManager : public UIStyleManager {
public:
    UIWindowManager() = default;
    ~UIWindowManager() override { Clear(); }

    // Takes the window: the active window loses the focus, none is active, the window goes on
    // top and remembers the manager.
    void AddWindow(UIWindow* window);
    // The first window of that name, or null.
    UIWindow* FindWindow(const std::string& name) const;
    // Moves the window at index to the top; the others keep their order.
    void BringToFront(i32 index);
    // -1: no window is active; otherwise the window goes on top and becomes the active one.
    void SetActiveWindow(i32 index);
    i32 ActiveIndex() const { return active_; }
    UIWindow* ActiveWindow() const;

    // Moves the focus in the direction (0 to 3) within the active window, and on to the next
    // eligible window when it runs off the end of the active one.
    void Navigate(u32 direction);
    // A click at x >= 1000 activates the focused element of the active window; elsewhere it
    // activates what lies under (x, y), or leaves the active window. Always false.
    bool Click(f32 x, f32 y);

    void Update(f32 frameTime);
    void Draw();
    // No window active; deletes every window and style.
    void Clear();

    u32 WindowCount() const { return static_cast<u32>(windows_.size()); }
    UIWindow* WindowAt(u32 index) const { return windows_.at(index).get(); }

private:
    i32 IndexOf(const UIWindow* window) const;
    // The first eligible window from index start (included) in the direction, cyclically; null
    // when none.
    UIWindow* FindEligible(i32 start, bool forward, const UIWindow* stopAt) const;

    std::vector<std::unique_ptr<UIWindow>> windows_;
    i32 active_ = -1;
};

} // namespace Ostrel::Gui
