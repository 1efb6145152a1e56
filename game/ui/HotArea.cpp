/*
 * Finds the tooltip region under the pointer and makes its text the cursor label. Add files an
 * area under its anchor sprite or in the screen list; Find tries the visible anchors, then the
 * screen areas, and UpdateCursorLabel passes the first hit on. LiveAreas walks the same two
 * collections in the same order without a pointer position, so a change to one walk belongs in the
 * other too.
 */
#include "ui/HotArea.h"

#include "shell/GInputManager.h"
#include "shell/Sprite.h"

namespace {
// Strictly inside the anchor's visible quad, the far edges rounded to 32-bit floats.
bool InsideVisibleQuad(const Sprite& anchor, f32 x, f32 y)
{
    const auto& quad = *anchor.Shape();
    if (!quad.IsVisible())
        return false;
    const Ostrel::Vector2 at = quad.GetPosition();
    const f32 right = at.x + quad.Width();
    const f32 bottom = at.y + quad.Height();
    return at.x < x && x < right && at.y < y && y < bottom;
}
} // namespace

bool HotArea::Contains(f32 px, f32 py, f32 originX, f32 originY) const
{
    // In double precision: the sums are not rounded to 32-bit floats first.
    const f64 left = static_cast<f64>(originX) + x;
    const f64 top = static_cast<f64>(originY) + y;
    // With an origin of 100, x 10 and width 50, a px of 111 is inside, while 110 and 160 are
    // outside.
    return left < px && px < left + width && top < py && py < top + height;
}

HotAreaSet::~HotAreaSet()
{
    // The set owns the areas but not the anchors. The sprites are only map keys here and are not
    // dereferenced.
    for (auto& [anchor, areas] : anchored_)
        for (HotArea* area : areas)
            delete area;
    anchored_.clear();
    for (const ScreenArea& entry : screenAreas_)
        delete entry.area;
    screenAreas_.clear();
    // The input manager may not exist when a set is destroyed; the label is then left alone.
    if (GInputManager::Exists())
        GInputManager::Instance()->SetCursorLabel(u" ");
}

void HotAreaSet::Add(HotArea* area, Sprite* anchor, f32 offsetX, f32 offsetY)
{
    // The anchor is kept as a raw pointer that Find and LiveAreas dereference, so the sprite must
    // live as long as the set is queried.
    if (anchor)
        anchored_[anchor].push_back(area);
    else
        screenAreas_.push_back({offsetX, offsetY, area});
}

namespace {
HotAreaSet::Hit HitOf(const HotArea& area, f32 originX, f32 originY)
{
    return {area.text, {originX + area.x, originY + area.y, area.width, area.height}};
}
} // namespace

std::vector<HotAreaSet::Hit> HotAreaSet::LiveAreas() const
{
    std::vector<Hit> live;
    for (const auto& [anchor, areas] : anchored_) {
        if (!anchor->Shape()->IsVisible())
            continue;
        const Ostrel::Vector2 at = anchor->Shape()->GetPosition();
        for (const HotArea* area : areas)
            live.push_back(HitOf(*area, at.x, at.y));
    }
    for (const ScreenArea& entry : screenAreas_)
        live.push_back(HitOf(*entry.area, entry.offsetX, entry.offsetY));
    return live;
}

HotAreaSet::Hit HotAreaSet::Find(f32 x, f32 y) const
{
    // The map is ordered by sprite address, so when anchors overlap the winner does not depend on
    // the order of Add. Within one anchor the area added first wins.
    for (const auto& [anchor, areas] : anchored_) {
        // An area reaching beyond its anchor's quad is hit only on the part inside the quad.
        if (!InsideVisibleQuad(*anchor, x, y))
            continue;
        const Ostrel::Vector2 at = anchor->Shape()->GetPosition();
        for (const HotArea* area : areas)
            if (area->Contains(x, y, at.x, at.y))
                return HitOf(*area, at.x, at.y);
    }
    for (const ScreenArea& entry : screenAreas_)
        if (entry.area->Contains(x, y, entry.offsetX, entry.offsetY))
            return HitOf(*entry.area, entry.offsetX, entry.offsetY);
    // The default text is null, which UpdateCursorLabel takes as a miss.
    return {};
}

void HotAreaSet::UpdateCursorLabel(f32 x, f32 y)
{
    // The tooltip stands beside the area it explains, never over it.
    if (const Hit found = Find(x, y); found.text)
        GInputManager::Instance()->SetCursorLabel(found.text, found.area);
    else if (clearWhenMissed_)
        GInputManager::Instance()->SetCursorLabel(u" ");
}
