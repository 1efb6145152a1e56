#pragma once
// The units of one army as a fixed grid of three columns and two lines (123 x 138 screen pixels a
// cell), with a selection frame on the selected unit and a highlight frame on the unit under the
// pointer or one the owner names. It does not scroll; the rows are read from a collection it does
// not own.
#include "core/Types.h"
#include "ui/ListItem.h"
#include "ui/UiCallback.h"

class Sprite;

class UnitList {
public:
    static constexpr u8 None = 255;

    UnitList(IListItemCollection* items, f32 x, f32 y);
    // Deletes no sprite and takes nothing off the layer: call ReleaseGraphics first.
    virtual ~UnitList();
    UnitList(const UnitList&) = delete;
    UnitList& operator=(const UnitList&) = delete;

    // The rows get the context and callback unchanged; the grid owns both frames until released.
    void AttachToLayer(u8 layer, u32 context, Sprite* selectionFrame, Sprite* highlightFrame, UiCallback callback);
    // The rows' selected flags and the grid's indices stay.
    void ReleaseGraphics();
    // Every row to its cell, unselected and unhighlighted; both marks cleared.
    void LayoutRows();
    void UpdateFrames();

    ListItem* GetSelectedItem() const;
    bool HasSelection() const { return selected_ != None; }
    void ClearSelection();
    void ClearAll();
    // An index at or past the row count (255 by convention) removes the highlight.
    void Highlight(u8 index);
    // A press sets both marks on the first row containing the point and runs its callback.
    bool PressAt(f32 px, f32 py);
    ListItem* HoverAt(f32 px, f32 py);
    bool TakeLeaveBackwardRequest();
    bool TakeLeaveForwardRequest();

    u8 Selected() const { return selected_; }
    u8 Highlighted() const { return highlighted_; }
    u8 Layer() const { return layer_; }
    Sprite* SelectionFrame() const { return selectionFrame_; }
    Sprite* HighlightFrame() const { return highlightFrame_; }

private:
    std::vector<ListItem*>& Rows() const { return items_->GetItems(); }
    // The first row containing the point, None when none does.
    u8 RowAt(f32 px, f32 py) const;

    Sprite* selectionFrame_ = nullptr;
    Sprite* highlightFrame_ = nullptr;
    u8 layer_ = None;
    IListItemCollection* items_ = nullptr;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    u8 selected_ = None;
    u8 highlighted_ = None;
    u8 leaveBackward_ = 0;
    u8 leaveForward_ = 0;
};
