/*
 * Lays out a collection's rows in three columns and tracks one selected and one highlighted row by
 * index, with None meaning no row. Methods that change an index after attaching finish with
 * UpdateFrames, which moves or hides the two frame sprites to match. AttachToLayer supplies those
 * frames, so it has to run before them.
 */
#include "ui/UnitList.h"

#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

namespace {
constexpr i32 CellWidthPixels = 123;
constexpr i32 CellHeightPixels = 138;
constexpr size_t Columns = 3;

// Places the frame over the row, or hides it when there is no such row.
void PlaceFrame(Sprite* frame, const std::vector<ListItem*>& rows, u8 index)
{
    // The size test also covers an index left over from a longer collection.
    if (index == UnitList::None || index >= rows.size()) {
        MenuSprites::SetVisible(frame, false);
        return;
    }
    MenuSprites::Move(frame, rows[index]->x, rows[index]->y);
    MenuSprites::SetVisible(frame, true);
}
} // namespace

UnitList::UnitList(IListItemCollection* items, f32 x, f32 y) : items_(items), x_(x), y_(y) { LayoutRows(); }

// The collection is not deleted here; the list only borrows it.
UnitList::~UnitList() { items_ = nullptr; }

void UnitList::AttachToLayer(u8 layer, u32 context, Sprite* selectionFrame, Sprite* highlightFrame,
                             UiCallback callback)
{
    layer_ = layer;
    // Rows go on the layer before the frames, so the frames follow them in it. Each row gets its
    // own copy of the callback.
    for (ListItem* row : Rows())
        row->AttachToLayer(layer, context, callback);
    selectionFrame_ = selectionFrame;
    highlightFrame_ = highlightFrame;
    MenuSprites::AddToLayer(layer_, selectionFrame_);
    MenuSprites::AddToLayer(layer_, highlightFrame_);
    UpdateFrames();
}

void UnitList::ReleaseGraphics()
{
    for (ListItem* row : Rows()) {
        row->highlighted = 0;
        row->DetachFromLayer(layer_);
    }
    MenuSprites::RemoveFromLayer(layer_, selectionFrame_);
    MenuSprites::RemoveFromLayer(layer_, highlightFrame_);
    MenuSprites::Delete(selectionFrame_);
    MenuSprites::Delete(highlightFrame_);
}

// Also drops selection and highlight. It does not call UpdateFrames, because the constructor runs
// it before there are any frames.
void UnitList::LayoutRows()
{
    const std::vector<ListItem*>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t line = i < Columns ? 0 : 1;
        rows[i]->x = x_ + static_cast<f32>(i % Columns) * MenuSprites::PlainX(CellWidthPixels);
        rows[i]->y = y_ + static_cast<f32>(line) * MenuSprites::PlainY(CellHeightPixels);
        rows[i]->UpdatePosition();
        rows[i]->SetSelected(false);
        rows[i]->highlighted = 0;
    }
    selected_ = None;
    highlighted_ = None;
}

void UnitList::UpdateFrames()
{
    PlaceFrame(selectionFrame_, Rows(), selected_);
    PlaceFrame(highlightFrame_, Rows(), highlighted_);
}

ListItem* UnitList::GetSelectedItem() const
{
    if (selected_ == None || selected_ >= Rows().size())
        return nullptr;
    return Rows()[selected_];
}

void UnitList::ClearSelection()
{
    // The row is looked up before selected_ is reset, as the lookup depends on it.
    if (ListItem* row = GetSelectedItem())
        row->SetSelected(false);
    selected_ = None;
    UpdateFrames();
}

void UnitList::ClearAll()
{
    if (Rows().empty())
        return;
    for (ListItem* row : Rows()) {
        row->highlighted = 0;
        row->SetSelected(false);
    }
    selected_ = None;
    highlighted_ = None;
    UpdateFrames();
}

// Flags are cleared on all rows first, so at most one stays highlighted. An index past the end,
// such as None in a short list, just removes the highlight. The selection index is not changed.
void UnitList::Highlight(u8 index)
{
    std::vector<ListItem*>& rows = Rows();
    for (ListItem* row : rows)
        row->highlighted = 0;
    if (index >= rows.size()) {
        highlighted_ = None;
    } else {
        rows[index]->highlighted = 1;
        rows[index]->OnSelected();
        highlighted_ = index;
    }
    UpdateFrames();
}

u8 UnitList::RowAt(f32 px, f32 py) const
{
    const std::vector<ListItem*>& rows = Rows();
    // Stopping below None keeps the cast to u8 lossless and the result distinct from "no row". The
    // first matching row wins.
    for (size_t i = 0; i < rows.size() && i < None; ++i)
        if (rows[i]->Contains(px, py))
            return static_cast<u8>(i);
    return None;
}

// A press on a row makes it both selected and highlighted; a miss changes nothing and returns
// false.
bool UnitList::PressAt(f32 px, f32 py)
{
    const u8 index = RowAt(px, py);
    if (index == None)
        return false;
    selected_ = highlighted_ = index;
    ListItem* row = Rows()[index];
    row->highlighted = 1;
    row->OnSelected();
    UpdateFrames();
    return true;
}

// A miss keeps the previous highlight. Unlike Highlight and PressAt, this does not call OnSelected
// on the row.
ListItem* UnitList::HoverAt(f32 px, f32 py)
{
    const u8 index = RowAt(px, py);
    if (index == None)
        return nullptr;
    highlighted_ = index;
    Rows()[index]->highlighted = 1;
    UpdateFrames();
    return Rows()[index];
}

// Reading clears the flag, so one request is reported once.
bool UnitList::TakeLeaveBackwardRequest()
{
    const bool request = leaveBackward_ != 0;
    leaveBackward_ = 0;
    return request;
}

bool UnitList::TakeLeaveForwardRequest()
{
    const bool request = leaveForward_ != 0;
    leaveForward_ = 0;
    return request;
}
