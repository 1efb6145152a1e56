#pragma once
// A row of the list widgets (cities, armies, units, relations, campaigns, tutorials...) and the
// interface through which a widget reads the rows it shows without owning them.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "ui/UiCallback.h"

#include <vector>

namespace Ostrel::Graphics2D {
class Scene2D;
}

class ListItem {
public:
    ListItem() = default;
    virtual ~ListItem() = default;

    virtual bool IsSelectable() { return true; }
    virtual bool IsVisible() { return visible != 0; }
    virtual void SetVisible(bool on) { visible = on ? 1 : 0; }
    // Runs the row's selection callback, when it keeps one.
    virtual void OnSelected() {}
    // The context word is passed through unchanged; the callback is what OnSelected runs.
    virtual void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>&, u32, UiCallback) {}
    virtual void AttachToLayer(u8, u32, UiCallback) {}
    virtual void DetachFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>&) {}
    virtual void DetachFromLayer(u8) {}
    // Moves the row's shapes to (x, y).
    virtual void UpdatePosition() {}
    virtual void CenterAt(f32, f32) {}
    virtual void RefreshGraphics() {}

    // Selecting always runs the callback, also when the row was selected already.
    void SetSelected(bool on)
    {
        selected = on ? 1 : 0;
        if (on)
            OnSelected();
    }
    // Edges included.
    bool Contains(f32 px, f32 py) const { return x <= px && px <= x + width && y <= py && py <= y + height; }

    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 width = 0.0f;
    f32 height = 0.0f;
    u8 selected = 0;
    u8 highlighted = 0;
    u8 visible = 0;
};

// Row indices are bytes in every widget and 255 means no row, so a shown collection holds at
// most 255 rows.
class IListItemCollection {
public:
    virtual ~IListItemCollection() = default;
    virtual std::vector<ListItem*>& GetItems() = 0;
};
