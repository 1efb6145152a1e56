/*
 * Clamps and converts between row indices, pointer distances and thumb positions, with the window
 * held as byte-sized fields. MaxFirst is the shared limit: the scroll, drag, track and thumb
 * methods measure against it.
 */
#include "ui/ListWindow.h"

#include <algorithm>

ListWindow::ListWindow(u8 visibleRows, u32 rowCount)
{
    if (rowCount == 0)
        return;
    const u8 fromRoom = static_cast<u8>(visibleRows - 1);
    const u8 fromRows = static_cast<u8>(std::min<u32>(rowCount, 256) - 1);
    lastOffset = std::min(fromRoom, fromRows);
}

// Only the first 255 rows count, so the result fits a byte. With 10 rows and lastOffset 3 it is 6,
// and the window then covers rows 6 to 9.
u8 ListWindow::MaxFirst(u32 rowCount) const
{
    const u32 rows = std::min<u32>(rowCount, 255);
    return rows > static_cast<u32>(lastOffset) + 1 ? static_cast<u8>(rows - lastOffset - 1) : 0;
}

bool ListWindow::Scrollable(u32 rowCount) const { return MaxFirst(rowCount) > 0; }

bool ListWindow::ScrollUp()
{
    if (first == 0)
        return false;
    --first;
    return true;
}

bool ListWindow::ScrollDown(u32 rowCount)
{
    if (first >= MaxFirst(rowCount))
        return false;
    ++first;
    return true;
}

// Moves as little as possible: a row above becomes the top one, a row below the bottom one. Row 8
// with lastOffset 3 gives first 5.
bool ListWindow::ScrollInto(u8 row)
{
    if (row < first) {
        first = row;
        return true;
    }
    if (row > static_cast<u32>(first) + lastOffset) {
        first = static_cast<u8>(row - lastOffset);
        return true;
    }
    return false;
}

void ListWindow::SetFirstClamped(f32 f, u32 rowCount)
{
    const u8 maxFirst = MaxFirst(rowCount);
    // Written as a negation so that NaN also lands on 0 and never reaches the cast.
    if (!(f >= 0.0f))
        first = 0;
    else if (f > static_cast<f32>(maxFirst))
        first = maxFirst;
    else
        first = static_cast<u8>(f);
}

void ListWindow::DragTo(u8 firstAtPress, f32 pointerMoved, f32 rowHeight, u32 rowCount)
{
    if (!(rowHeight > 0.0f) || rowCount == 0)
        return;
    SetFirstClamped((pointerMoved + static_cast<f32>(firstAtPress) * rowHeight) / rowHeight, rowCount);
}

void ListWindow::TrackTo(f32 relativeY, f32 trackHeight, u32 rowCount)
{
    if (!(trackHeight > 0.0f) || rowCount == 0)
        return;
    // With 10 rows and lastOffset 3 there are 7 bands; halfway down gives 3.5, so row 3. The very
    // bottom gives 7, which is clamped to 6.
    const u32 bands = std::min<u32>(rowCount, 255) - lastOffset;
    SetFirstClamped(relativeY / trackHeight * static_cast<f32>(bands), rowCount);
}

f32 ListWindow::ThumbOffset(f32 trackHeight, f32 thumbHeight, u32 rowCount) const
{
    const u8 maxFirst = MaxFirst(rowCount);
    if (maxFirst == 0)
        return 0.0f;
    return static_cast<f32>(first) * (trackHeight - thumbHeight) / static_cast<f32>(maxFirst);
}
