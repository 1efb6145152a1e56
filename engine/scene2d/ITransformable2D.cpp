/*
 * Stores placement values as given, with no range checks, and supplies the empty base drawing of
 * IRenderable2D. Classes that derive data from the placement override the setters and call these
 * first.
 */
#include "scene2d/ITransformable2D.h"

#include "scene2d/IRenderable2D.h"

namespace Ostrel::Graphics2D {

void IRenderable2D::Render(u8 /*useOwnAppearance*/, u8 /*useOwnMaterial*/) {}

Vector2 ITransformable2D::SetPosition(const Vector2& position)
{
    position_ = position;
    return position;
}

void ITransformable2D::SetPosition(f32 x, f32 y)
{
    position_ = {x, y};
}

// Returns the step, not the new position.
Vector2 ITransformable2D::Move(const Vector2& delta)
{
    position_ += delta;
    return delta;
}

void ITransformable2D::Move(f32 dx, f32 dy)
{
    position_ += Vector2{dx, dy};
}

void ITransformable2D::SetScale(const Vector2& scale)
{
    scale_ = scale;
}

void ITransformable2D::SetScale(f32 sx, f32 sy)
{
    scale_ = {sx, sy};
}

void ITransformable2D::Scale(const Vector2& factor)
{
    scale_.x *= factor.x;
    scale_.y *= factor.y;
}

void ITransformable2D::Scale(f32 fx, f32 fy)
{
    // Goes through the virtual overload, so overriding that one covers both forms.
    Scale(Vector2{fx, fy});
}

void ITransformable2D::SetRotation(f32 degrees)
{
    rotation_ = degrees;
}

// Angles are not wrapped: 350 plus 20 is stored as 370.
void ITransformable2D::Rotate(f32 delta)
{
    rotation_ += delta;
}

} // namespace Ostrel::Graphics2D
