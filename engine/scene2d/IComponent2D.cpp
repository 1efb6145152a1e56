/*
 * Keeps a component's world bounding volume in step with its placement, and draws or records what
 * the component shows. Each position or rotation writer first lets ITransformable2D store the new
 * value, then works the world volume out from the unchanged local one, so rounding errors do not
 * build up in the volume itself. Outlines come from the local volume and pass through one shared
 * vertex array that is refilled for each box.
 */
#include <epoxy/gl.h>

#include "scene2d/IComponent2D.h"

#include "scene2d/DrawStateRecord.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Graphics2D {
namespace {

// The outline of the box being drawn: five corners, z 0, the last closing the strip.
f32 outlineVertices[15];

void FillOutline(const TAABB2D& box)
{
    const Vector2 corners[5] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}, box.min};
    for (int i = 0; i < 5; ++i) {
        outlineVertices[3 * i] = corners[i].x;
        outlineVertices[3 * i + 1] = corners[i].y;
        outlineVertices[3 * i + 2] = 0.0f;
    }
}

} // namespace

IComponent2D::~IComponent2D() = default;

void IComponent2D::DrawBounds()
{
    // The kind check is what makes the cast below valid; a circle or a missing volume draws
    // nothing.
    if (!localVolume_ || localVolume_->GetKind() != TBVolume2D::Box)
        return;
    FillOutline(static_cast<const TAABB2D&>(*localVolume_));
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    // OpenGL reads the array at glDrawArrays, not here, so outlineVertices must keep its contents
    // until that call.
    glVertexPointer(3, GL_FLOAT, 0, outlineVertices);
    glDrawArrays(GL_LINE_STRIP, 0, 5);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Both flags are ignored and DrawsBounds is not asked: a visible plain component shows its outline
// either way.
void IComponent2D::Render(u8 /*useOwnAppearance*/, u8 /*useOwnMaterial*/)
{
    if (IsVisible())
        DrawBounds();
}

bool IComponent2D::RecordDrawState(DrawStateRecord& record) const
{
    // The placement is added although the answer is false, so a caller must go by the result and
    // not by what the record holds.
    RecordPlacement(record);
    return false;
}

void IComponent2D::RecordPlacement(DrawStateRecord& record) const
{
    record.Add(static_cast<const void*>(this));
    record.Add(static_cast<u32>(IsVisible()));
    record.Add(static_cast<u32>(DrawsBounds()));
    for (f32 value : {GetPosition().x, GetPosition().y, GetScale().x, GetScale().y, GetRotation()})
        record.Add(value);
}

Vector2 IComponent2D::SetPosition(const Vector2& position)
{
    // The base must store first, because the update reads GetPosition; in the other order the
    // world volume would lag one move behind.
    const Vector2 result = ITransformable2D::SetPosition(position);
    UpdateWorldVolumeAfterMove();
    return result;
}

void IComponent2D::SetPosition(f32 x, f32 y)
{
    ITransformable2D::SetPosition(x, y);
    UpdateWorldVolumeAfterMove();
}

Vector2 IComponent2D::Move(const Vector2& delta)
{
    const Vector2 result = ITransformable2D::Move(delta);
    UpdateWorldVolumeAfterMove();
    return result;
}

void IComponent2D::Move(f32 dx, f32 dy)
{
    ITransformable2D::Move(dx, dy);
    UpdateWorldVolumeAfterMove();
}

void IComponent2D::SetRotation(f32 degrees)
{
    ITransformable2D::SetRotation(degrees);
    UpdateWorldVolumeAfterRotation();
}

void IComponent2D::Rotate(f32 delta)
{
    ITransformable2D::Rotate(delta);
    UpdateWorldVolumeAfterRotation();
}

// The world volume is taken as given; it is not worked out from the local one until the next move
// or rotation.
void IComponent2D::SetBoundingVolumes(std::unique_ptr<TBVolume2D> local, std::unique_ptr<TBVolume2D> world)
{
    localVolume_.reset();
    worldVolume_.reset();
    localVolume_ = std::move(local);
    worldVolume_ = std::move(world);
}

// A box follows as the local box moved by the position; a circle moves its centre and keeps its
// radius.
void IComponent2D::UpdateWorldVolumeAfterMove()
{
    // The casts below assume one kind for both, so a mismatched or incomplete pair leaves the
    // world volume as it was.
    if (!worldVolume_ || !localVolume_ || worldVolume_->GetKind() != localVolume_->GetKind())
        return;
    const Vector2& position = GetPosition();
    if (worldVolume_->GetKind() == TBVolume2D::Box) {
        const auto& local = static_cast<const TAABB2D&>(*localVolume_);
        auto& world = static_cast<TAABB2D&>(*worldVolume_);
        world.min = local.min + position;
        world.max = local.max + position;
    } else if (worldVolume_->GetKind() == TBVolume2D::Circle) {
        static_cast<TCircle2D&>(*worldVolume_).centre = static_cast<const TCircle2D&>(*localVolume_).centre + position;
    }
}

// A box becomes the axis-aligned box around the local box's corners turned as the component
// draws them (about its own origin), moved by the position. Circles stay.
void IComponent2D::UpdateWorldVolumeAfterRotation()
{
    if (!worldVolume_ || !localVolume_ || worldVolume_->GetKind() != TBVolume2D::Box ||
        localVolume_->GetKind() != TBVolume2D::Box)
        return;
    const auto& local = static_cast<const TAABB2D&>(*localVolume_);
    auto& world = static_cast<TAABB2D&>(*worldVolume_);
    const f32 radians = GetRotation() * 0.01745329238474369f;
    const f32 c = std::cos(radians);
    const f32 s = std::sin(radians);
    // With local (0, 0) - (2, 1) at 90 degrees the corners turn to about (0, 0), (0, 2), (-1, 2)
    // and (-1, 0), which gives (-1, 0) - (0, 2); position (10, 5) then makes it (9, 5) - (10, 7).
    const Vector2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 turned{c * corners[i].x - s * corners[i].y, s * corners[i].x + c * corners[i].y};
        // The first corner seeds both ends, so nothing of the former world box is left in the
        // result.
        world.min = i == 0 ? turned : Vector2{std::min(world.min.x, turned.x), std::min(world.min.y, turned.y)};
        world.max = i == 0 ? turned : Vector2{std::max(world.max.x, turned.x), std::max(world.max.y, turned.y)};
    }
    // Added after turning: a position added earlier would swing the box around the world origin.
    world.min += GetPosition();
    world.max += GetPosition();
}

} // namespace Ostrel::Graphics2D
