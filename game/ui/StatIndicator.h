#pragma once
// The small two-sprite widget of the info panels: a background tile with an icon centred on it in
// the part right of a 5-design-pixel band; an icon too large for that part is shrunk, never
// enlarged. Lives on one GUI layer; its owner moves, shows, hides and hit-tests it.
#include "core/Types.h"

class Sprite;

class StatIndicator {
public:
    StatIndicator(f32 x, f32 y);
    // Deletes both sprites without touching the layer: call Release first while they are shown.
    virtual ~StatIndicator();
    StatIndicator(const StatIndicator&) = delete;
    StatIndicator& operator=(const StatIndicator&) = delete;

    // Takes both sprites; the background goes to the stored position, the icon is fitted on it,
    // and both are added to the layer (the icon over the tile).
    void Attach(u8 layer, Sprite* background, Sprite* icon);
    // Deletes the old icon; the new one keeps the old one's visible flag. Needs Attach first.
    void ReplaceIcon(Sprite* icon);
    // The icon is centred right of a 5-design-pixel band here, 3 design pixels further right than
    // after fitting (which uses a 2-pixel offset).
    void SetPosition(f32 x, f32 y);
    void SetVisible(u8 on);
    // Inside the background's quad, edges included; the visible flags do not matter.
    bool Contains(f32 x, f32 y) const;
    f32 GetWidth() const;
    void GetPosition(f32& x, f32& y) const;
    // Takes both quads off the layer and deletes both sprites.
    void Release();

    Sprite* Background() const { return background_; }
    Sprite* Icon() const { return icon_; }

private:
    void FitIcon(f32 x, f32 y);

    u8 layer_ = 0;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    Sprite* background_ = nullptr;
    Sprite* icon_ = nullptr;
};
