#pragma once
// The column of up to three buttons in the bottom-right corner that every screen uses for its
// way back or out. The screen stack hides it and clears its buttons around every push and pop;
// the new screen sets and shows the buttons it needs.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "scene2d/Scene2D.h"
#include "ui/HighlightPulse.h"
#include "ui/UiCallback.h"

class Sprite;
class TexButton;

class BottomMenu : public Ostrel::Singleton<BottomMenu> {
public:
    enum Slot : u8 { Upper = 0, Middle = 1, Corner = 2, SlotCount = 3 };

    BottomMenu();
    virtual ~BottomMenu();
    BottomMenu(const BottomMenu&) = delete;
    BottomMenu& operator=(const BottomMenu&) = delete;

    // Mark the slot in use with its caption and callback; the button stays hidden until shown.
    void SetUpperButton(const char16_t* text, UiCallback callback) { SetButton(Upper, text, std::move(callback)); }
    void SetMiddleButton(const char16_t* text, UiCallback callback) { SetButton(Middle, text, std::move(callback)); }
    void SetCornerButton(const char16_t* text, UiCallback callback) { SetButton(Corner, text, std::move(callback)); }
    // Enable the slot's button, only when the slot is in use.
    void ShowUpperButton() { ShowButton(Upper); }
    void ShowMiddleButton() { ShowButton(Middle); }
    void ShowCornerButton() { ShowButton(Corner); }
    // Hides the middle button; the slot stays in use.
    void HideMiddleButton();

    // Hidden: not drawn, takes no input, every button hidden and no slot in use.
    void Hide();
    void Show() { shown_ = 1; }
    bool IsVisible() const { return shown_ != 0; }

    // True when the bar consumed this frame's input: the release of a press that began on it.
    bool HandleInput();
    void Update() {}
    void Draw();

    TexButton* Button(Slot slot) const { return buttons_[slot]; }
    bool InUse(Slot slot) const { return inUse_[slot] != 0; }
    Sprite* PressArea() const { return panel_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& Scene() const { return scene_; }

private:
    void SetButton(Slot slot, const char16_t* text, UiCallback callback);
    void ShowButton(Slot slot);
    void UpdateHover(f32 x, f32 y);
    void HideHighlights();
    // The first in-use button containing the point, or null.
    TexButton* ButtonAt(f32 x, f32 y) const;
    bool InPressArea(f32 x, f32 y) const;

    u8 shown_ = 0;
    f32 originX_ = 0.0f;
    f32 originY_ = 0.0f;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    Sprite* panel_ = nullptr;
    TexButton* buttons_[SlotCount] = {nullptr, nullptr, nullptr};
    u8 inUse_[SlotCount] = {0, 0, 0};
    u8 pressStarted_ = 0;
    HighlightPulse pulse_;
};
