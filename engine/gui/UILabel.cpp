/*
 * Draws a component that is nothing but text. Update applies the normal text style and then places
 * the text, in that order because styling can raise the geometry flag. Until a text has been set
 * there is no shape, and the geometry getters answer defaults.
 */
#include "gui/UILabel.h"

#include "gui/UIStyle.h"

namespace Ostrel::Gui {

UILabel::UILabel(f32 x, f32 y, f32 width, f32 height, f32 scaleX, f32 scaleY, f32 rotation)
    : UIComponent(x, y, width, height, scaleX, scaleY, rotation), UIText(DefaultAlignment)
{
}

UILabel::~UILabel()
{
    MoveText(parent_, nullptr);
}

void UILabel::Update(f32 /*frameTime*/)
{
    TakeRebuild();
    bool restyleDue = false;
    if (UIStyle* style = TakeRestyle(restyleDue)) {
        ApplyTextStyle(style->TextStyleFor(UIStyle::Normal));
        ShowText(IsVisible());
    }
    if (TakeGeometryChange())
        PlaceText(ComputePlacement());
}

void UILabel::ApplyTextStyle(const UITextStyle& style)
{
    // KeepScale doubles as the mark that the scale was taken, so later restyles leave textScale
    // alone. The geometry flag makes the same Update pass the new scale on to the text.
    if (!(alignment & KeepScale)) {
        textScale = {style.scaleX, style.scaleY};
        alignment |= KeepScale;
        flags_ |= FlagGeometryChanged;
    }
    if (!text)
        return;
    text->SetFont(style.font);
    text->SetSecondColour(style.secondColour);
    if (!(alignment & KeepColour))
        text->SetColour(style.colour);
}

void UILabel::Draw()
{
    if (!IsVisible())
        ShowText(false);
}

void UILabel::SetParent(UIComponent* parent)
{
    // Needs the old parent, so it runs before parent_ is overwritten.
    MoveText(parent_, parent);
    parent_ = parent;
    flags_ |= FlagGeometryChanged;
}

Vector2 UILabel::GetPosition() const
{
    return text ? text->GetPosition() : Vector2{};
}

Vector2 UILabel::GetSize()
{
    if (!text)
        return {};
    // The measured size is only current after a layout.
    if (text->IsLayoutDirty())
        text->UpdateLayout();
    return {text->TextWidth(), text->TextHeight()};
}

Vector2 UILabel::GetScale() const
{
    return text ? text->GetScale() : Vector2{1.0f, 1.0f};
}

f32 UILabel::GetRotation() const
{
    return text ? text->GetRotation() : 0.0f;
}

} // namespace Ostrel::Gui
