#pragma once
// A 2D component: an identified, drawable and placeable engine object kept in 2D scenes. It may
// carry a local bounding volume (in its own coordinates) and a world one that follows its
// position and rotation.
#include "scene2d/BoundingVolume2D.h"
#include "scene2d/ICompoundObject.h"
#include "scene2d/IRenderable2D.h"
#include "scene2d/ITransformable2D.h"

#include <memory>

namespace Ostrel::Graphics2D {

class DrawStateRecord;

class IComponent2D : public ICompoundObject, public IRenderable2D, public ITransformable2D {
    OSTREL_OBJECT_TYPE(IComponent2D, ICompoundObject)

    IComponent2D() = default;
    ~IComponent2D() override;

    // Draws the outline of the local box, when the component has one (white line strip with the
    // current model-view matrix, texturing off).
    virtual void DrawBounds();
    // Draws nothing but the bounds outline, when visible.
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;
    // Writes down all that decides how the component is drawn (DrawStateRecord.h). False when
    // its kind cannot tell, so that no drawing it took part in is kept; the base cannot.
    virtual bool RecordDrawState(DrawStateRecord& record) const;

    // The position and rotation writers recompute the world volume when there is one; the
    // scale never touches the volumes.
    Vector2 SetPosition(const Vector2& position) override;
    void SetPosition(f32 x, f32 y) override;
    Vector2 Move(const Vector2& delta) override;
    void Move(f32 dx, f32 dy) override;
    void SetRotation(f32 degrees) override;
    void Rotate(f32 delta) override;

    // Replaces both volumes (the old ones are deleted first); either may be null.
    void SetBoundingVolumes(std::unique_ptr<TBVolume2D> local, std::unique_ptr<TBVolume2D> world);
    const TBVolume2D* LocalVolume() const { return localVolume_.get(); }
    const TBVolume2D* WorldVolume() const { return worldVolume_.get(); }

    // When set, shapes outline their local box after drawing themselves.
    bool DrawsBounds() const { return drawBounds_ != 0; }
    void SetDrawBounds(bool on) { drawBounds_ = on ? 1 : 0; }
    // Set when a scene file gave the component a bounding volume.
    bool HasBounds() const { return hasBounds_ != 0; }
    void SetHasBounds(bool on) { hasBounds_ = on ? 1 : 0; }

protected:
    // The component itself, whether it is shown, and where, how large and how turned.
    void RecordPlacement(DrawStateRecord& record) const;

private:
    void UpdateWorldVolumeAfterMove();
    void UpdateWorldVolumeAfterRotation();

    std::unique_ptr<TBVolume2D> localVolume_;
    std::unique_ptr<TBVolume2D> worldVolume_;
    u8 drawBounds_ = 0;
    u8 hasBounds_ = 0;
};

} // namespace Ostrel::Graphics2D
