/*
 * Builds small trees of windows, buttons and labels, drives them through a window manager and
 * checks placing, looks, focus, callbacks, clicks and style names. The fixture holds one manager
 * with one style, and its AddWindow helper makes a window with a row of buttons and runs one
 * update. Each such button reports to a shared recorder through plain function pointers, so a test
 * can compare the log of events with the expected one. The recorder also keeps the buttons in
 * order of creation, and this order gives both their names in the log and their digits in the
 * focus string. Changes to places, styles and looks are read back only after another Update.
 */
#include "gui/UIButton.h"
#include "gui/UILabel.h"
#include "gui/UIWindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel;
using namespace Ostrel::Gui;

namespace {

using Log = std::vector<std::string>;

// Records "<event> <name>" for each callback run.
struct Recorder {
    Log log;
    static void Record(void* target, UIComponent* component, const char* event)
    {
        // The target is the pointer handed to SetCallback. The cast holds because AddWindow passes
        // the address of the recorder there.
        auto* self = static_cast<Recorder*>(target);
        self->log.push_back(std::string(event) + " " + self->Name(component));
    }
    std::string Name(UIComponent* component) const
    {
        // The number counts creation over all windows, not the place within one window: with one
        // button in each of two windows, the second window's button is button1.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == component)
                return "button" + std::to_string(i);
        }
        return "group";
    }
    // Not owned. A test that deletes a button must also erase its entry, or Focus() would read a
    // deleted object.
    std::vector<UIComponent*> buttons;
};

void OnActivated(void* target, UIComponent* component)
{
    Recorder::Record(target, component, "activated");
}
void OnToggled(void* target, UIComponent* component)
{
    Recorder::Record(target, component, "toggled");
}

// A window manager with one style and windows of buttons laid out in a row.
class UIKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_.AddStyle(std::make_unique<UIStyle>("plain"));
        // The unique_ptr has been moved into the manager, so the raw pointer is asked back by
        // name.
        style_ = manager_.FindStyle("plain");
    }

    UIWindow* AddWindow(const std::string& name, int buttons, f32 x = 0.0f)
    {
        // The height differs from the width so that a mix-up of the axes shows: a child size of
        // 0.2 by 0.2 becomes 0.2 wide but 0.1 high.
        auto* window = new UIWindow(name, x, 0.0f, 1.0f, 0.5f);
        window->SetStyle(style_);
        // Components start unplaced: their owner asks for the first placing.
        window->SetFlags(FlagShown | FlagGeometryChanged);
        for (int i = 0; i < buttons; ++i) {
            // The left edges are the fractions 0.1, 0.4 and 0.7 with a width of 0.2, so neighbours
            // have gaps between them. A fourth button would start at 1.0, the right edge of the
            // window.
            auto* button = new UIButton(0.1f + 0.3f * static_cast<f32>(i), 0.5f, 0.2f, 0.2f);
            button->SetFlags(FlagShown);
            button->SetCallback(EventActivated, &recorder_, &OnActivated);
            button->SetCallback(EventToggled, &recorder_, &OnToggled);
            window->AddChild(button);
            recorder_.buttons.push_back(button);
        }
        manager_.AddWindow(window);
        // One update runs before the window is handed out, so tests can read positions and looks
        // at once.
        manager_.Update(16.0f);
        return window;
    }
    // Which buttons have the focus, as a string of 0 and 1.
    std::string Focus() const
    {
        // One digit per button over all windows: "01" with two windows of one button means that
        // the second window's button has the focus.
        std::string focus;
        for (UIComponent* button : recorder_.buttons)
            focus += button->HasFlags(FlagFocused) ? '1' : '0';
        return focus;
    }

    UIWindowManager manager_;
    UIStyle* style_ = nullptr;
    Recorder recorder_;
};

} // namespace

TEST_F(UIKitTest, AComponentWithoutAStyleUpItsParentsStaysInvisible)
{
    // Built by hand, since AddWindow would give the window a style. Shown is only a request:
    // without a style neither part becomes visible.
    auto* window = new UIWindow("Bare", 0.0f, 0.0f, 1.0f, 1.0f);
    window->SetFlags(FlagShown);
    auto* button = new UIButton(0.0f, 0.0f, 0.5f, 0.5f);
    button->SetFlags(FlagShown);
    window->AddChild(button);
    manager_.AddWindow(window);
    manager_.Update(16.0f);
    manager_.Draw();
    EXPECT_FALSE(window->HasFlags(FlagStyled));
    EXPECT_FALSE(button->HasFlags(FlagStyled));
    EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(button->quad->IsVisible());
    EXPECT_FALSE(window->quad->IsVisible());
    // Being in the scene does not depend on being visible: the quad is there already, only hidden.
    EXPECT_TRUE(window->Scene().Contains(button->quad.Get()));

    // An own style is enough for the button, whatever its parent has.
    button->SetStyle(style_);
    manager_.Update(16.0f);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->quad->IsVisible());
    // A style serves the component and those below it, so the button's own style does nothing for
    // its parent.
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(UIKitTest, ChildrenArePlacedAtFractionsOfTheirParent)
{
    UIWindow* window = AddWindow("Main", 2, -0.5f);
    // Button 1 starts at the fraction 0.4 across and 0.5 down. In a window at (-0.5, 0) of size
    // 1.0 by 0.5 that gives x = -0.1 and y = 0.25.
    const Vector2 position = recorder_.buttons[1]->GetPosition();
    EXPECT_FLOAT_EQ(position.x, -0.5f + 0.4f * 1.0f);
    EXPECT_FLOAT_EQ(position.y, 0.0f + 0.5f * 0.5f);
    const Vector2 size = recorder_.buttons[1]->GetSize();
    EXPECT_FLOAT_EQ(size.x, 0.2f);
    EXPECT_FLOAT_EQ(size.y, 0.1f);

    // Moving the window places its children again.
    window->SetPlace(0.0f, 0.25f);
    manager_.Update(16.0f);
    // The fractions stay the same and only the origin moves: 0 + 0.4 gives 0.4, and 0.25 + 0.25
    // gives 0.5.
    EXPECT_FLOAT_EQ(recorder_.buttons[1]->GetPosition().x, 0.4f);
    EXPECT_FLOAT_EQ(recorder_.buttons[1]->GetPosition().y, 0.5f);
}

TEST_F(UIKitTest, StatesFallBackToTheNormalLookAndTheFocusedLookIsUsedWhenGiven)
{
    AddWindow("Main", 1);
    auto* button = static_cast<UIButton*>(recorder_.buttons[0]);
    // Holding a reference keeps this appearance alive, so the later comparison of pointers cannot
    // match a new object at the same address.
    const RefPtr<Appearance> normal = button->quad->GetAppearance();
    ASSERT_TRUE(normal && normal->material);
    EXPECT_EQ(normal->material->background, (Colour{255, 255, 255, 255}));
    EXPECT_EQ(normal->material->blend, 1);

    button->SetFocused(1, 0);
    manager_.Update(16.0f);
    EXPECT_EQ(button->State(), UIStyle::Focused);
    EXPECT_EQ(button->quad->GetAppearance(), normal) << "no focused material: the normal look";

    style_->EnsureMaterial(UIStyle::Focused).background = {1, 2, 3, 4};
    style_->TexCoords(UIStyle::Focused) = {0.5f, 0.5f, 1.0f, 1.0f};
    // The state is still Focused, so the flag is what asks the next update to choose the look
    // again after the style was edited.
    button->SetFlags(FlagAppearanceChanged);
    manager_.Update(16.0f);
    ASSERT_TRUE(button->quad->GetAppearance()->material);
    EXPECT_EQ(button->quad->GetAppearance()->material->background, (Colour{1, 2, 3, 4}));
    EXPECT_EQ(button->quad->GetTextureRect().u0, 0.5f);

    // The button's own coordinates win over those of the style: u1 becomes 0.25 although the
    // focused look, still in use, says 1.0.
    button->SetTexCoords(0.0f, 0.0f, 0.25f, 0.25f);
    button->SetFlags(FlagAppearanceChanged);
    manager_.Update(16.0f);
    EXPECT_EQ(button->quad->GetTextureRect().u1, 0.25f) << "explicit texture coordinates stay";
}

TEST_F(UIKitTest, MovingForwardFocusesEachButtonThenLeavesTheWindow)
{
    UIWindow* window = AddWindow("Main", 3);
    EXPECT_TRUE(window->MoveFocus(DirectionNext, 0));
    EXPECT_EQ(Focus(), "100");
    EXPECT_TRUE(window->MoveFocus(DirectionNext, 0));
    EXPECT_EQ(Focus(), "010");
    // In a row of buttons, down goes the same way as next.
    EXPECT_TRUE(window->MoveFocus(DirectionDown, 0));
    EXPECT_EQ(Focus(), "001");
    // False means that the search ran off the end. The last button loses the focus too and the
    // index returns to -1, so the next call starts from an end again.
    EXPECT_FALSE(window->MoveFocus(DirectionNext, 0));
    EXPECT_EQ(Focus(), "000");
    EXPECT_EQ(window->FocusIndex(), -1);

    // Backward starts at the last child; with wrapping the search goes round.
    EXPECT_TRUE(window->MoveFocus(DirectionPrevious, 0));
    EXPECT_EQ(Focus(), "001");
    // Dropping the focus makes the next forward step start at button 0. Going backward from there
    // with wrapping set to 1 then reaches button 2.
    window->LoseFocus();
    window->MoveFocus(DirectionNext, 1);
    window->MoveFocus(DirectionPrevious, 1);
    EXPECT_EQ(Focus(), "001") << "backward from the first wraps to the last";
}

TEST_F(UIKitTest, AGroupWhoseChildrenCannotTakeTheFocusGivesUpEvenWithWrapping)
{
    UIWindow* window = AddWindow("Main", 0);
    window->AddChild(new UILabel(0, 0, 1, 1));
    window->AddChild(new UILabel(0, 0, 1, 1));
    // No label accepts the focus, so a wrapping search has to stop after a full round instead of
    // going on for ever.
    EXPECT_FALSE(window->MoveFocus(DirectionNext, 1));
    EXPECT_FALSE(window->MoveFocus(DirectionPrevious, 1));
    EXPECT_EQ(window->FocusIndex(), -1);

    // Without children a group takes the focus once, like a leaf.
    UIGroup empty(0, 0, 1, 1);
    EXPECT_TRUE(empty.MoveFocus(DirectionNext, 0));
    // The group already has the focus from the first call, so there is nowhere further to go
    // within it.
    EXPECT_FALSE(empty.MoveFocus(DirectionNext, 0));
}

TEST_F(UIKitTest, RemovingTheMiddleChildPutsTheLastInItsPlace)
{
    UIWindow* window = AddWindow("Main", 3);
    UIComponent* middle = recorder_.buttons[1];
    // The focus goes to button 0, which stays in the window. Removing another child clears the
    // focus all the same, as the index of -1 and "000" below show.
    window->MoveFocus(DirectionNext, 0);
    window->RemoveChild(middle);
    EXPECT_EQ(window->Children(), (std::vector<UIComponent*>{recorder_.buttons[0], recorder_.buttons[2]}));
    EXPECT_EQ(window->FocusIndex(), -1);
    EXPECT_EQ(Focus(), "000");
    EXPECT_EQ(middle->Parent(), nullptr);
    EXPECT_FALSE(window->Scene().Contains(static_cast<UIButton*>(middle)->quad.Get()));
    // After the removal the child belongs to the caller. The delete comes after the checks because
    // Focus() and the scene check still read the button.
    delete middle;
    recorder_.buttons.erase(recorder_.buttons.begin() + 1);

    // Adding a child twice keeps one entry; a child of another group moves over.
    window->AddChild(recorder_.buttons[0]);
    EXPECT_EQ(window->Children().size(), 2u);
    UIWindow* other = AddWindow("Other", 0);
    // No RemoveChild is needed first: adding takes the button out of the old window's list and
    // changes its parent.
    other->AddChild(recorder_.buttons[0]);
    EXPECT_EQ(window->Children().size(), 1u);
    EXPECT_EQ(recorder_.buttons[0]->Parent(), other);
}

TEST_F(UIKitTest, AToggleFlipsAndRunsBothCallbacksAPlainButtonOnlyItsOwn)
{
    AddWindow("Main", 2);
    recorder_.buttons[0]->SetFlags(FlagToggle);
    // For a toggle, one activation logs "toggled" before "activated". Two activations bring the
    // checked flag back to where it began.
    recorder_.buttons[0]->Fire(EventActivated);
    EXPECT_TRUE(recorder_.buttons[0]->HasFlags(FlagChecked));
    recorder_.buttons[0]->Fire(EventActivated);
    EXPECT_FALSE(recorder_.buttons[0]->HasFlags(FlagChecked));
    recorder_.buttons[1]->Fire(EventActivated);
    EXPECT_EQ(recorder_.log, (Log{"toggled button0", "activated button0", "toggled button0", "activated button0",
                                  "activated button1"}));

    // Pressed and released states, and the checked looks.
    recorder_.buttons[0]->Fire(EventPressed);
    EXPECT_EQ(static_cast<UIButton*>(recorder_.buttons[0])->State(), UIStyle::Pressed);
    // This is the third activation: the flag went on, off and now on again, so the state leaves
    // Pressed for Checked.
    recorder_.buttons[0]->Fire(EventActivated);
    EXPECT_EQ(static_cast<UIButton*>(recorder_.buttons[0])->State(), UIStyle::Checked);
}

TEST_F(UIKitTest, NavigatingPastTheEndOfTheActiveWindowActivatesTheNextOne)
{
    UIWindow* first = AddWindow("First", 1);
    UIWindow* second = AddWindow("Second", 1, 1.0f);
    // Of two windows, index 1 is the front one, and a newly added window goes there.
    EXPECT_EQ(manager_.WindowAt(1), second);
    manager_.Navigate(DirectionNext);
    EXPECT_EQ(manager_.ActiveWindow(), first);
    EXPECT_EQ(manager_.WindowAt(1), first) << "the active window is brought to the front";
    EXPECT_EQ(Focus(), "10");

    // The first window's only button already has the focus, so moving on fails there and the
    // search goes to the next window.
    manager_.Navigate(DirectionNext);
    EXPECT_EQ(manager_.ActiveWindow(), second);
    EXPECT_EQ(manager_.WindowAt(1), second);
    EXPECT_EQ(Focus(), "01");

    // A window that is not shown is passed over.
    first->ClearFlags(FlagShown);
    manager_.Navigate(DirectionNext);
    EXPECT_EQ(manager_.ActiveWindow(), second);
    EXPECT_EQ(Focus(), "00");
    EXPECT_EQ(manager_.FindWindow("First"), first);
    EXPECT_EQ(manager_.FindWindow("Third"), nullptr);
}

TEST_F(UIKitTest, ClicksActivateTheFocusedElementOrWhatLiesUnderThem)
{
    UIWindow* window = AddWindow("Main", 2);
    manager_.Click(2000.0f, -5.0f);
    EXPECT_TRUE(recorder_.log.empty()) << "no active window";

    manager_.Navigate(DirectionNext);
    // The point lies far outside the window, yet the focused button fires.
    manager_.Click(1000.0f, -5.0f);
    EXPECT_EQ(recorder_.log, (Log{"activated button0"}));

    // A shallow hit test moves the focus to the button under the point; a click there fires it.
    const Vector2 second = recorder_.buttons[1]->GetPosition();
    // The hit test is not a mere query: it also moves the focus from button 0 to button 1. The
    // offset of 0.01 puts the point just inside the button's corner.
    EXPECT_EQ(window->HitTest(second.x + 0.01f, second.y + 0.01f, 0), recorder_.buttons[1]);
    EXPECT_EQ(Focus(), "01");
    manager_.Click(second.x, second.y);
    EXPECT_EQ(recorder_.log, (Log{"activated button0", "activated button1"}));

    // A click that misses deactivates the window.
    manager_.Click(0.95f, 0.05f);
    EXPECT_EQ(manager_.ActiveWindow(), nullptr);
    EXPECT_EQ(window->HitTest(5.0f, 5.0f, 0), nullptr);
}

TEST_F(UIKitTest, StylesKeepTheirFirstOwnerOfAName)
{
    EXPECT_FALSE(manager_.AddStyle(std::make_unique<UIStyle>("plain")));
    EXPECT_EQ(manager_.FindStyle("plain"), style_);
    EXPECT_EQ(manager_.FindStyle("none"), nullptr);
    // The result is not a sum of separate bits: 0x0A and 0x14 together make 0x1E, but their
    // results 0x48 and 0x120 would combine to 0x168, not 0x90. Bits that are set together select
    // another flag.
    EXPECT_EQ(UIText::LayoutFlags(0x1E), 0x90u);
    EXPECT_EQ(UIText::LayoutFlags(0x0A), 0x48u);
    EXPECT_EQ(UIText::LayoutFlags(0x09), 0x41u);
    EXPECT_EQ(UIText::LayoutFlags(0x14), 0x120u);
}
