#pragma once
// Rectangles of what a screen shows, in world units, for layout checks: a control a player must
// press or a text he must read may not lie under another one, nor stick out of the panel that
// holds it. Sprites give their quads; texts give the rectangle their glyphs cover (their ink),
// not their layout box.
#include "scene2d/String2D.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/HotArea.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuSprites.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace layouttest {

struct Rect {
    std::string name;
    f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    f32 Right() const { return x + w; }
    f32 Bottom() const { return y + h; }
};

// A sprite's quad as drawn (its size times its scale).
inline Rect Of(std::string name, const Sprite* sprite)
{
    const MenuSprites::Rect r = MenuSprites::QuadRect(sprite);
    const Ostrel::Vector2 scale = sprite ? sprite->Shape()->GetScale() : Ostrel::Vector2{1.0f, 1.0f};
    return {std::move(name), r.x, r.y, r.w * scale.x, r.h * scale.y};
}

// The part of a sprite's quad that the last drawing filled (a picture with a clear margin fills
// less than its quad).
inline Rect DrawnOf(std::string name, const Sprite* sprite)
{
    Rect r = Of(std::move(name), sprite);
    const auto part = sprite->Shape()->GetDrawnPart();
    r.x += part.left * r.w;
    r.y += part.top * r.h;
    r.w *= part.right - part.left;
    r.h *= part.bottom - part.top;
    return r;
}

// The glyphs' rectangle of a laid-out text (empty at its position when it shows nothing).
inline Rect InkOf(std::string name, Ostrel::Graphics2D::String2D* text)
{
    const GInputManager::Area ink = TextInkArea(*text);
    if (ink.width <= 0.0f && ink.height <= 0.0f) {
        const Ostrel::Vector2 at = text->GetPosition();
        return {std::move(name), at.x, at.y, 0.0f, 0.0f};
    }
    return {std::move(name), ink.x, ink.y, ink.width, ink.height};
}

// Screen pixels in world units, for the slack of the checks below.
inline f32 Pixels(i32 n)
{
    return GLayerManager::Instance()->PixelsToWorldY(n);
}

// "a / b" for every pair that shares more than the slack in both directions (a negative slack
// asks for at least that much room between them).
inline std::vector<std::string> Overlapping(const std::vector<Rect>& rects, f32 slack = Pixels(1))
{
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const f32 across = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
            const f32 down = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
            if (across > slack && down > slack)
                pairs.push_back(a.name + " / " + b.name);
        }
    }
    return pairs;
}

// The names of the rectangles that stick out of the outer one by more than the slack.
inline std::vector<std::string> Outside(const Rect& outer, const std::vector<Rect>& rects, f32 slack = Pixels(1))
{
    std::vector<std::string> names;
    for (const Rect& r : rects) {
        if (r.x < outer.x - slack || r.y < outer.y - slack || r.Right() > outer.Right() + slack ||
            r.Bottom() > outer.Bottom() + slack)
            names.push_back(r.name);
    }
    return names;
}

// The rectangle shrunk by n pixels on every side (the inside of a frame's border).
inline Rect Inset(Rect r, i32 n)
{
    const f32 d = Pixels(n);
    r.x += d;
    r.y += d;
    r.w -= 2.0f * d;
    r.h -= 2.0f * d;
    return r;
}

// Vertical centre lines of two rectangles, in screen pixels apart.
inline f32 CentreGapPixels(const Rect& a, const Rect& b)
{
    return std::abs((a.y + a.h / 2.0f) - (b.y + b.h / 2.0f)) / Pixels(1);
}

// How far (screen pixels) a check box's or radio button's label runs above or below the box's
// middle.
inline f32 LabelOffCentre(MenuCheckbox& box)
{
    return CentreGapPixels(InkOf("label", box.Label().Get()), Of("box", box.FocusSprite()));
}

// Points at the middle of every tooltip area of the set that can show now (movePointer(x, y) moves
// the real pointer there, world units, and lets the frame run) and names each tooltip whose plate
// leaves the screen or lies on the area it explains. An area that another one of the set shadows
// at its middle shows the other's text there and is skipped.
template <class MovePointer>
std::vector<std::string> TooltipFaults(const HotAreaSet& set, MovePointer movePointer)
{
    std::vector<std::string> faults;
    const GLayerManager* layers = GLayerManager::Instance();
    const Rect screen{"screen", layers->ViewLeft(), layers->ViewTopEdge(), layers->ViewRight() - layers->ViewLeft(),
                      layers->ViewBottomEdge() - layers->ViewTopEdge()};
    for (const HotAreaSet::Hit& hit : set.LiveAreas()) {
        movePointer(hit.area.x + hit.area.width / 2.0f, hit.area.y + hit.area.height / 2.0f);
        const GInputManager* input = GInputManager::Instance();
        if (std::u16string_view(input->CursorLabel()->GetText()) != hit.text)
            continue;
        const std::u16string text(hit.text);
        const std::string name(text.begin(), text.end());
        const GInputManager::Area p = input->CursorLabelPlate();
        const Rect plate{name, p.x, p.y, p.width, p.height};
        if (plate.w <= 0.0f)
            faults.push_back(name + ": no plate");
        else if (!Outside(screen, {plate}).empty())
            faults.push_back(name + ": off the screen");
        if (!Overlapping({plate, {"area", hit.area.x, hit.area.y, hit.area.width, hit.area.height}}).empty())
            faults.push_back(name + ": over its area");
    }
    return faults;
}

} // namespace layouttest
