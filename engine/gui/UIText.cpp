/*
 * Manages the optional text shape of labels and buttons. The shape is created by the first
 * ChangeText that finds a font, and is attached to the owner's parent, not to the owner. Styling
 * and text are set at once, but position, box and alignment wait for PlaceText at the owner's next
 * update.
 */
#include "gui/UIText.h"

#include "gui/UIStyle.h"
#include "scene2d/TextLayout.h"

namespace Ostrel::Gui {

u32 UIText::LayoutFlags(u32 word)
{
    using namespace Graphics2D;
    u32 flags = 0;
    // Wrapping takes precedence over horizontal alignment, while the vertical bits are still read.
    // Left, right and top together give CentreHorizontally with AlignTopFlag.
    if (word & AlignWrap)
        flags |= WrapWords;
    else if ((word & (AlignLeft | AlignRight)) == (AlignLeft | AlignRight))
        flags |= CentreHorizontally;
    else if (word & AlignLeft)
        flags |= AlignLeftFlag;
    else if (word & AlignRight)
        flags |= Graphics2D::AlignRight;
    if ((word & (AlignTop | AlignBottom)) == (AlignTop | AlignBottom))
        flags |= CentreVertically;
    else if (word & AlignTop)
        flags |= AlignTopFlag;
    else if (word & AlignBottom)
        flags |= Graphics2D::AlignBottom;
    return flags;
}

void UIText::ChangeText(UIComponent& owner, const char16_t* newText)
{
    if (!newText) {
        if (text) {
            // The shape leaves the scene but is kept for the next text.
            if (owner.Parent())
                owner.Parent()->DetachShape(text.Get());
            text->SetText(nullptr);
        }
        return;
    }
    UIStyle* style = owner.FindStyle();
    UITextStyle* textStyle = style ? style->TextStyleAt(UIStyle::Normal) : nullptr;
    // Without a font in the normal style the call changes nothing and any earlier text stays, so
    // the style must be reachable from the owner beforehand.
    if (!textStyle || !textStyle->font)
        return;
    if (!text)
        text = new Graphics2D::String2D();
    // Also after a null text took it off the parent.
    if (owner.Parent())
        owner.Parent()->AttachShape(text.Get());
    text->SetFont(textStyle->font);
    if (!(alignment & KeepColour))
        text->SetColour(textStyle->colour);
    text->SetSecondColour(textStyle->secondColour);
    text->SetText(newText);
    text->SetVisible(owner.IsVisible());
    owner.SetFlags(FlagGeometryChanged);
}

void UIText::PlaceText(const UIPlacement& placement)
{
    if (!text)
        return;
    text->SetPosition(placement.position);
    text->SetBox(placement.size.x, placement.size.y);
    text->SetLayoutFlags(LayoutFlags(alignment));
    // The style's text scale multiplies the component's: 2 and 1.5 give 3.
    text->SetScale(placement.scale.x * textScale.x, placement.scale.y * textScale.y);
    text->SetRotation(placement.rotation);
}

void UIText::ShowText(bool visible)
{
    if (text)
        text->SetVisible(visible);
}

void UIText::MoveText(UIComponent* oldParent, UIComponent* newParent)
{
    if (!text)
        return;
    if (oldParent)
        oldParent->DetachShape(text.Get());
    // An empty text stays off the new parent until ChangeText attaches it.
    if (newParent && text->Length() > 0)
        newParent->AttachShape(text.Get());
}

} // namespace Ostrel::Gui
