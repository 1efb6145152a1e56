/*
 * Keeps styles by name and windows in one vector whose order is the order of updating and drawing,
 * with active_ as an index into it. SetActiveWindow raises the chosen window and then points
 * active_ at the last slot. Navigate first asks the active window to move its own focus; when that
 * fails, it looks for another eligible window with FindEligible, raises it and passes the same
 * direction on. The vector owns the windows, so raw pointers handed out stay valid while windows
 * are reordered, until Clear.
 */
#include "gui/UIWindowManager.h"

#include <algorithm>

namespace Ostrel::Gui {

bool UIStyleManager::AddStyle(std::unique_ptr<UIStyle> style)
{
    if (!style)
        return false;
    // Copied before the move: the map takes the style over and may delete it at once when the name
    // is taken.
    const std::string name = style->Name();
    return styles_.emplace(name, std::move(style)).second;
}

UIStyle* UIStyleManager::FindStyle(const std::string& name) const
{
    const auto found = styles_.find(name);
    return found == styles_.end() ? nullptr : found->second.get();
}

// A null window still takes the focus from the active window and leaves none active; nothing is
// added.
void UIWindowManager::AddWindow(UIWindow* window)
{
    if (UIWindow* active = ActiveWindow())
        active->LoseFocus();
    active_ = -1;
    if (!window)
        return;
    windows_.emplace_back(window);
    window->SetManager(this);
}

UIWindow* UIWindowManager::FindWindow(const std::string& name) const
{
    for (const auto& window : windows_) {
        if (window->Name() == name)
            return window.get();
    }
    return nullptr;
}

UIWindow* UIWindowManager::ActiveWindow() const
{
    return active_ >= 0 && static_cast<std::size_t>(active_) < windows_.size() ? windows_[active_].get() : nullptr;
}

i32 UIWindowManager::IndexOf(const UIWindow* window) const
{
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i].get() == window)
            return static_cast<i32>(i);
    }
    return -1;
}

void UIWindowManager::BringToFront(i32 index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= windows_.size())
        return;
    // With windows A B C D and index 1 the order becomes A C D B; the last index leaves it
    // unchanged.
    std::rotate(windows_.begin() + index, windows_.begin() + index + 1, windows_.end());
}

void UIWindowManager::SetActiveWindow(i32 index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= windows_.size()) {
        active_ = -1;
        return;
    }
    BringToFront(index);
    // The window now stands in the last slot, so the index passed in no longer names it.
    active_ = static_cast<i32>(windows_.size()) - 1;
}

UIWindow* UIWindowManager::FindEligible(i32 start, bool forward, const UIWindow* stopAt) const
{
    const i32 count = static_cast<i32>(windows_.size());
    for (i32 step = 0; step < count; ++step) {
        // The double remainder accepts a start just past either end: with 3 windows, -1 going
        // backward gives (-1 + 3) % 3 = 2, and 3 going forward gives 0.
        const i32 index = ((start + (forward ? step : -step)) % count + count) % count;
        UIWindow* window = windows_[index].get();
        // Tested before eligibility, so a search that comes round to the window it began from ends
        // with null.
        if (window == stopAt)
            return nullptr;
        if (window->IsEligible())
            return window;
    }
    return nullptr;
}

void UIWindowManager::Navigate(u32 direction)
{
    if (windows_.empty()) {
        active_ = -1;
        return;
    }
    const bool forward = direction == DirectionNext || direction == DirectionDown;
    UIWindow* active = ActiveWindow();
    if (!active) {
        // With no active window, a forward move starts at the bottom window and a backward one at
        // the top.
        UIWindow* first = FindEligible(forward ? 0 : static_cast<i32>(windows_.size()) - 1, forward, nullptr);
        if (!first)
            return;
        SetActiveWindow(IndexOf(first));
        active = first;
    }
    if (active->MoveFocus(direction, 0))
        return;
    active->LoseFocus();
    // After SetActiveWindow the active window is last, so a forward search wraps to index 0: from
    // A B C with C active, A is chosen and the order becomes B C A.
    const i32 index = IndexOf(active);
    UIWindow* next = FindEligible(index + (forward ? 1 : -1), forward, active);
    if (!next)
        return;
    SetActiveWindow(IndexOf(next));
    next->MoveFocus(direction, 0);
}

bool UIWindowManager::Click(f32 x, f32 y)
{
    UIWindow* active = ActiveWindow();
    if (!active)
        return false;
    if (x >= 1000.0f) {
        active->Fire(EventActivated);
        return false;
    }
    if (active->IsEligible() && active->HitTest(x, y, 1)) {
        active->Fire(EventActivated);
        return false;
    }
    // A click outside the active window, or on one that is not eligible, only deactivates it; no
    // other window is tried.
    active->LoseFocus();
    active_ = -1;
    return false;
}

void UIWindowManager::Update(f32 frameTime)
{
    for (const auto& window : windows_)
        window->Update(frameTime);
}

void UIWindowManager::Draw()
{
    for (const auto& window : windows_)
        window->Draw();
}

void UIWindowManager::Clear()
{
    active_ = -1;
    windows_.clear();
    ClearStyles();
}

} // namespace Ostrel::Gui
