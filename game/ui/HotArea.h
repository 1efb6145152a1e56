#pragma once
// Tooltip regions. A HotArea is a rectangle with a text; a HotAreaSet gathers the areas of one
// panel or screen, anchored to a sprite (they follow it and count only while it is visible) or
// to the screen, and each frame makes the text of the area under the pointer the cursor label.
#include "core/Types.h"
#include "shell/GInputManager.h"

#include <map>
#include <vector>

class Sprite;

struct HotArea {
    HotArea(f32 x, f32 y, f32 width, f32 height, const char16_t* text)
        : x(x), y(y), width(width), height(height), text(text)
    {
    }

    // Strictly inside: a point on an edge is outside.
    bool Contains(f32 px, f32 py, f32 originX, f32 originY) const;

    f32 x;
    f32 y;
    f32 width;
    f32 height;
    const char16_t* text; // not owned; must outlive the area
};

class HotAreaSet {
public:
    explicit HotAreaSet(u8 clearWhenMissed) : clearWhenMissed_(clearWhenMissed) {}
    // Frees every area and blanks the cursor label.
    ~HotAreaSet();
    HotAreaSet(const HotAreaSet&) = delete;
    HotAreaSet& operator=(const HotAreaSet&) = delete;

    // Takes the area. With an anchor the area is relative to the anchor's quad and the offsets
    // are unused; without one it is placed at the offsets.
    void Add(HotArea* area, Sprite* anchor, f32 offsetX, f32 offsetY);
    // Shows the tooltip of the area under the pointer (world units); when none is hit, blanks the
    // label if the set clears when missed.
    void UpdateCursorLabel(f32 x, f32 y);

    struct Hit {
        const char16_t* text = nullptr;
        GInputManager::Area area;
    };
    // Every area that can show now (those of visible anchors, then the screen's), with its text
    // and its rectangle on screen, in the order they are tried.
    std::vector<Hit> LiveAreas() const;

private:
    struct ScreenArea {
        f32 offsetX;
        f32 offsetY;
        HotArea* area;
    };

    // The text and the screen rectangle of the first area hit; a null text when none is.
    Hit Find(f32 x, f32 y) const;

    std::map<Sprite*, std::vector<HotArea*>> anchored_;
    std::vector<ScreenArea> screenAreas_;
    u8 clearWhenMissed_;
};
