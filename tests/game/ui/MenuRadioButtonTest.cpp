/*
 * Feeds numeric key codes, presses and activations straight into push buttons, checkboxes and
 * radio buttons, with no layer, sprites or input manager behind them. Requests to move the focus
 * come back through calls that clear what they return, so the order of those expectations matters.
 * A radio button in a group passes its arrows through it, and the group's axis decides whether an
 * arrow names a neighbour or asks to leave the group.
 */
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuRadioButton.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuButtonTest, ArrowCodesRequestOnceAndOtherCodesNothing)
{
    MenuButton button(0, 0, {});
    for (u32 code : {2u, 4u}) {
        button.OnKey(code);
        EXPECT_EQ(button.TakeNextRequest(), 1) << code;
        EXPECT_EQ(button.TakeNextRequest(), 0) << code;
    }
    for (u32 code : {1u, 3u}) {
        button.OnKey(code);
        EXPECT_EQ(button.TakePreviousRequest(), 1) << code;
    }
    for (u32 code : {9u, 10u, 12u, 0u}) {
        button.OnKey(code);
        EXPECT_EQ(button.TakeNextRequest() | button.TakePreviousRequest(), 0) << code;
    }
}

TEST(MenuButtonTest, ClickNeedsFocusAndEndsWithTheRelease)
{
    u32 calls = 0;
    MenuButton button(0, 0, [&] { ++calls; });
    // The press comes before the focus and is kept: WasClicked turns to 1 once the focus is set,
    // with no second press.
    button.OnPress(0, 0, 1);
    EXPECT_EQ(button.WasClicked(), 0);
    button.SetFocused(1);
    EXPECT_EQ(button.WasClicked(), 1);
    button.CancelPress();
    EXPECT_EQ(button.WasClicked(), 0);
    button.Activate();
    // The single call is from Activate; pressing, focusing and cancelling do not run the callback.
    EXPECT_EQ(calls, 1u);
}

TEST(MenuCheckboxTest, TwoActivationsReturnToTheFirstState)
{
    u32 calls = 0;
    MenuCheckbox box(0, 0, [&] { ++calls; });
    box.Activate();
    EXPECT_EQ(box.IsChecked(), 1);
    box.Activate();
    EXPECT_EQ(box.IsChecked(), 0);
    EXPECT_EQ(calls, 2u);
}

struct RadioRow : ::testing::Test {
    // Declared before the buttons that are given its address, so it is destroyed after them.
    MenuRadioGroup group{1};
    u32 calls = 0;
    MenuRadioButton a{0, 0, [this] { ++calls; }};
    MenuRadioButton b{10, 0, [this] { ++calls; }};
    MenuRadioButton c{20, 0, [this] { ++calls; }};
    void SetUp() override
    {
        a.SetGroup(&group);
        b.SetGroup(&group);
        c.SetGroup(&group);
    }
};

TEST_F(RadioRow, ActivationIsExclusiveButSetCheckedIsNot)
{
    a.SetChecked(1);
    c.SetChecked(1);
    // SetChecked leaves the other buttons alone, so both are checked and the sum is 1 + 1.
    EXPECT_EQ(a.IsChecked() + c.IsChecked(), 2);
    b.Activate();
    EXPECT_EQ(a.IsChecked(), 0);
    EXPECT_EQ(b.IsChecked(), 1);
    EXPECT_EQ(c.IsChecked(), 0);
    b.Activate();
    EXPECT_EQ(b.IsChecked(), 1);
    // Activating the checked button again keeps it checked but still runs the callback.
    EXPECT_EQ(calls, 2u);
}

TEST_F(RadioRow, ArrowsMoveAlongTheRowAndLeaveItAcross)
{
    b.OnKey(4);
    EXPECT_EQ(b.TakeNextRequest(), 1);
    b.OnKey(3);
    EXPECT_EQ(b.TakePreviousRequest(), 1);
    b.OnKey(1);
    EXPECT_EQ(b.PreviousNeighbour(), &a);
    // Reading a neighbour clears it, so the second read gives null.
    EXPECT_EQ(b.PreviousNeighbour(), nullptr);
    b.OnKey(2);
    EXPECT_EQ(b.NextNeighbour(), &c);
    EXPECT_EQ(b.TakeNextRequest(), 0);
}

TEST(MenuRadioGroupTest, ColumnSwapsTheAxesAndStrangersGetNothing)
{
    MenuRadioGroup column(0);
    MenuRadioButton top(0, 0, {}), bottom(0, 10, {}), stranger(0, 20, {});
    top.SetGroup(&column);
    bottom.SetGroup(&column);
    top.OnKey(2);
    EXPECT_EQ(top.TakeNextRequest(), 1);
    top.OnKey(4);
    EXPECT_EQ(top.NextNeighbour(), &bottom);
    bottom.OnKey(3);
    EXPECT_EQ(bottom.PreviousNeighbour(), &top);
    column.OnKey(&stranger, 4);
    column.OnKey(&stranger, 2);
    EXPECT_EQ(stranger.NextNeighbour(), nullptr);
    EXPECT_EQ(stranger.TakeNextRequest(), 0);
    // Without a group a radio button answers like a push button.
    stranger.OnKey(4);
    EXPECT_EQ(stranger.TakeNextRequest(), 1);
}

} // namespace
