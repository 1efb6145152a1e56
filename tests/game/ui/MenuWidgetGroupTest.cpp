/*
 * Checks a widget group's focus order, key handling, pulse, hovering and pressing against plain
 * rectangles, with no screen or input manager. The tests call the group directly and compare its
 * focus index with a log written by the widgets and the sound effects caught by an observer. The
 * pulse depends on time, which a manual clock supplies through a timer installed in the engine for
 * the length of a test.
 */
#include "ui/MenuButton.h"
#include "ui/MenuWidgetGroup.h"
#include "ui/UiFeedback.h"

#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A control over a rectangle that records what the group asks of it; the press protocol is the
// button family's own.
class FakeWidget : public MenuFocusable {
public:
    // Kind 3 is the default; the tests use 1 for a slider and 2 for a list. The log is held by
    // reference and has to outlive the widget.
    FakeWidget(std::string name, std::vector<std::string>& log, f32 x, f32 y, f32 w, f32 h, u32 kind = 3)
        : name_(std::move(name)), log_(log), x_(x), y_(y), w_(w), h_(h), kind_(kind)
    {
    }
    void SetPulse(f32 pulse) override { lastPulse = pulse; }
    // Sets the flag without logging, so focus moves leave the log empty and tests can expect exact
    // activations.
    void SetFocused(u8 on) override { focused_ = on; }
    void Activate() override { log_.push_back(name_ + ".activate"); }
    // The edges belong to the rectangle.
    u8 Contains(f32 x, f32 y) override { return x_ <= x && x <= x_ + w_ && y_ <= y && y <= y_ + h_; }
    void OnHover(f32, f32) override { log_.push_back(name_ + ".hover"); }
    u32 Kind() override { return kind_; }
    // A slider counts as clicked for as long as it has the focus; the other kinds follow the base
    // class's press protocol.
    u8 WasClicked() override { return kind_ == 1 ? focused_ : MenuFocusable::WasClicked(); }

    // Lies outside the range of 0.1 to 0.6 that the pulse moves in, so a widget that was never
    // given a pulse can be told apart.
    f32 lastPulse = -1.0f;

private:
    std::string name_;
    std::vector<std::string>& log_;
    f32 x_, y_, w_, h_;
    u32 kind_;
};

class MenuWidgetGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiFeedback::SetEffectObserver([this](SoundEffectId id) { effects.push_back(id); });
        timer = std::make_unique<Ostrel::Timer>(&clock);
        Ostrel::Engine::Instance().timer = timer.get();
    }
    // The observer captures this fixture and the engine holds a bare pointer to its timer; both
    // outlive the test, so both are cleared here.
    void TearDown() override
    {
        UiFeedback::SetEffectObserver({});
        Ostrel::Engine::Instance().timer = nullptr;
    }
    // Three controls in a column, 10 units high with gaps.
    void AddColumn(u32 count = 3)
    {
        // Control i covers y from 20i to 20i + 10: 0 to 10, 20 to 30 and 40 to 50. So (5, 25) hits
        // w1, (5, 45) hits w2 and (50, 50) hits nothing.
        for (u32 i = 0; i < count; ++i) {
            widgets.push_back(std::make_unique<FakeWidget>("w" + std::to_string(i), log, 0.0f,
                                                           static_cast<f32>(i) * 20.0f, 10.0f, 10.0f));
            group.Add(widgets.back().get());
        }
    }
    void Frame(u32 ms)
    {
        // The clock has to move before the timer's update, which is what picks up the elapsed
        // time.
        clock.Advance(ms);
        timer->Update();
    }
    u8 Focused(u32 i) { return widgets[i]->IsFocused(); }

    Ostrel::ManualClock clock;
    std::unique_ptr<Ostrel::Timer> timer;
    std::vector<SoundEffectId> effects;
    std::vector<std::string> log;
    // Held by pointer so that the addresses given to the group stay valid while the vector grows.
    // The group is declared after them and is destroyed first.
    std::vector<std::unique_ptr<FakeWidget>> widgets;
    MenuWidgetGroup group;
};

TEST_F(MenuWidgetGroupTest, FocusOrderWrapsAtBothEnds)
{
    AddColumn();
    EXPECT_EQ(Focused(0), 1);
    group.FocusPrevious();
    EXPECT_EQ(group.Focus(), 2);
    EXPECT_EQ(Focused(0), 0);
    EXPECT_EQ(Focused(2), 1);
    group.FocusNext();
    EXPECT_EQ(group.Focus(), 0);
    EXPECT_EQ(Focused(0), 1);
    EXPECT_EQ(Focused(2), 0);
}

TEST_F(MenuWidgetGroupTest, OneControlRefocusesItself)
{
    AddColumn(1);
    group.FocusNext();
    EXPECT_EQ(group.Focus(), 0);
    // Next and previous both land on the control being left, which must still end up focused.
    EXPECT_EQ(Focused(0), 1);
    group.FocusPrevious();
    EXPECT_EQ(Focused(0), 1);
}

TEST_F(MenuWidgetGroupTest, FocusAfterAStrangerOnlyUnfocuses)
{
    AddColumn();
    FakeWidget stranger("x", log, 0, 0, 1, 1);
    group.FocusAfter(&stranger);
    // The index stays at 0 although the control there has lost its focus flag.
    EXPECT_EQ(group.Focus(), 0);
    EXPECT_EQ(Focused(0), 0);
    group.FocusAfter(widgets[1].get());
    EXPECT_EQ(group.Focus(), 2);
    group.FocusBefore(widgets[0].get());
    // Before the first control comes the last one, so this wraps from 0 to 2.
    EXPECT_EQ(group.Focus(), 2);
    EXPECT_EQ(Focused(2), 1);
}

TEST_F(MenuWidgetGroupTest, EscapeWinsOverTheWheelAndRunsTheBackCallback)
{
    AddColumn();
    EXPECT_TRUE(group.HandleKeyInput(true, 10));
    // Without a back callback escape still counts as used and plays its effect. The wheel code
    // passed with it adds no SoundButton1.
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton2});
    u32 backs = 0;
    group.SetBackCallback([&] { ++backs; });
    EXPECT_TRUE(group.HandleKeyInput(true, 9));
    EXPECT_EQ(backs, 1u);
    EXPECT_EQ(group.Focus(), 0);
    EXPECT_FALSE(group.HandleKeyInput(false, MenuWidgetGroup::NoWheel));
}

TEST_F(MenuWidgetGroupTest, WheelOverAButtonOnlyPlaysTheEffect)
{
    AddColumn();
    EXPECT_TRUE(group.HandleKeyInput(false, 10));
    EXPECT_TRUE(group.HandleKeyInput(false, 9));
    EXPECT_EQ(effects, (std::vector<SoundEffectId>{SoundButton1, SoundButton1}));
    EXPECT_EQ(group.Focus(), 0);
    EXPECT_EQ(Focused(0), 1);
}

TEST_F(MenuWidgetGroupTest, PulseRisesTurnsAndClamps)
{
    AddColumn(1);
    Frame(16);
    group.UpdateHover(5, 5);
    // The pulse starts at 0.1 and moves by 0.0007 per millisecond: 0.1 + 16 * 0.0007 = 0.1112.
    EXPECT_NEAR(group.Pulse(), 0.1112f, 1e-6);
    EXPECT_FLOAT_EQ(widgets[0]->lastPulse, group.Pulse());
    Frame(2000);
    group.UpdateHover(5, 5);
    // 2000 ms would add 1.4, so the pulse stops at 0.6 and turns downwards.
    EXPECT_FLOAT_EQ(group.Pulse(), 0.6f);
    EXPECT_FLOAT_EQ(group.Direction(), -1.0f);
    Frame(2000);
    group.UpdateHover(50, 50);
    // The way down is cut off at 0.1 in the same manner. The pulse runs on although the pointer is
    // over no control.
    EXPECT_FLOAT_EQ(group.Pulse(), 0.1f);
    EXPECT_FLOAT_EQ(group.Direction(), 1.0f);
}

TEST_F(MenuWidgetGroupTest, PointerLeavingKeepsTheIndexAndReturningRefocuses)
{
    AddColumn();
    group.UpdateHover(5, 25);
    EXPECT_EQ(group.Focus(), 1);
    EXPECT_EQ(effects.size(), 1u);
    group.UpdateHover(5, 25);
    EXPECT_EQ(effects.size(), 1u) << "resting on the focused control is silent";
    group.UpdateHover(50, 50);
    EXPECT_EQ(group.Focus(), 1);
    EXPECT_EQ(Focused(1), 0);
    group.UpdateHover(5, 25);
    EXPECT_EQ(Focused(1), 1);
    // The index was still 1, but the focus flag had been cleared, so coming back counts as a new
    // focus and plays the effect again.
    EXPECT_EQ(effects.size(), 2u);
}

TEST_F(MenuWidgetGroupTest, OverlapFirstInOrderWinsAndLaterListsAreNotHovered)
{
    widgets.push_back(std::make_unique<FakeWidget>("a", log, 0, 0, 10, 10));
    widgets.push_back(std::make_unique<FakeWidget>("list", log, 0, 0, 10, 10, 2));
    group.Add(widgets[0].get());
    group.Add(widgets[1].get());
    group.UpdateHover(5, 5);
    EXPECT_EQ(group.Focus(), 0);
    // Both rectangles are the same; the first control takes the pointer and the list behind it is
    // not told.
    EXPECT_TRUE(log.empty());
    group.UpdateHover(50, 50);
    // With no control under the pointer the list gets the hover call, even though the point lies
    // outside it.
    EXPECT_EQ(log, std::vector<std::string>{"list.hover"});
}

TEST_F(MenuWidgetGroupTest, QuickClickActivatesAndAStalePressDoesNot)
{
    AddColumn();
    EXPECT_TRUE(group.PressAt(5, 25));
    EXPECT_EQ(group.Focus(), 1);
    EXPECT_TRUE(group.ReleaseAt(5, 25));
    EXPECT_EQ(log, std::vector<std::string>{"w1.activate"});
    // One effect for the whole click: the press moved the focus to w1 without playing
    // SoundButton1.
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton2});
    // Press, drag off, release outside: the press is over, a later bare release does nothing.
    group.PressAt(5, 25);
    group.DragAt(5, 25);
    EXPECT_FALSE(group.ReleaseAt(50, 50));
    // Used, because the pointer is over a control, but nothing is activated: the release outside
    // ended the press.
    EXPECT_TRUE(group.ReleaseAt(5, 25));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuWidgetGroupTest, DragOntoAControlFocusesItAndReleaseActivates)
{
    AddColumn();
    EXPECT_FALSE(group.PressAt(50, 50));
    // The button went down over nothing; dragging onto w2 focuses it and arms it as a press would,
    // so the release activates it.
    EXPECT_TRUE(group.DragAt(5, 45));
    EXPECT_EQ(group.Focus(), 2);
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton1});
    group.ReleaseAt(5, 45);
    EXPECT_EQ(log, std::vector<std::string>{"w2.activate"});
}

TEST_F(MenuWidgetGroupTest, SliderFocusedOnTheFirstHeldFrameActivatesFromTheSecond)
{
    AddColumn(1);
    widgets.push_back(std::make_unique<FakeWidget>("slider", log, 0, 20, 10, 10, 1));
    group.Add(widgets.back().get());
    group.DragAt(5, 25);
    EXPECT_TRUE(log.empty());
    group.DragAt(5, 25);
    group.DragAt(5, 25);
    // Three held frames give two activations, because the first one only moves the focus to the
    // slider. No release is needed.
    EXPECT_EQ(log, (std::vector<std::string>{"slider.activate", "slider.activate"}));
}

} // namespace
