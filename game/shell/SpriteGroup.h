#pragma once
// Sprites that move, scale, show and tint together (panel frames, backgrounds, button faces). The
// group owns its sprites; it never puts them on a scene by itself (AddToScene, or the layer
// manager's AddSpriteGroup, does). Origin and extent are in world units; the extent is the box
// from the origin to the far edges of the sprites added so far.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Scene2D.h"

#include <vector>

class Sprite;

class SpriteGroup {
public:
    SpriteGroup(f32 x, f32 y);
    ~SpriteGroup();
    SpriteGroup(const SpriteGroup&) = delete;
    SpriteGroup& operator=(const SpriteGroup&) = delete;

    // Places the sprite's quad at (x, y), takes the sprite and grows the extent to cover it.
    void AddAt(Sprite* sprite, f32 x, f32 y);
    // Right of the last sprite, on the origin's row; the first sprite goes to the origin.
    void AddRight(Sprite* sprite);
    // Directly beneath the last sprite (y grows downward), at the origin's x; the first sprite
    // goes to the origin.
    void AddBelow(Sprite* sprite);
    // The sprite at index; null past the end.
    Sprite* SpriteAt(u8 index) const;
    std::size_t Count() const { return sprites_.size(); }

    // Adds every sprite's quad to the scene in group order.
    void AddToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene) const;
    void SetVisible(u8 visible);
    // The "background" colour of every sprite with its own material (R in the lowest byte).
    void SetColour(u32 colour);
    // Moves the whole group so that its origin lands on (x, y).
    void SetPosition(f32 x, f32 y);
    // Rescales the group about its origin so that its extent becomes width x height; each
    // sprite grows about its own top-left corner and its offset from the origin grows alike.
    void SetSize(f32 width, f32 height);
    // Deletes every sprite; origin, extent and scale stay.
    void Clear();

    f32 X() const { return x_; }
    f32 Y() const { return y_; }
    f32 Width() const { return width_; }
    f32 Height() const { return height_; }
    f32 ScaleX() const { return scaleX_; }
    f32 ScaleY() const { return scaleY_; }

private:
    // Sets every quad's scale and moves it to origin + (offset from the origin) divided by or
    // multiplied with the group's scale.
    enum class Offset { Divide, Multiply };
    void RescaleSprites(f32 quadScaleX, f32 quadScaleY, Offset offset);

    f32 x_;
    f32 y_;
    f32 width_ = 0.0f;
    f32 height_ = 0.0f;
    f32 scaleX_ = 1.0f;
    f32 scaleY_ = 1.0f;
    std::vector<Sprite*> sprites_;
};
