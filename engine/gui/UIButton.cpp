/*
 * Combines a quad and a text into a button whose look follows its flags. Fire and SetParent mark
 * what has changed, and Update consumes the marks in a fixed order: rebuild, restyle, geometry.
 * The quad and the text are attached to the parent as shapes, so a change of parent and the
 * destructor must deal with both.
 */
#include "gui/UIButton.h"

#include "gui/UIStyle.h"

namespace Ostrel::Gui {

UIButton::UIButton(f32 x, f32 y, f32 width, f32 height, f32 scaleX, f32 scaleY, f32 rotation)
    : UIQuadComponent(x, y, width, height, scaleX, scaleY, rotation), UIText(DefaultAlignment)
{
    flags_ |= FlagFocusable;
}

// Detaches both shapes while they still exist, so that the parent is not left with pointers to
// them.
UIButton::~UIButton()
{
    if (parent_)
        parent_->DetachShape(quad.Get());
    MoveText(parent_, nullptr);
}

// Pressed wins over focused, and focused over normal. The checked look is the value right after
// each of these, so the UIStyle states must keep that spacing.
u32 UIButton::State() const
{
    const u32 base = HasFlags(FlagToggle | FlagChecked) ? 1 : 0;
    if (flags_ & FlagPressed)
        return UIStyle::Pressed + base;
    if (flags_ & FlagFocused)
        return UIStyle::Focused + base;
    return UIStyle::Normal + base;
}

void UIButton::Update(f32 /*frameTime*/)
{
    TakeRebuild();
    bool restyleDue = false;
    if (UIStyle* style = TakeRestyle(restyleDue)) {
        // A new style can change the text's scale and font, so the placement is worked out again
        // further down in this same update.
        flags_ |= FlagGeometryChanged;
        const u32 state = State();
        ApplyAppearance(*style, state, (flags_ & FlagOwnTexCoords) != 0);
        ApplyTextStyle(style->TextStyleFor(state));
        ShowShapes(IsVisible());
    }
    if (TakeGeometryChange()) {
        const UIPlacement placement = ComputePlacement();
        PlaceQuad(placement);
        PlaceText(placement);
    }
}

// The button's word keeps KeepScale clear, so the scale is taken at every restyle.
void UIButton::ApplyTextStyle(const UITextStyle& style)
{
    if (!(alignment & KeepScale))
        textScale = {style.scaleX, style.scaleY};
    // textScale is set before this test, so a button without a text already carries its style's
    // scale.
    if (!text)
        return;
    if (!(alignment & KeepFont))
        text->SetFont(style.font);
    text->SetColour(style.colour);
    text->SetSecondColour(style.secondColour);
}

void UIButton::ShowShapes(bool visible)
{
    quad->SetVisible(visible);
    ShowText(visible);
}

// Draw only hides. The shapes are shown again by a restyle in Update, so making a button visible
// also needs an appearance change.
void UIButton::Draw()
{
    if (!IsVisible())
        ShowShapes(false);
}

void UIButton::SetParent(UIComponent* parent)
{
    if (parent_)
        parent_->DetachShape(quad.Get());
    if (parent)
        parent->AttachShape(quad.Get());
    // MoveText needs the old parent as well, so parent_ is replaced only afterwards.
    MoveText(parent_, parent);
    parent_ = parent;
    flags_ |= FlagGeometryChanged;
}

UIComponent* UIButton::HitTest(f32 x, f32 y, u8 /*deep*/)
{
    return QuadContains(x, y) ? this : nullptr;
}

void UIButton::Fire(u32 event)
{
    // Without a style the event is dropped whole: no flag changes and no callback runs.
    if (!FindStyle())
        return;
    switch (event) {
    case EventActivated:
        flags_ &= ~FlagPressed;
        if (flags_ & FlagToggle) {
            // The flag is flipped before the callbacks, so activating an unchecked toggle runs
            // EventToggled with FlagChecked already set, and EventActivated follows at the end.
            flags_ ^= FlagChecked;
            callbacks_.Run(EventToggled, this);
        }
        break;
    case EventPressed: flags_ |= FlagPressed; break;
    case EventPressCancelled: flags_ &= ~FlagPressed; break;
    case EventFocusLost: flags_ &= ~FlagFocused; break;
    default: break;
    }
    // Marked for every event, including those without a case above, and before the callback, so
    // that a callback already finds the flags up to date.
    flags_ |= FlagAppearanceChanged;
    callbacks_.Run(event, this);
}

} // namespace Ostrel::Gui
