/*
 * Checks the scroll arithmetic behind a list without any graphics. A ListWindow holds the first
 * visible row, the offset of the last visible one and the selection, while the row count is passed
 * in again with the calls that need it. Scrolling, dragging and track presses must all keep the
 * first row between 0 and MaxFirst.
 */
#include "ui/ListWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(ListWindowTest, VisibleRowsAgainstRowCount)
{
    struct Case {
        u8 visible;
        u32 rows;
        u8 lastOffset;
        u8 maxFirst;
        bool scrollable;
    };
    // The last offset is the smaller of visible and rows, less one, and MaxFirst is rows - 1 -
    // lastOffset: 10 - 1 - 3 = 6. With no room, 0 - 1 wraps to 255, so the row count decides.
    const Case cases[] = {
        {4, 10, 3, 6, true},   // more rows than room
        {8, 3, 2, 0, false},   // more room than rows
        {0, 5, 4, 0, false},   // no room at all: byte arithmetic shows every row
        {4, 0, 0, 0, false},   // an empty collection
        {4, 255, 3, 251, true},
    };
    for (const Case& c : cases) {
        ListWindow window(c.visible, c.rows);
        EXPECT_EQ(window.lastOffset, c.lastOffset) << int(c.visible) << "/" << c.rows;
        EXPECT_EQ(window.MaxFirst(c.rows), c.maxFirst) << int(c.visible) << "/" << c.rows;
        EXPECT_EQ(window.Scrollable(c.rows), c.scrollable) << int(c.visible) << "/" << c.rows;
        EXPECT_EQ(window.selected, ListWindow::None);
    }
}

TEST(ListWindowTest, ScrollingStopsAtBothEnds)
{
    ListWindow window(4, 10);
    EXPECT_FALSE(window.ScrollUp());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(window.ScrollDown(10));
    EXPECT_FALSE(window.ScrollDown(10));
    EXPECT_EQ(window.first, 6);
    EXPECT_TRUE(window.IsVisible(9));
    EXPECT_FALSE(window.IsVisible(5));
    ListWindow empty(4, 0);
    EXPECT_FALSE(empty.ScrollDown(0));
}

TEST(ListWindowTest, ScrollIntoViewFromBelowAndAbove)
{
    ListWindow window(4, 10);
    EXPECT_TRUE(window.ScrollInto(9));
    EXPECT_EQ(window.first, 6);
    // Row 7 is already inside the window 6 to 9, so nothing moves and the result is false.
    EXPECT_FALSE(window.ScrollInto(7));
    EXPECT_TRUE(window.ScrollInto(2));
    EXPECT_EQ(window.first, 2);
}

TEST(ListWindowTest, DragAndTrackClampToTheWindows)
{
    ListWindow window(4, 10);
    // DragTo takes the first row at the start of the drag, the distance, the row height and the
    // row count.
    window.DragTo(0, 1.0f, 1.0f, 10);
    EXPECT_EQ(window.first, 1);
    window.DragTo(1, -5.0f, 1.0f, 10);
    EXPECT_EQ(window.first, 0);
    window.DragTo(0, 100.0f, 1.0f, 10);
    EXPECT_EQ(window.first, 6);
    window.DragTo(0, 1.0f, 0.0f, 10); // rows of no height do not move the window
    EXPECT_EQ(window.first, 6);

    window.TrackTo(0.0f, 4.0f, 10);
    EXPECT_EQ(window.first, 0);
    window.TrackTo(4.0f, 4.0f, 10); // the very bottom: f = 7
    EXPECT_EQ(window.first, 6);
    // 1 / 4 * 7 = 1.75, cut to 1.
    window.TrackTo(1.0f, 4.0f, 10); // 7 bands of 4/7: the second band
    EXPECT_EQ(window.first, 1);
    window.TrackTo(1.0f, 0.0f, 10);
    EXPECT_EQ(window.first, 1);
}

TEST(ListWindowTest, ThumbRestsAtTopAndBottomAndNeverDividesByZero)
{
    ListWindow window(4, 10);
    EXPECT_FLOAT_EQ(window.ThumbOffset(10.0f, 1.0f, 10), 0.0f);
    window.first = 6;
    // The free travel is 10 - 1 = 9, and the last window uses all of it. When all rows fit,
    // MaxFirst is 0 and may not be used as a divisor.
    EXPECT_FLOAT_EQ(window.ThumbOffset(10.0f, 1.0f, 10), 9.0f);
    ListWindow fits(8, 3);
    EXPECT_FLOAT_EQ(fits.ThumbOffset(10.0f, 1.0f, 3), 0.0f);
}

} // namespace
