#pragma once
// What List and MenuList share: the rows read from a collection they do not own, the visible
// window over them, the scroll bar beside them and the layer or scene they are attached to. Row
// width and height come from the first row; an empty collection has neither.
#include "ui/ListItem.h"
#include "ui/ListScrollBar.h"
#include "ui/ListWindow.h"

#include <memory>

class ListRows {
public:
    ListRows(IListItemCollection* collection, f32 x, f32 y, f32 height);
    virtual ~ListRows();
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;

    // One row towards the first or the last row (the arrow buttons' callbacks).
    void ScrollUp();
    void ScrollDown();
    // Selects row n (a row index) and scrolls it into view.
    void Select(u8 n);
    // Places every row, shows the visible ones and moves the thumb.
    void LayoutRows();
    // The selected row, null for none.
    ListItem* GetSelectedItem() const;

    u8 First() const { return window_.first; }
    u8 Selected() const { return window_.selected; }
    u8 LastOffset() const { return window_.lastOffset; }
    f32 Height() const { return height_; }
    const ListScrollBar& ScrollBar() const { return *bar_; }

protected:
    // Puts the widget's frame and marks on the selected (and activated) row.
    virtual void UpdateMarks() = 0;
    // After the window moved: rows, thumb and marks.
    void Changed();

    std::vector<ListItem*>& Rows() const { return collection_->GetItems(); }
    u32 RowCount() const { return static_cast<u32>(Rows().size()); }
    f32 RowWidth() const { return Rows().empty() ? 0.0f : Rows()[0]->width; }
    f32 RowHeight() const { return Rows().empty() ? 0.0f : Rows()[0]->height; }
    // Attaches every row with the callback and keeps the target.
    void AttachRows(const ListTarget& target, const UiCallback& rowCallback);
    // Clears the rows' marks and detaches them from the target.
    void DetachRows();
    // First visible row containing the point, or ListWindow::None.
    u8 VisibleRowAt(f32 x, f32 y) const;
    // Unselects the old row, selects this one (its callback runs).
    void SelectRow(u8 row);
    // The rows' area, widened by the scroll bar when it shows: where a press starts a drag.
    bool InDragArea(f32 x, f32 y) const;
    // Moves (x, y) of row i onto the sprite.
    void MoveToRow(Sprite* sprite, u8 row) const;

    IListItemCollection* collection_;
    f32 x_;
    f32 y_;
    f32 height_ = 0.0f;
    ListWindow window_;
    std::unique_ptr<ListScrollBar> bar_;
    ListTarget target_;
};
