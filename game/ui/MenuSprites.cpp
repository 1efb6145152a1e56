#include "ui/MenuSprites.h"

namespace MenuSprites {

u8 AlphaOf(f32 pulse)
{
    const f32 a = pulse * 255.0f;
    if (!(a > 0.0f))
        return 0;
    return a >= 255.0f ? 255 : static_cast<u8>(a);
}

// The sprites themselves come with the sprite classes; until then nothing is drawn.
void SetColour(Sprite*, u8, u8, u8, u8) {}
void SetVisible(Sprite*, bool) {}
void Move(Sprite*, f32, f32) {}
void SetUpFocusFrame(Sprite*) {}
void Delete(Sprite*& sprite) { sprite = nullptr; }
Rect QuadRect(const Sprite*) { return {}; }

bool Contains(const Sprite* sprite, f32 x, f32 y)
{
    if (!sprite)
        return false;
    const Rect r = QuadRect(sprite);
    const f32 right = r.x + r.w;
    const f32 bottom = r.y + r.h;
    return r.x <= x && x <= right && r.y <= y && y <= bottom;
}

} // namespace MenuSprites
