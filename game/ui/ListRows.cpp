/*
 * Keeps the rows of a collection, the window over them and the scroll bar in step. A scroll step
 * moves window_ first; if that succeeds, Changed lays out the rows and then updates the marks,
 * which are placed from the row positions. SelectRow moves the selected flag from the old row to
 * the new one. The rows are fetched from the collection on each use, not copied.
 */
#include "ui/ListRows.h"

#include <algorithm>

namespace {
u8 VisibleRowCount(f32 requested, f32 rowHeight)
{
    // The negated comparisons also turn a NaN into no rows, and a zero row height never reaches
    // the division.
    if (!(rowHeight > 0.0f) || !(requested > 0.0f))
        return 0;
    const f32 n = requested / rowHeight;
    // The cap comes before the cast because a larger float does not fit a byte. A height of 130
    // with rows of 40 gives 3.25, so 3 whole rows.
    return n >= 255.0f ? 255 : static_cast<u8>(n);
}

f32 FirstRowHeight(IListItemCollection* collection)
{
    const std::vector<ListItem*>& rows = collection->GetItems();
    return rows.empty() ? 0.0f : rows[0]->height;
}
} // namespace

ListRows::ListRows(IListItemCollection* collection, f32 x, f32 y, f32 height)
    : collection_(collection)
    , x_(x)
    , y_(y)
    , window_(VisibleRowCount(height, FirstRowHeight(collection)), static_cast<u32>(collection->GetItems().size()))
{
    // Cut to whole rows: 130 requested with rows of 40 becomes 120. The bar below is built with
    // this height, so it ends where the last visible row ends.
    height_ = static_cast<f32>(VisibleRowCount(height, RowHeight())) * RowHeight();
    bar_ = std::make_unique<ListScrollBar>(x, y, RowWidth(), height_, [this] { ScrollUp(); },
                                           [this] { ScrollDown(); });
}

ListRows::~ListRows() = default;

void ListRows::AttachRows(const ListTarget& target, const UiCallback& rowCallback)
{
    target_ = target;
    for (ListItem* row : Rows()) {
        if (target.scene)
            row->AttachToScene(target.scene, 0, rowCallback);
        else
            row->AttachToLayer(target.layer, 0, rowCallback);
    }
}

void ListRows::DetachRows()
{
    for (ListItem* row : Rows()) {
        // The rows belong to the collection and outlive the widget's use of them, so its marks are
        // cleared. SetSelected(false) runs no callback.
        row->highlighted = 0;
        row->SetSelected(false);
        if (target_.scene)
            row->DetachFromScene(target_.scene);
        else
            row->DetachFromLayer(target_.layer);
    }
}

void ListRows::LayoutRows()
{
    std::vector<ListItem*>& rows = Rows();
    for (u32 i = 0; i < rows.size(); ++i) {
        ListItem* row = rows[i];
        row->x = x_;
        // Subtracted as floats, since rows above the window need a negative offset. With first 2
        // and rows of 40, row 5 lies 120 below y_ and row 0 lies 80 above it.
        row->y = y_ + (static_cast<f32>(i) - static_cast<f32>(window_.first)) * row->height;
        row->UpdatePosition();
        row->SetVisible(window_.IsVisible(i));
    }
    if (window_.Scrollable(RowCount()))
        bar_->PlaceThumb(window_.ThumbOffset(bar_->TrackRect().h, bar_->ThumbHeight(), RowCount()));
}

ListItem* ListRows::GetSelectedItem() const
{
    return window_.selected < RowCount() ? Rows()[window_.selected] : nullptr;
}

u8 ListRows::VisibleRowAt(f32 x, f32 y) const
{
    // One past the last visible row: first 3 and lastOffset 4 cover rows 3 to 7 and give 8, cut to
    // the row count when there are fewer.
    const u32 last = std::min<u32>(RowCount(), static_cast<u32>(window_.first) + window_.lastOffset + 1);
    for (u32 i = window_.first; i < last; ++i)
        if (Rows()[i]->Contains(x, y))
            return static_cast<u8>(i);
    return ListWindow::None;
}

void ListRows::SelectRow(u8 row)
{
    if (window_.selected < RowCount())
        Rows()[window_.selected]->SetSelected(false);
    // Stored before the new row's callback runs, so a callback asking for GetSelectedItem gets the
    // new row. The caller must pass a row below RowCount().
    window_.selected = row;
    Rows()[row]->SetSelected(true);
}

bool ListRows::InDragArea(f32 x, f32 y) const
{
    const f32 right = x_ + RowWidth() + (bar_->TrackVisible() ? MenuSprites::Dx(50) : 0.0f);
    return x_ <= x && x <= right && y_ - MenuSprites::Dy(10) <= y && y <= y_ + height_ + MenuSprites::Dy(10);
}

void ListRows::MoveToRow(Sprite* sprite, u8 row) const
{
    if (row < RowCount())
        MenuSprites::Move(sprite, Rows()[row]->x, Rows()[row]->y);
}

void ListRows::Changed()
{
    LayoutRows();
    UpdateMarks();
}

void ListRows::ScrollUp()
{
    if (window_.ScrollUp())
        Changed();
}

void ListRows::ScrollDown()
{
    if (window_.ScrollDown(RowCount()))
        Changed();
}

void ListRows::Select(u8 n)
{
    if (n >= RowCount())
        return;
    SelectRow(n);
    if (window_.ScrollInto(n))
        LayoutRows();
    // Needed even when the window did not move, because the selection did.
    UpdateMarks();
}
