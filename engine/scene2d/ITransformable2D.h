#pragma once
// Position, scale and rotation (degrees) of a 2D object, with plain setters and getters.
#include "core/Vector2.h"

namespace Ostrel::Graphics2D {

class ITransformable2D {
public:
    virtual ~ITransformable2D() = default;

    virtual Vector2 SetPosition(const Vector2& position);
    virtual void SetPosition(f32 x, f32 y);
    virtual const Vector2& GetPosition() const { return position_; }
    virtual Vector2 Move(const Vector2& delta);
    virtual void Move(f32 dx, f32 dy);
    virtual void SetScale(const Vector2& scale);
    virtual void SetScale(f32 sx, f32 sy);
    virtual const Vector2& GetScale() const { return scale_; }
    // Multiplies the scale component-wise.
    virtual void Scale(const Vector2& factor);
    virtual void Scale(f32 fx, f32 fy);
    virtual void SetRotation(f32 degrees);
    virtual f32 GetRotation() const { return rotation_; }
    virtual void Rotate(f32 delta);

private:
    Vector2 position_{0.0f, 0.0f};
    Vector2 scale_{1.0f, 1.0f};
    f32 rotation_ = 0.0f;
};

} // namespace Ostrel::Graphics2D
