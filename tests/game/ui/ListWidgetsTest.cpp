#include "shell/Sprite.h"
#include "ui/List.h"
#include "ui/MenuList.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Row k of an unscrolled list starts at Top + k * RowH, so a y of Top + (k + 0.5) * RowH aims at
// its middle.
constexpr f32 RowW = 0.5f;
constexpr f32 RowH = 0.1f;
constexpr f32 Left = -0.5f;
constexpr f32 Top = -0.3f;

// A row that counts how often it was selected.
class CountingRow : public ListItem {
public:
    CountingRow()
    {
        // The row has to state its own size, since the tests measure list heights and scroll steps
        // in these units.
        width = RowW;
        height = RowH;
    }
    void OnSelected() override { ++selections; }
    u32 selections = 0;
};

// Owns the rows and hands the lists plain pointers to them in the same order. The tests declare it
// before the list that uses it, so the rows are destroyed after that list.
class Rows : public IListItemCollection {
public:
    explicit Rows(u32 count)
    {
        for (u32 i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<CountingRow>());
            items.push_back(owned.back().get());
        }
    }
    std::vector<ListItem*>& GetItems() override { return items; }
    CountingRow& At(u32 i) { return *owned[i]; }

    std::vector<std::unique_ptr<CountingRow>> owned;
    std::vector<ListItem*> items;
};

// Lists on a GUI layer of the overlay screen, fed through the game input manager.
class ListWidgetsTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        GLayerManager::Instance()->AddLayers(1);
    }
    static void Wheel(u8 code)
    {
        // Starting a new frame first keeps one wheel step per frame, as HandleWheel reads the
        // input of the current frame.
        NextFrame();
        PressKey(code);
    }
    static Ostrel::Vector2 Pointer() { return GInputManager::Instance()->pointerPosition; }
    static f32 RowMiddle(const ListItem* row) { return row->y + RowH / 2; }
    static Sprite* Frame() { return new Sprite(0, 0, RowW, RowH); }
};

TEST_F(ListWidgetsTest, VisibleRowsAndScrollBarFollowTheCollection)
{
    Rows ten(10);
    // Only whole rows count: 4.6 rows of room give four visible rows, so the last offset is 3 and
    // the height shrinks to 4 * RowH.
    List list(&ten, Left, Top, 4.6f * RowH);
    list.AttachToLayer(0, Frame(), {});
    EXPECT_EQ(list.LastOffset(), 3);
    EXPECT_NEAR(list.Height(), 4 * RowH, 1e-6);
    EXPECT_TRUE(list.ScrollBar().TrackVisible());
    EXPECT_EQ(list.Selected(), ListWindow::None);
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    list.ReleaseFromLayer();

    Rows three(3);
    // There is room for eight rows but only three exist, so the last offset is 2 and ScrollDown
    // has nowhere to go.
    List roomy(&three, Left, Top, 8 * RowH);
    roomy.AttachToLayer(0, Frame(), {});
    EXPECT_EQ(roomy.LastOffset(), 2);
    EXPECT_FALSE(roomy.ScrollBar().TrackVisible());
    EXPECT_FALSE(roomy.ScrollBar().UpButton()->IsEnabled());
    roomy.ScrollDown();
    EXPECT_EQ(roomy.First(), 0);
    roomy.ReleaseFromLayer();
}

TEST_F(ListWidgetsTest, SelectScrollsIntoViewAtBothEnds)
{
    Rows ten(10);
    List list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {});
    // Row 9 lies below the window 0 to 3. The window moves just far enough to end with it, 9 - 3 =
    // 6, and the selection frame sits in the fourth place. Row 2 then lies above the window and
    // becomes its first row.
    list.Select(9);
    EXPECT_EQ(list.First(), 6);
    EXPECT_FLOAT_EQ(list.SelectionFrame()->Shape()->GetPosition().y, Top + 3 * RowH);
    list.Select(2);
    EXPECT_EQ(list.First(), 2);
    EXPECT_EQ(ten.At(9).selected, 0);
    list.ReleaseFromLayer();
}

TEST_F(ListWidgetsTest, WheelScrollsAndHoldsHoverUntilThePointerMoves)
{
    Rows ten(10);
    List list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {});
    NextFrame();
    MoveTo(Left + 0.1f, Top + 0.5f * RowH);
    // Eight wheel steps meet only six possible scrolls. The last two move nothing, yet HandleWheel
    // still reports the wheel as used.
    for (int i = 0; i < 8; ++i) {
        Wheel(InputCode::WheelDown);
        EXPECT_TRUE(list.HandleWheel());
    }
    EXPECT_EQ(list.First(), 6) << "stops at the window that ends with the last row";
    // The pointer has not moved since the wheel turned, so the row that slid under it must not
    // become selected.
    list.HoverAt(Pointer().x, Pointer().y);
    EXPECT_EQ(list.Selected(), ListWindow::None);
    NextFrame();
    // A move of 0.01 stays on the same place in the window but ends the hold. With the window at
    // 6, that place now shows row 6.
    MoveTo(Left + 0.1f, Top + 0.5f * RowH + 0.01f);
    list.HoverAt(Pointer().x, Pointer().y);
    EXPECT_EQ(list.Selected(), 6);
    Wheel(InputCode::WheelUp);
    EXPECT_TRUE(list.HandleWheel());
    EXPECT_EQ(list.First(), 5);
    // Clearing the frame removes the wheel press, so the list has nothing to handle and must say
    // so.
    GInputManager::Instance()->ResetFrame();
    EXPECT_FALSE(list.HandleWheel());
    list.ReleaseFromLayer();
}

TEST_F(ListWidgetsTest, SecondPressOnTheSelectedRowActivates)
{
    Rows ten(10);
    List list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {});
    // The last argument is false for a new press and true while the button stays down. The first
    // press only selects row 1; the second finds it selected and activates it.
    EXPECT_TRUE(list.HandlePointer(Left + 0.1f, Top + 1.5f * RowH, false));
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_FALSE(list.WasActivated());
    EXPECT_TRUE(list.HandlePointer(Left + 0.1f, Top + 1.5f * RowH, false));
    EXPECT_TRUE(list.WasActivated());
    EXPECT_EQ(effects, (std::vector<SoundEffectId>{SoundButton1, SoundButton1}));
    // The count is taken here to leave out calls that the two presses made.
    const u32 before = ten.At(1).selections;
    list.HoverAt(Left + 0.1f, Top + 1.5f * RowH);
    list.HoverAt(Left + 0.1f, Top + 1.5f * RowH);
    EXPECT_EQ(ten.At(1).selections, before + 2) << "hovering the selected row calls it back every time";
    list.ReleaseFromLayer();
}

TEST_F(ListWidgetsTest, DragAndTrackClampToTheEnds)
{
    Rows ten(10);
    List list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {});
    // This press sets the point the drag is measured from. Moving from 0.5 to 1.6 rows is 1.1
    // rows, cut to one whole step. The later moves go far past both ends and must stop at 0 and 6.
    list.HandlePointer(Left + 0.1f, Top + 0.5f * RowH, false);
    EXPECT_TRUE(list.HandlePointer(Left + 0.1f, Top + 1.6f * RowH, true));
    EXPECT_EQ(list.First(), 1) << "a row height down shows the next row at the bottom";
    list.HandlePointer(Left + 0.1f, Top - 5.0f, true);
    EXPECT_EQ(list.First(), 0);
    list.HandlePointer(Left + 0.1f, Top + 50.0f, true);
    EXPECT_EQ(list.First(), 6);

    const MenuSprites::Rect track = list.ScrollBar().TrackRect();
    // The band that takes presses is wider than the track: Dx(25) to its right still counts, while
    // Dx(30) at the end of the test does not.
    EXPECT_TRUE(list.HandlePointer(track.x + track.w + MenuSprites::Dx(25), track.y, false));
    EXPECT_EQ(list.First(), 0);
    // The very bottom of the band, beside the down arrow: f = 7, the last window.
    EXPECT_TRUE(list.HandlePointer(track.x + track.w + MenuSprites::Dx(20), track.y + track.h, false));
    EXPECT_EQ(list.First(), 6);
    // On the down arrow itself: one row.
    EXPECT_TRUE(list.HandlePointer(track.x + track.w / 2, track.y + track.h, false));
    EXPECT_EQ(list.First(), 6);
    // At 6 the arrow could not move the list. Two steps up to 4 make its single step down to 5
    // visible.
    list.ScrollUp();
    list.ScrollUp();
    EXPECT_TRUE(list.HandlePointer(track.x + track.w / 2, track.y + track.h, false));
    EXPECT_EQ(list.First(), 5);
    EXPECT_FALSE(list.HandlePointer(track.x + track.w + MenuSprites::Dx(30), track.y + track.h / 2, false));
    list.ReleaseFromLayer();
}

TEST_F(ListWidgetsTest, EmptyCollectionsShowNothingAndNeverSelect)
{
    Rows none(0);
    List list(&none, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {});
    // Index 0 is no valid row here either. Every way to select or scroll is tried in turn, and
    // none may move the window or leave a selection.
    list.Select(0);
    list.HoverAt(Left + 0.1f, Top + 0.05f);
    list.HandlePointer(Left + 0.1f, Top + 0.05f, false);
    list.HandlePointer(Left + 0.1f, Top + 0.5f, true);
    list.ScrollDown();
    EXPECT_EQ(list.Selected(), ListWindow::None);
    EXPECT_EQ(list.First(), 0);
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    list.ReleaseFromLayer();

    MenuList menuList(&none, Left, Top, 4 * RowH);
    menuList.AttachToLayer(0, Frame(), {}, {});
    menuList.OnHover(Left + 0.1f, Top + 0.05f);
    menuList.OnPress(Left + 0.1f, Top + 0.05f, 0);
    menuList.OnKey(InputCode::WheelDown);
    // Activating with no row selected and an empty callback must do nothing.
    menuList.Activate();
    EXPECT_EQ(menuList.GetSelectedItem(), nullptr);
    menuList.ReleaseGraphics();
}

TEST_F(ListWidgetsTest, MenuListThumbFollowsTheRows)
{
    Rows ten(10);
    MenuList list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {}, {});
    const Sprite* thumb = list.ScrollBar().Thumb();
    const MenuSprites::Rect track = list.ScrollBar().TrackRect();
    EXPECT_FLOAT_EQ(thumb->Shape()->GetPosition().y, track.y);
    // Ten wheel steps go past the last window at 6, where the bottom of the thumb must meet the
    // bottom of the track.
    for (int i = 0; i < 10; ++i)
        list.OnKey(InputCode::WheelDown);
    EXPECT_EQ(list.Offset(), 6);
    EXPECT_NEAR(thumb->Shape()->GetPosition().y + thumb->Shape()->Height(), track.y + track.h, 1e-5);
    list.OnKey(InputCode::WheelUp);
    // One step back from 6 leaves the thumb at 5/6 of its free travel, which is the track height
    // less the thumb's own height.
    EXPECT_NEAR(thumb->Shape()->GetPosition().y, track.y + 5 * (track.h - thumb->Shape()->Height()) / 6, 1e-5);
    EXPECT_TRUE(list.ScrollToTrackPoint(track.x, track.y));
    EXPECT_EQ(list.Offset(), 0);
    EXPECT_TRUE(list.ScrollToTrackPoint(track.x + track.w + 2 * MenuSprites::Dx(5), track.y + track.h));
    EXPECT_EQ(list.Offset(), 6);
    list.ReleaseGraphics();
}

TEST_F(ListWidgetsTest, MenuListHoverWheelHoldAndActivation)
{
    Rows ten(10);
    ListItem* chosen = nullptr;
    MenuList list(&ten, Left, Top, 4 * RowH);
    list.AttachToLayer(0, Frame(), {}, [&](ListItem* row) { chosen = row; });
    NextFrame();
    MoveTo(Left + 0.1f, Top + 0.5f * RowH);
    list.OnHover(Pointer().x, Pointer().y);
    // A second hover on the same row adds no sound, so the effect count below stays at one.
    list.OnHover(Pointer().x, Pointer().y);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_EQ(effects.size(), 1u);
    // The wheel moves the offset to 1, which puts row 1 under the resting pointer while row 0
    // stays selected.
    list.OnKey(InputCode::WheelDown);
    list.OnHover(Pointer().x, Pointer().y);
    EXPECT_EQ(list.Selected(), 0) << "held after the wheel until the pointer moves";
    // A press on a row that is not selected selects it silently; the next held frame clicks it.
    list.OnPress(Pointer().x, Pointer().y, 0);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_EQ(list.WasClicked(), 0);
    list.OnPress(Pointer().x, Pointer().y, 1);
    EXPECT_EQ(list.WasClicked(), 1);
    // Activate passes the selected row itself to the callback given to AttachToLayer, so the
    // pointer can be compared with the collection's row.
    list.Activate();
    EXPECT_EQ(chosen, &ten.At(1));
    EXPECT_FALSE(list.MarkerSprite()->Shape()->IsVisible());
    list.SetMarkerVisible(1);
    EXPECT_TRUE(list.MarkerSprite()->Shape()->IsVisible());
    // Still the one sound from the first hover: the wheel, both presses and Activate added none.
    EXPECT_EQ(effects.size(), 1u);
    list.ReleaseGraphics();
}

} // namespace
