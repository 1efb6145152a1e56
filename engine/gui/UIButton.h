#pragma once
// A focusable quad with a caption. Activation (event 0) runs its callback; a toggle button also
// flips its checked bit and runs the event-5 callback first.
#include "gui/UIComponent.h"
#include "gui/UIRectangle.h"
#include "gui/UIText.h"

namespace Ostrel::Gui {

class UIButton : public UIQuadComponent, public UIText {
public:
    // Centred both ways.
    static constexpr u32 DefaultAlignment = AlignLeft | AlignRight | AlignTop | AlignBottom;

    UIButton(f32 x, f32 y, f32 width, f32 height, f32 scaleX = 1.0f, f32 scaleY = 1.0f, f32 rotation = 0.0f);
    // Takes its quad and caption off the parent's scene.
    ~UIButton() override;

    // See UIText::ChangeText.
    void SetText(const char16_t* newText) { ChangeText(*this, newText); }
    // The style state: pressed 4, else focused 2, else 0; a checked toggle 5, 3 or 1.
    u32 State() const;

    // Restyles when due (quad appearance and text style of the state, visibility), then places
    // quad and caption when the geometry changed.
    void Update(f32 frameTime) override;
    // Hides quad and caption unless styled and shown.
    void Draw() override;
    // Moves quad and caption from the old parent's scene to the new one's.
    void SetParent(UIComponent* parent) override;
    // Itself when (x, y) lies on its quad, else null.
    UIComponent* HitTest(f32 x, f32 y, u8 deep) override;
    // Needs a style. 0 releases (and flips a toggle, running event 5), 3 presses, 4 cancels the
    // press, 2 drops the focus; then the event's own callback runs.
    void Fire(u32 event) override;

private:
    void ApplyTextStyle(const UITextStyle& style);
    void ShowShapes(bool visible);

};

} // namespace Ostrel::Gui
