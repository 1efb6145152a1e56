/*
 * Wraps the rectangle shape behind quad components: a style supplies its look, a placement its
 * geometry, and hit tests read the placed shape back.
 */
#include "gui/UIRectangle.h"

#include "gui/UIStyle.h"

namespace Ostrel::Gui {

UIRectangle::UIRectangle() : quad(new Graphics2D::Rectangle2D())
{
    quad->SetVisible(false);
}

void UIRectangle::ApplyAppearance(UIStyle& style, u32 state, bool ownTexCoords)
{
    quad->SetAppearance(style.AppearanceFor(state));
    if (!ownTexCoords) {
        // Goes through AppearanceState so that the rectangle comes from the same state as the
        // appearance. A focused state (2) without a material uses state 0 for both.
        const Graphics2D::TextureRect& rect = style.TexCoords(style.AppearanceState(state));
        quad->SetTextureRect(rect.u0, rect.v0, rect.u1, rect.v1);
    }
}

void UIRectangle::PlaceQuad(const UIPlacement& placement)
{
    quad->SetPosition(placement.position);
    quad->SetSize(placement.size.x, placement.size.y);
    quad->SetScale(placement.scale);
    quad->SetRotation(placement.rotation);
}

bool UIRectangle::QuadContains(f32 x, f32 y) const
{
    const Vector2 position = QuadPosition();
    // The sums are rounded to 32-bit floats before the comparison.
    const f32 right = position.x + quad->Width();
    const f32 bottom = position.y + quad->Height();
    return position.x <= x && x <= right && position.y <= y && y <= bottom;
}

void UIQuadComponent::SetTexCoords(f32 uMin, f32 vMin, f32 uMax, f32 vMax)
{
    quad->SetTextureRect(uMin, vMin, uMax, vMax);
    // Update passes this flag to ApplyAppearance, which then keeps the explicit rectangle.
    flags_ |= FlagOwnTexCoords;
}

} // namespace Ostrel::Gui
