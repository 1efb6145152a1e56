/*
 * Checks a grid of unit rows: cell layout, hit-testing of presses and hovers, the selection and
 * highlight marks, and what is left after clearing or releasing. Build lays counting rows out in a
 * UnitList and attaches them to layer 0, which SetUp added. The tests then aim at points derived
 * from the rows' own positions and compare indices, frame sprites and the rows' counters.
 */
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/UnitList.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A unit row of 100 x 120 screen pixels that counts its callback runs and its layer visits.
class CountingRow : public ListItem {
public:
    CountingRow()
    {
        width = Px(100);
        height = Py(120);
    }
    void OnSelected() override { ++callbacks; }
    void AttachToLayer(u8 layer, u32 context, UiCallback) override
    {
        attachedLayer = layer;
        attachedContext = context;
    }
    void DetachFromLayer(u8) override { ++detaches; }
    int callbacks = 0;
    int detaches = 0;
    // Starts at 255 so that a row that was never attached cannot pass a check for layer 0.
    u8 attachedLayer = 255;
    u32 attachedContext = 0;
};

// Owns the rows and shows the grid raw pointers to them. Clearing items empties the collection the
// grid sees while the rows themselves stay alive in owned.
class Rows : public IListItemCollection {
public:
    explicit Rows(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<CountingRow>());
            items.push_back(owned.back().get());
        }
    }
    std::vector<ListItem*>& GetItems() override { return items; }
    CountingRow& Row(size_t i) { return *owned[i]; }
    std::vector<std::unique_ptr<CountingRow>> owned;
    std::vector<ListItem*> items;
};

class UnitListTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that call, so it has to be
        // tested for here before the layer manager is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        GLayerManager::Instance()->AddLayers(1);
    }
    void TearDown() override
    {
        // The frame pointer is null once graphics are released, so a test that has already called
        // ReleaseGraphics does not release twice.
        if (grid && grid->SelectionFrame())
            grid->ReleaseGraphics();
        grid.reset();
        OverlayFixture::TearDown();
    }
    void Build(size_t count)
    {
        rows = std::make_unique<Rows>(count);
        grid = std::make_unique<UnitList>(rows.get(), X, Y);
        // Both frame sprites have the size of a row, so a frame placed at a row's x and y covers
        // it exactly.
        grid->AttachToLayer(0, 7, new Sprite(0.0f, 0.0f, Px(100), Py(120)), new Sprite(0.0f, 0.0f, Px(100), Py(120)),
                            {});
    }
    // The centre of the cell of row i.
    f32 CentreX(size_t i) const { return rows->items[i]->x + Px(50); }
    f32 CentreY(size_t i) const { return rows->items[i]->y + Py(60); }
    Ostrel::Vector2 At(const Sprite* frame) const { return frame->Shape()->GetPosition(); }

    static constexpr f32 X = -0.5f;
    static constexpr f32 Y = -0.3f;
    std::unique_ptr<Rows> rows;
    std::unique_ptr<UnitList> grid;
};

TEST_F(UnitListTest, SixRowsFillThreeColumnsOfTwoLines)
{
    Build(6);
    for (size_t i = 0; i < 6; ++i) {
        // The pitch is 123 x 138 pixels. Row 4, for example, falls in column 1 of the second line,
        // at X + Px(123) and Y + Py(138).
        EXPECT_FLOAT_EQ(rows->items[i]->x, X + static_cast<f32>(i % 3) * Px(123)) << i;
        EXPECT_FLOAT_EQ(rows->items[i]->y, Y + (i < 3 ? 0.0f : Py(138))) << i;
        EXPECT_EQ(rows->Row(i).attachedLayer, 0) << i;
        EXPECT_EQ(rows->Row(i).attachedContext, 7u) << i;
    }
    EXPECT_FALSE(grid->HasSelection());
    EXPECT_FALSE(grid->SelectionFrame()->Shape()->IsVisible());
    EXPECT_FALSE(grid->HighlightFrame()->Shape()->IsVisible());
    EXPECT_FALSE(grid->TakeLeaveBackwardRequest());
    EXPECT_FALSE(grid->TakeLeaveForwardRequest());
}

TEST_F(UnitListTest, PressSetsBothMarksAndHoverMovesOnlyTheHighlight)
{
    Build(6);
    // Read before the press so that only the callback run by the press is counted, whatever
    // happened during Build.
    const int before = rows->Row(4).callbacks;
    ASSERT_TRUE(grid->PressAt(CentreX(4), CentreY(4)));
    EXPECT_EQ(grid->Selected(), 4);
    EXPECT_EQ(grid->Highlighted(), 4);
    EXPECT_EQ(rows->Row(4).callbacks, before + 1);
    EXPECT_EQ(grid->GetSelectedItem(), rows->items[4]);
    EXPECT_EQ(rows->items[4]->selected, 0) << "the grid's selection lives in its index";
    EXPECT_FLOAT_EQ(At(grid->SelectionFrame()).x, rows->items[4]->x);
    EXPECT_TRUE(grid->SelectionFrame()->Shape()->IsVisible());

    EXPECT_EQ(grid->HoverAt(CentreX(1), CentreY(1)), rows->items[1]);
    EXPECT_EQ(grid->Selected(), 4);
    EXPECT_EQ(grid->Highlighted(), 1);
    // The selection frame stays at row 4 while the highlight frame has moved to row 1.
    EXPECT_FLOAT_EQ(At(grid->SelectionFrame()).y, rows->items[4]->y);
    EXPECT_FLOAT_EQ(At(grid->HighlightFrame()).x, rows->items[1]->x);
    EXPECT_FLOAT_EQ(At(grid->HighlightFrame()).y, rows->items[1]->y);
}

TEST_F(UnitListTest, PressOrHoverBetweenCellsChangesNothing)
{
    Build(6);
    ASSERT_TRUE(grid->PressAt(CentreX(2), CentreY(2)));
    // Row 0 ends at 100 and row 1 starts at 123, so 110 hits neither.
    const f32 gapX = rows->items[0]->x + Px(110); // between the 100-pixel rows of a 123-pixel pitch
    EXPECT_FALSE(grid->PressAt(gapX, CentreY(0)));
    EXPECT_EQ(grid->HoverAt(gapX, CentreY(0)), nullptr);
    EXPECT_EQ(grid->Selected(), 2);
    EXPECT_EQ(grid->Highlighted(), 2);
}

TEST_F(UnitListTest, HighlightPastTheRowsRemovesIt)
{
    Build(6);
    grid->Highlight(3);
    EXPECT_EQ(grid->Highlighted(), 3);
    EXPECT_EQ(rows->items[3]->highlighted, 1);
    EXPECT_TRUE(grid->HighlightFrame()->Shape()->IsVisible());
    // Six rows have indices 0 to 5, so 6 is the first index past them.
    grid->Highlight(6);
    EXPECT_EQ(grid->Highlighted(), UnitList::None);
    EXPECT_EQ(rows->items[3]->highlighted, 0);
    EXPECT_FALSE(grid->HighlightFrame()->Shape()->IsVisible());
}

TEST_F(UnitListTest, ClearAllOnAnEmptyCollectionKeepsTheIndices)
{
    Build(6);
    ASSERT_TRUE(grid->PressAt(CentreX(5), CentreY(5)));
    // The indices still say 5 but no row is left behind them, so ClearAll has to cope without a
    // row to look up.
    rows->items.clear();
    grid->ClearAll();
    EXPECT_EQ(grid->Selected(), 5);
    EXPECT_EQ(grid->Highlighted(), 5);
}

TEST_F(UnitListTest, ClearSelectionAndReleaseKeepTheGridUsable)
{
    Build(3);
    ASSERT_TRUE(grid->PressAt(CentreX(0), CentreY(0)));
    grid->ClearSelection();
    EXPECT_FALSE(grid->HasSelection());
    EXPECT_EQ(grid->GetSelectedItem(), nullptr);
    EXPECT_FALSE(grid->SelectionFrame()->Shape()->IsVisible());
    // Clearing the selection leaves the highlight alone; the row's highlighted flag is reset only
    // by the release below.
    EXPECT_EQ(grid->Highlighted(), 0);
    grid->ReleaseGraphics();
    EXPECT_EQ(grid->SelectionFrame(), nullptr);
    EXPECT_EQ(rows->Row(0).detaches, 1);
    EXPECT_EQ(rows->items[0]->highlighted, 0);
    // CountingRow adds nothing to the layer itself, so an empty layer shows that the grid took its
    // own components off.
    EXPECT_TRUE(GLayerManager::Instance()->Layer(0)->Components().empty());
}

} // namespace
