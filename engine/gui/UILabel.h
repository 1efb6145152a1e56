#pragma once
// A line or block of text; it never takes the focus.
#include "gui/UIComponent.h"
#include "gui/UIText.h"

namespace Ostrel::Gui {

class UILabel : public UIComponent, public UIText {
public:
    // Left- and top-aligned.
    static constexpr u32 DefaultAlignment = AlignLeft | AlignTop;

    UILabel(f32 x, f32 y, f32 width, f32 height, f32 scaleX = 1.0f, f32 scaleY = 1.0f, f32 rotation = 0.0f);
    // Takes its text off the parent's scene.
    ~UILabel() override;

    // See UIText::ChangeText.
    void SetText(const char16_t* newText) { ChangeText(*this, newText); }

    // Restyles with the state-0 text style when due (font, second colour, colour unless the
    // alignment word keeps it, scale once), then places the text when the geometry changed.
    void Update(f32 frameTime) override;
    // Hides the text unless styled and shown.
    void Draw() override;
    void SetParent(UIComponent* parent) override;
    Vector2 GetPosition() const override;
    // The measured size of the laid-out text (laid out first when needed).
    Vector2 GetSize() override;
    Vector2 GetScale() const override;
    f32 GetRotation() const override;
    // Labels have no texture coordinates.
    void SetTexCoords(f32, f32, f32, f32) override {}

private:
    void ApplyTextStyle(const UITextStyle& style);
};

} // namespace Ostrel::Gui
