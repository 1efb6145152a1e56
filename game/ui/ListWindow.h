#pragma once
// The visible window of a scrolling list of equal rows: the first visible row, the number of
// visible rows minus one, and the selected row (255 none). Shared by List and MenuList. Every
// operation takes the current row count, since the collection may change; an empty collection
// and a zero row or track height leave the window where it is.
#include "core/Types.h"

class ListWindow {
public:
    static constexpr u8 None = 255;

    // lastOffset = min(visibleRows − 1, rowCount − 1) in byte arithmetic; 0 for no rows.
    ListWindow(u8 visibleRows, u32 rowCount);

    // The first row of the window that ends at the last row; 0 when all rows fit.
    u8 MaxFirst(u32 rowCount) const;
    // More rows than the window shows.
    bool Scrollable(u32 rowCount) const;
    bool IsVisible(u32 row) const { return first <= row && row <= static_cast<u32>(first) + lastOffset; }

    // One row towards the first or the last row; true when the window moved.
    bool ScrollUp();
    bool ScrollDown(u32 rowCount);
    // Scrolls the window so that row is visible; true when it moved.
    bool ScrollInto(u8 row);
    // first from a real-valued row index: 0 below 0, MaxFirst above it, else truncated.
    void SetFirstClamped(f32 f, u32 rowCount);
    // Dragging the content: the first row at the press plus the rows the pointer moved.
    void DragTo(u8 firstAtPress, f32 pointerMoved, f32 rowHeight, u32 rowCount);
    // A point on the scroll track, relative to the top of the rows: the track is cut into
    // (rowCount − lastOffset) equal bands, one per possible first row.
    void TrackTo(f32 relativeY, f32 trackHeight, u32 rowCount);
    // Offset of the thumb from the top of the track: top for the first window, bottom for the last.
    f32 ThumbOffset(f32 trackHeight, f32 thumbHeight, u32 rowCount) const;

    u8 lastOffset = 0;
    u8 first = 0;
    u8 selected = None;
};
