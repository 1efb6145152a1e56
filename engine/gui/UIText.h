#pragma once
// The text part of labels and buttons: an alignment word, the text shape (created with the first
// non-empty text) and a text scale.
#include "core/RefPtr.h"
#include "core/Vector2.h"
#include "gui/UIComponent.h"
#include "scene2d/String2D.h"

namespace Ostrel::Gui {

struct UITextStyle;

class UIText {
public:
    // Alignment word bits. Horizontal: wrap words, or left and right (both: centred); vertical:
    // top and bottom (both: centred). The high bits keep style values from being applied.
    enum Alignment : u32 {
        AlignWrap = 0x1,
        AlignLeft = 0x2,
        AlignRight = 0x4,
        AlignTop = 0x8,
        AlignBottom = 0x10,
        KeepFont = 0x20,
        KeepScale = 0x40,
        KeepColour = 0x80,
    };

    explicit UIText(u32 alignmentWord) : alignment(alignmentWord) {}

    // The text layout flags (TextLayoutFlag) of an alignment word.
    static u32 LayoutFlags(u32 alignmentWord);

    u32 alignment;
    RefPtr<Graphics2D::String2D> text;
    Vector2 textScale{1.0f, 1.0f};

protected:
    // With a text: needs a style (own or inherited) whose state-0 text style has a font; creates
    // the shape when there is none, hands it to the parent, gives it that text style's font,
    // colour (unless KeepColour) and second colour, sets the text and marks the owner's geometry
    // changed. A null text takes the shape off the parent and empties it.
    void ChangeText(UIComponent& owner, const char16_t* newText);
    // Puts the text at the placement with the owner's size as its layout box.
    void PlaceText(const UIPlacement& placement);
    void ShowText(bool visible);
    // Moves the text from the old parent's scene to the new one's.
    void MoveText(UIComponent* oldParent, UIComponent* newParent);
};

} // namespace Ostrel::Gui
