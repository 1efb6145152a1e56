/*
 * Sends pointer and key events to the game input manager and lets a widget group of one push
 * button and two radio buttons react to them. The callbacks write names to a shared log, which
 * shows what was activated and in what order. A frame clears the previous input, delivers its
 * events and then asks the group, which looks at the pointer only when the keys used nothing.
 */
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/Sprite.h"
#include "support/GlTestScreen.h"
#include "ui/MenuButton.h"
#include "ui/MenuRadioButton.h"
#include "ui/MenuWidgetGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A column of controls on a GUI layer of a real screen, driven frame by frame through the game
// input manager's listener calls as the engine makes them.
class MenuWidgetGroupInputTest : public ::testing::Test {
protected:
    // The screen, camera and layer come first because Build puts sprites on layer 0. The order of
    // the Add calls sets the focus indexes: start is 0, easy 1 and hard 2.
    void SetUp() override
    {
        screen = std::make_unique<testsupport::GlTestScreen>(1024, 768);
        ASSERT_TRUE(screen->Ready());
        GLayerManager::Instance()->CreateCamera();
        GLayerManager::Instance()->AddLayers(1);
        start.Build(0, Quad(), Quad(), u"Start", 1.0f);
        easy.SetGroup(&difficulty);
        hard.SetGroup(&difficulty);
        easy.Build(0, u"Easy", Quad(), Quad(), Quad());
        hard.Build(0, u"Hard", Quad(), Quad(), Quad());
        group.Add(&start);
        group.Add(&easy);
        group.Add(&hard);
        group.SetBackCallback([this] { log.push_back("back"); });
    }
    // The controls release their sprites while the layer manager still exists, and the screen goes
    // last, after the managers that worked on it.
    void TearDown() override
    {
        start.ReleaseGraphics();
        easy.ReleaseGraphics();
        hard.ReleaseGraphics();
        GInputManager::DeleteInstance();
        GSoundManager::DeleteInstance();
        GLayerManager::DeleteInstance();
        screen.reset();
    }
    // With this height and the controls' own y of 0, 0.1 and 0.2, the points at y 0.02, 0.12 and
    // 0.22 used below fall on start, easy and hard.
    static Sprite* Quad() { return new Sprite(0, 0, 0.3f, 0.08f); }
    // The listener calls take pixels, so the world point is converted through the layer manager
    // first.
    static Ostrel::PointerState At(f32 x, f32 y)
    {
        GLayerManager* layers = GLayerManager::Instance();
        return {1, static_cast<f32>(layers->WorldToPixelsX(x)), static_cast<f32>(layers->WorldToPixelsY(y))};
    }
    // One frame: the events, then the group as a screen calls it.
    template <class Events>
    bool Frame(Events&& events)
    {
        GInputManager* input = GInputManager::Instance();
        // Resetting after the events instead would wipe them before the group could read them.
        input->ResetFrame();
        events(*input);
        return group.HandleKeys() || group.HandleMouse();
    }
    // The move goes first, so that the pointer is already at the point when the button event
    // arrives. The member pointer selects press, hold or release.
    bool Button(void (GInputManager::*event)(u8, Ostrel::PointerState*), f32 x, f32 y)
    {
        return Frame([&](GInputManager& in) {
            Ostrel::PointerState s = At(x, y);
            in.OnPointerMoved(&s);
            (in.*event)(InputCode::Primary, &s);
        });
    }

    std::unique_ptr<testsupport::GlTestScreen> screen;
    std::vector<std::string> log;
    MenuButton start{0.0f, 0.0f, [this] { log.push_back("start"); }};
    MenuRadioGroup difficulty{0};
    MenuRadioButton easy{0.0f, 0.1f, [this] { log.push_back("easy"); }};
    MenuRadioButton hard{0.0f, 0.2f, [this] { log.push_back("hard"); }};
    MenuWidgetGroup group;
};

TEST_F(MenuWidgetGroupInputTest, QuickClickAndRadioExclusivity)
{
    EXPECT_TRUE(Button(&GInputManager::OnKeyPressed, 0.1f, 0.02f));
    EXPECT_TRUE(Button(&GInputManager::OnKeyReleased, 0.1f, 0.02f));
    EXPECT_EQ(log, std::vector<std::string>{"start"}) << "press and release in consecutive frames";
    Button(&GInputManager::OnKeyPressed, 0.1f, 0.12f);
    // A held frame between press and release adds no activation: easy is logged once.
    Button(&GInputManager::OnKeyHeld, 0.1f, 0.12f);
    Button(&GInputManager::OnKeyReleased, 0.1f, 0.12f);
    Button(&GInputManager::OnKeyPressed, 0.1f, 0.22f);
    Button(&GInputManager::OnKeyReleased, 0.1f, 0.22f);
    EXPECT_EQ(easy.IsChecked(), 0);
    EXPECT_EQ(hard.IsChecked(), 1);
    EXPECT_EQ(group.Focus(), 2);
    // A release without its press does nothing.
    EXPECT_TRUE(Button(&GInputManager::OnKeyReleased, 0.1f, 0.12f));
    // The release over easy was reported as used, yet the log still ends with hard.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "easy", "hard"}));
}

TEST_F(MenuWidgetGroupInputTest, EscapeRunsTheBackActionBeforeTheWheel)
{
    EXPECT_TRUE(Frame([](GInputManager& in) {
        Ostrel::PointerState s;
        in.OnKeyPressed(InputCode::Escape, &s);
        in.OnKeyPressed(InputCode::WheelDown, &s);
    }));
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    // The escape does not carry over: the next frame starts with a reset and finds nothing to
    // handle.
    EXPECT_FALSE(Frame([](GInputManager&) {}));
}

TEST_F(MenuWidgetGroupInputTest, HoverFocusesAndLeavingUnfocuses)
{
    Frame([&](GInputManager& in) {
        Ostrel::PointerState s = At(0.1f, 0.22f);
        in.OnPointerMoved(&s);
    });
    EXPECT_EQ(group.Focus(), 2);
    EXPECT_EQ(hard.IsFocused(), 1);
    EXPECT_EQ(start.IsFocused(), 0);
    Frame([&](GInputManager& in) {
        Ostrel::PointerState s = At(0.45f, 0.45f);
        in.OnPointerMoved(&s);
    });
    // Leaving clears the control's focus flag but not the group's index, so the two have to be
    // checked separately.
    EXPECT_EQ(group.Focus(), 2);
    EXPECT_EQ(hard.IsFocused(), 0);
}

} // namespace
