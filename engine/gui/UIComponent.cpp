/*
 * Holds the state that components share (flag word, own geometry, style and parent links) and the
 * steps that bring shapes up to date. Geometry setters only store values and raise a flag, so a
 * change reaches the shapes at the next update. Updates call TakeRebuild, TakeRestyle and
 * TakeGeometryChange in that order, because the first clears the styled flag that the second
 * tests.
 */
#include "gui/UIComponent.h"

namespace Ostrel::Gui {

void UICallbackTable::Set(u32 event, void* target, UICallbackFunction function)
{
    if (event < EventCount)
        callbacks_[event] = {target, function};
}

void UICallbackTable::Run(u32 event, UIComponent* component) const
{
    if (event < EventCount && callbacks_[event].function)
        callbacks_[event].function(callbacks_[event].target, component);
}

UIComponent::UIComponent(f32 x, f32 y, f32 width, f32 height, f32 scaleX, f32 scaleY, f32 rotation)
    : x_(x), y_(y), scaleX_(scaleX), scaleY_(scaleY), rotation_(rotation), width_(width), height_(height)
{
}

void UIComponent::SetFocused(u8 on, u8 propagate)
{
    if (on)
        flags_ |= FlagFocused;
    else
        flags_ &= ~(FlagFocused | FlagPressed);
    flags_ |= FlagAppearanceChanged;
    if (propagate && parent_)
        parent_->SetFocused(on, 1);
}

bool UIComponent::MoveFocus(u32 /*direction*/, u8 /*wrap*/)
{
    // Read before SetFocused sets the flag. A leaf without FlagFocusable therefore answers true
    // every time, which is why groups filter with CanFocus first.
    const bool wasFocused = HasFlags(FlagFocusable | FlagFocused);
    SetFocused(1, 0);
    return !wasFocused;
}

UIStyle* UIComponent::FindStyle() const
{
    for (const UIComponent* component = this; component; component = component->parent_) {
        if (component->style_)
            return component->style_;
    }
    return nullptr;
}

void UIComponent::SetPlace(f32 x, f32 y)
{
    x_ = x;
    y_ = y;
    flags_ |= FlagGeometryChanged;
}

void UIComponent::SetDimensions(f32 width, f32 height)
{
    width_ = width;
    height_ = height;
    flags_ |= FlagGeometryChanged;
}

void UIComponent::TakeRebuild()
{
    if (flags_ & FlagRebuild)
        flags_ &= ~(FlagRebuild | FlagStyled);
}

UIStyle* UIComponent::TakeRestyle(bool& restyleDue)
{
    restyleDue = (flags_ & FlagAppearanceChanged) || !(flags_ & FlagStyled);
    if (!restyleDue)
        return nullptr;
    flags_ &= ~FlagAppearanceChanged;
    UIStyle* style = FindStyle();
    // Without a style the flag is not set, so a component that was never styled looks again on
    // each update.
    if (style)
        flags_ |= FlagStyled;
    return style;
}

bool UIComponent::TakeGeometryChange()
{
    if (!(flags_ & FlagGeometryChanged))
        return false;
    flags_ &= ~FlagGeometryChanged;
    return true;
}

UIPlacement UIComponent::ComputePlacement()
{
    UIPlacement placement;
    if (!parent_) {
        placement.position = {x_, y_};
        placement.size = {width_, height_};
        placement.scale = {scaleX_, scaleY_};
        placement.rotation = rotation_;
        return placement;
    }
    // These come from the parent's shapes as last placed, so a parent must be placed before its
    // children.
    const Vector2 parentPosition = parent_->GetPosition();
    const Vector2 parentSize = parent_->GetSize();
    const Vector2 parentScale = parent_->GetScale();
    // With a parent at x 100, width 200 and scale 2, a child x of 0.25 lands at 100 + 0.25 x 200 x
    // 2 = 200.
    placement.position = parentPosition + Vector2{x_ * parentSize.x * parentScale.x, y_ * parentSize.y * parentScale.y};
    placement.size = {width_ * parentSize.x, height_ * parentSize.y};
    placement.scale = {scaleX_ * parentScale.x, scaleY_ * parentScale.y};
    placement.rotation = rotation_ + parent_->GetRotation();
    return placement;
}

} // namespace Ostrel::Gui
