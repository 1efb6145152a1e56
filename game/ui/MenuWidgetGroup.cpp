/*
 * Turns Escape, the wheel and the pointer into calls on a list of controls, one of which is
 * current through the index focus_. HandleKeys and HandleMouse read the input manager and pass
 * plain values to the methods that do the work. Pointer lookups take the first control containing
 * the point, so the one added earlier wins where two overlap. A press only informs the control;
 * the activation follows on release, or while dragging for a slider.
 */
#include "ui/MenuWidgetGroup.h"

#include "shell/GInputManager.h"
#include "ui/UiFeedback.h"

void MenuWidgetGroup::Add(IMenuWidget* control)
{
    // focus_ is a u8: with 255 controls the last index is 254, and the 255 that FocusNext stores
    // for a moment still fits. Further controls are dropped.
    if (controls_.size() >= 255)
        return;
    if (controls_.empty())
        control->SetFocused(1);
    controls_.push_back(control);
}

bool MenuWidgetGroup::HandleKeyInput(bool escape, u32 wheelCode)
{
    if (escape) {
        UiFeedback::PlayEffect(SoundButton2);
        if (back_)
            back_();
        return true;
    }
    if (wheelCode == NoWheel)
        return false;
    UiFeedback::PlayEffect(SoundButton1);
    if (controls_.empty())
        return true;
    IMenuWidget* current = controls_[focus_];
    current->OnKey(wheelCode);
    // At most one focus move per code. Requests the control raised come before its neighbours, and
    // if there is none of these the focus stays, as when a slider has used the code for its value.
    if (current->TakeNextRequest())
        FocusNext();
    else if (current->TakePreviousRequest())
        FocusPrevious();
    else if (IMenuWidget* before = current->PreviousNeighbour())
        FocusBefore(before);
    else if (IMenuWidget* after = current->NextNeighbour())
        FocusAfter(after);
    return true;
}

void MenuWidgetGroup::UpdateHover(f32 x, f32 y)
{
    // Advanced before the early returns, so the pulse runs on while the pointer is over nothing.
    pulse_.Advance();
    if (controls_.empty())
        return;
    i32 hit = -1;
    for (u32 i = 0; i < controls_.size(); ++i) {
        IMenuWidget* control = controls_[i];
        // A list hears of the pointer even when it lies outside the list, unless an earlier
        // control was already hit.
        if (control->Kind() == MenuWidgetList)
            control->OnHover(x, y);
        if (control->Contains(x, y)) {
            hit = static_cast<i32>(i);
            break;
        }
    }
    if (hit < 0) {
        // Only the visible focus goes; focus_ keeps its index, so the wheel continues from this
        // control.
        controls_[focus_]->SetFocused(0);
        return;
    }
    IMenuWidget* hovered = controls_[static_cast<u32>(hit)];
    // The second test catches the pointer coming back to the control it had left. Focus change and
    // sound thus happen on entering, not on every frame.
    if (static_cast<i32>(focus_) != hit || !hovered->IsFocused()) {
        MoveFocusTo(static_cast<u32>(hit));
        UiFeedback::PlayEffect(SoundButton1);
    }
    hovered->SetPulse(pulse_.value);
}

i32 MenuWidgetGroup::FindAt(f32 x, f32 y) const
{
    for (u32 i = 0; i < controls_.size(); ++i)
        if (controls_[i]->Contains(x, y))
            return static_cast<i32>(i);
    return -1;
}

void MenuWidgetGroup::MoveFocusTo(u32 i)
{
    // Unfocusing comes first so that a control which is already current ends up focused.
    controls_[focus_]->SetFocused(0);
    focus_ = static_cast<u8>(i);
    controls_[focus_]->SetFocused(1);
}

bool MenuWidgetGroup::PressAt(f32 x, f32 y)
{
    const i32 hit = FindAt(x, y);
    if (hit < 0)
        return false;
    IMenuWidget* control = controls_[static_cast<u32>(hit)];
    control->OnPress(x, y, 0);
    if (!control->IsFocused())
        MoveFocusTo(static_cast<u32>(hit));
    UiFeedback::PlayEffect(SoundButton2);
    return true;
}

bool MenuWidgetGroup::DragAt(f32 x, f32 y)
{
    const i32 hit = FindAt(x, y);
    if (hit < 0)
        return false;
    IMenuWidget* control = controls_[static_cast<u32>(hit)];
    control->OnPress(x, y, 1);
    if (control->IsFocused()) {
        // OnPress of a slider sets the value without the callback, so Activate is called here on
        // each held frame to make the change take effect during the drag.
        if (control->Kind() == MenuWidgetSlider && control->WasClicked())
            control->Activate();
        return true;
    }
    MoveFocusTo(static_cast<u32>(hit));
    UiFeedback::PlayEffect(SoundButton1);
    return true;
}

bool MenuWidgetGroup::ReleaseAt(f32 x, f32 y)
{
    const i32 hit = FindAt(x, y);
    if (hit >= 0) {
        IMenuWidget* control = controls_[static_cast<u32>(hit)];
        if (control->WasClicked())
            control->Activate();
    }
    // A press belongs to one click: released over nothing or after the activation, it is over.
    for (IMenuWidget* control : controls_)
        control->CancelPress();
    return hit >= 0;
}

void MenuWidgetGroup::FocusNext()
{
    if (controls_.empty())
        return;
    controls_[focus_]->SetFocused(0);
    focus_ = static_cast<u8>(focus_ + 1);
    if (focus_ >= controls_.size())
        focus_ = 0;
    controls_[focus_]->SetFocused(1);
}

void MenuWidgetGroup::FocusPrevious()
{
    if (controls_.empty())
        return;
    controls_[focus_]->SetFocused(0);
    // Wraps at the start: with three controls, 0 goes to 2 and 2 goes to 1.
    focus_ = focus_ == 0 ? static_cast<u8>(controls_.size() - 1) : static_cast<u8>(focus_ - 1);
    controls_[focus_]->SetFocused(1);
}

i32 MenuWidgetGroup::IndexOf(const IMenuWidget* control) const
{
    for (u32 i = 0; i < controls_.size(); ++i)
        if (controls_[i] == control)
            return static_cast<i32>(i);
    return -1;
}

void MenuWidgetGroup::FocusNear(IMenuWidget* control, void (MenuWidgetGroup::*step)())
{
    if (controls_.empty())
        return;
    controls_[focus_]->SetFocused(0);
    const i32 i = IndexOf(control);
    if (i < 0)
        return;
    // The step starts from the given control, not from the old focus: for index 4, FocusBefore
    // ends at 3 and FocusAfter at 5, or at 0 if there are only five controls.
    focus_ = static_cast<u8>(i);
    (this->*step)();
}

void MenuWidgetGroup::FocusAfter(IMenuWidget* control) { FocusNear(control, &MenuWidgetGroup::FocusNext); }

void MenuWidgetGroup::FocusBefore(IMenuWidget* control) { FocusNear(control, &MenuWidgetGroup::FocusPrevious); }

bool MenuWidgetGroup::HandleKeys()
{
    return HandleKeyInput(GInputManager::Instance()->KeyPressed(InputCode::Escape), WheelCode());
}

bool MenuWidgetGroup::HandleMouse()
{
    const GInputManager* input = GInputManager::Instance();
    UpdateHover(input->pointerPosition.x, input->pointerPosition.y);
    // Hover follows the pointer position, while press, hold and release use the separate press
    // position.
    const Ostrel::Vector2 p = input->pressPosition;
    if (input->PrimaryPressed())
        return PressAt(p.x, p.y);
    if (input->PrimaryHeld())
        return DragAt(p.x, p.y);
    if (input->PrimaryReleased())
        return ReleaseAt(p.x, p.y);
    return false;
}

u32 MenuWidgetGroup::WheelCode()
{
    const GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(InputCode::WheelUp))
        return InputCode::WheelUp;
    if (input->KeyPressed(InputCode::WheelDown))
        return InputCode::WheelDown;
    return NoWheel;
}
