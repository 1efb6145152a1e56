#pragma once
// The quad part of buttons and groups: a rectangle shape, created hidden, that takes the style's
// appearance and the component's placement; and the base of the components drawn as a quad, which
// answer their geometry from it and keep a callback per event.
#include "core/RefPtr.h"
#include "gui/UIComponent.h"
#include "scene2d/Rectangle2D.h"

namespace Ostrel::Gui {

class UIStyle;

class UIRectangle {
public:
    UIRectangle();

    RefPtr<Graphics2D::Rectangle2D> quad;

protected:
    // The style's appearance for the state; also its texture rectangle unless ownTexCoords.
    void ApplyAppearance(UIStyle& style, u32 state, bool ownTexCoords);
    void PlaceQuad(const UIPlacement& placement);
    Vector2 QuadPosition() const { return quad->GetPosition(); }
    Vector2 QuadSize() const { return {quad->Width(), quad->Height()}; }
    // True when (x, y) lies on the quad as placed (edges count).
    bool QuadContains(f32 x, f32 y) const;
};

class UIQuadComponent : public UIComponent, public UIRectangle {
public:
    using UIComponent::UIComponent;

    Vector2 GetPosition() const override { return QuadPosition(); }
    Vector2 GetSize() override { return QuadSize(); }
    Vector2 GetScale() const override { return quad->GetScale(); }
    f32 GetRotation() const override { return quad->GetRotation(); }
    // Sets the quad's texture rectangle, which styles then leave alone.
    void SetTexCoords(f32 uMin, f32 vMin, f32 uMax, f32 vMax) override;
    void SetCallback(u32 event, void* target, UICallbackFunction function) override
    {
        callbacks_.Set(event, target, function);
    }

protected:
    UICallbackTable callbacks_;
};

} // namespace Ostrel::Gui
