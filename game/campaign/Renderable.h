#pragma once
// An object drawn on the campaign map (a city, an army, a border piece): the hex it stands on
// attaches it to the map layer it asks for and places it.
#include "core/Types.h"

class Renderable {
public:
    virtual ~Renderable() = default;
    virtual void AttachToLayer(u8 layer) = 0;
    virtual void DetachFromLayer(u8 layer) = 0;
    virtual void SetPosition(f32 x, f32 y) = 0;
    // 2 for border pieces, 3 for cities and armies.
    virtual u8 MapLayer() = 0;
};

// The map half of an object that is also a list row: both have a detach-from-layer with one
// signature. This base keeps the map's (the object's pictures leave the map layer) apart from
// the row's (see SceneListRow).
class MapPicture : public Renderable {
public:
    void DetachFromLayer(u8 layer) final { DetachMapIcon(layer); }

protected:
    virtual void DetachMapIcon(u8 layer) = 0;
};
