/*
 * Drives the button bar with simulated pointer input and looks at visible slots, consumed
 * releases, click handlers and sounds. BarScreen fills slots when it is activated, so pushing and
 * popping it on the GameStateManager shows what the bar keeps between screens. The remaining tests
 * call the bar directly with no screen on the stack. A click needs a press and a release in
 * separate frames, with HandleInput called in both. The handlers report through one counter in the
 * fixture.
 */
#include "ui/GameStateManager.h"
#include "ui/IGameState.h"
#include "shell/Sprite.h"
#include "ui/BottomMenu.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A screen that fills the bar's slots it is given when it is activated.
class BarScreen : public IGameState {
public:
    BarScreen(bool upper, bool corner, int& clicks) : upper_(upper), corner_(corner), clicks_(clicks) {}
    void Load() override {}
    void Unload() override {}
    // The handlers capture this screen, so they may run only while it is alive. Setting them on
    // each activation also brings them back when a screen above is popped.
    void Activate() override
    {
        BottomMenu* bar = BottomMenu::Instance();
        if (upper_) {
            bar->SetUpperButton(u"Upper", [this] { ++clicks_; });
            bar->ShowUpperButton();
        }
        if (corner_) {
            // Adds ten where the upper button adds one, so a single total tells which handlers
            // ran: 11 means one click on each.
            bar->SetCornerButton(u"Back", [this] { clicks_ += 10; });
            bar->ShowCornerButton();
        }
    }
    void Deactivate() override {}
    bool HandleInput() override { return false; }
    void Draw() override {}
    void Update() override {}

private:
    bool upper_;
    bool corner_;
    int& clicks_;
};

class BottomMenuTest : public OverlayFixture {
protected:
    void TearDown() override
    {
        // The screens go before their manager, and both go before the base fixture is torn down,
        // because the screens reach the bar through its singleton.
        if (GameStateManager::Exists())
            GameStateManager::Instance()->Pop(static_cast<u8>(GameStateManager::Instance()->Size()));
        GameStateManager::DeleteInstance();
        OverlayFixture::TearDown();
    }
    static BottomMenu& Bar() { return *BottomMenu::Instance(); }
    // The position is the button's top left corner, so half the size is added on both axes to get
    // a point well inside it. This works for hidden buttons too, as their quads keep their place.
    static std::pair<f32, f32> Centre(BottomMenu::Slot slot)
    {
        const TexButton& button = *Bar().Button(slot);
        const auto at = button.NormalSprite()->Shape()->GetPosition();
        return {at.x + button.GetWidth() / 2, at.y + button.GetHeight() / 2};
    }
    static bool Visible(BottomMenu::Slot slot) { return Bar().Button(slot)->NormalSprite()->Shape()->IsVisible(); }
    // The bar's results for the press frame and the release frame.
    static std::pair<bool, bool> PressAndRelease(f32 pressX, f32 pressY, f32 releaseX, f32 releaseY)
    {
        // HandleInput has to run before NextFrame in each half, so that it sees the press or
        // release in the frame in which it happens.
        MoveTo(pressX, pressY);
        PressPrimary(pressX, pressY);
        const bool pressTaken = Bar().HandleInput();
        NextFrame();
        MoveTo(releaseX, releaseY);
        ReleasePrimary(releaseX, releaseY);
        const bool releaseTaken = Bar().HandleInput();
        NextFrame();
        return {pressTaken, releaseTaken};
    }

    int clicks = 0;
};

TEST_F(BottomMenuTest, ButtonsStackInTheBottomRightCorner)
{
    GLayerManager* layers = GLayerManager::Instance();
    const TexButton& corner = *Bar().Button(BottomMenu::Corner);
    const auto at = corner.NormalSprite()->Shape()->GetPosition();
    EXPECT_NEAR(at.x + corner.GetWidth(), layers->ViewRight(), 1e-5f);
    const auto upper = Bar().Button(BottomMenu::Upper)->NormalSprite()->Shape()->GetPosition();
    // Three slots are stacked, so the upper one starts three button heights above the bottom edge.
    // It lies two slots above the corner button, which is 92 pixels, or 46 for each slot.
    EXPECT_NEAR(upper.y, layers->ViewBottomEdge() - 3 * corner.GetHeight(), 1e-5f);
    EXPECT_NEAR(at.y - upper.y, layers->PixelsToWorldY(92), 1e-5f);
    EXPECT_FALSE(Bar().PressArea()->Shape()->IsVisible());
}

TEST_F(BottomMenuTest, ScreenSwitchesClearTheButtonsTheNewScreenDoesNotSet)
{
    GameStateManager* stack = GameStateManager::Instance();
    stack->Push(new BarScreen(true, true, clicks));
    EXPECT_TRUE(Bar().IsVisible());
    EXPECT_TRUE(Visible(BottomMenu::Upper));
    EXPECT_TRUE(Visible(BottomMenu::Corner));
    EXPECT_FALSE(Visible(BottomMenu::Middle));

    // The second screen sets just the corner button. The upper slot must lose both its visibility
    // and its handler, or a click there would call into the screen underneath.
    stack->Push(new BarScreen(false, true, clicks));
    EXPECT_FALSE(Visible(BottomMenu::Upper)) << "the previous screen's upper button is gone";
    EXPECT_FALSE(Bar().InUse(BottomMenu::Upper));
    EXPECT_TRUE(Visible(BottomMenu::Corner));
    // Aims at the place of the hidden button: the press and release there must leave the counter
    // at 0.
    auto [ux, uy] = Centre(BottomMenu::Upper);
    PressAndRelease(ux, uy, ux, uy);
    EXPECT_EQ(clicks, 0);
    auto [cx, cy] = Centre(BottomMenu::Corner);
    EXPECT_EQ(PressAndRelease(cx, cy, cx, cy), std::make_pair(false, true)) << "only the release is consumed";
    EXPECT_EQ(clicks, 10);

    // Popping activates the first screen again, and it fills its slots anew. The upper handler
    // then adds 1 to the 10 already counted, giving 11.
    stack->Pop(1);
    EXPECT_TRUE(Visible(BottomMenu::Upper)) << "the screen below set its buttons again";
    PressAndRelease(ux, uy, ux, uy);
    EXPECT_EQ(clicks, 11);
}

TEST_F(BottomMenuTest, SetWithoutShowAndShowWithoutSetDoNothing)
{
    Bar().Show();
    // Setting a slot stores its handler but leaves it hidden, and showing an unset slot has no
    // effect. A button therefore appears only after both calls.
    Bar().SetCornerButton(u"Back", [this] { ++clicks; });
    Bar().ShowMiddleButton();
    EXPECT_FALSE(Visible(BottomMenu::Corner));
    EXPECT_FALSE(Visible(BottomMenu::Middle));
    auto [cx, cy] = Centre(BottomMenu::Corner);
    PressAndRelease(cx, cy, cx, cy);
    EXPECT_EQ(clicks, 0);

    Bar().SetMiddleButton(u"Mid", [this] { ++clicks; });
    Bar().ShowMiddleButton();
    EXPECT_TRUE(Visible(BottomMenu::Middle));
    // Hiding changes visibility alone. The slot keeps its text and handler, so it can be shown
    // again without another Set call.
    Bar().HideMiddleButton();
    EXPECT_FALSE(Visible(BottomMenu::Middle));
    Bar().ShowMiddleButton();
    EXPECT_TRUE(Visible(BottomMenu::Middle)) << "the slot stayed in use";
}

TEST_F(BottomMenuTest, ReleasesAreConsumedOnlyAfterAPressInThePressArea)
{
    Bar().Show();
    Bar().SetUpperButton(u"Up", [this] { ++clicks; });
    Bar().ShowUpperButton();
    const Sprite& area = *Bar().PressArea();
    const auto at = area.Shape()->GetPosition();
    // In the press area but left of every button (the buttons start 28 pixels to its right).
    const f32 emptyX = at.x + GLayerManager::Instance()->PixelsToWorldX(10);
    const f32 emptyY = at.y + area.Shape()->Height() / 2;
    auto [ux, uy] = Centre(BottomMenu::Upper);
    // The place of the press decides whether the release is consumed, and a click also needs the
    // release on the pressed button. In the second row the release at 0, 0 is consumed without a
    // click. In the third the release lands on the button but is left for others, since the press
    // began outside.
    struct Case {
        f32 pressX, pressY, releaseX, releaseY;
        bool releaseTaken;
        int clicks;
    } cases[] = {
        {emptyX, emptyY, emptyX, emptyY, true, 0}, // consumed, clicks nothing
        {ux, uy, 0.0f, 0.0f, true, 0},             // pressed on a button, released elsewhere
        {0.0f, 0.0f, ux, uy, false, 0},            // began outside: never clicks
        {ux, uy, ux, uy, true, 1},
    };
    for (const Case& c : cases) {
        // The expected numbers are for one case, so counts left from the case before would spoil
        // them.
        clicks = 0;
        effects.clear();
        const auto [pressTaken, releaseTaken] = PressAndRelease(c.pressX, c.pressY, c.releaseX, c.releaseY);
        EXPECT_FALSE(pressTaken);
        EXPECT_EQ(releaseTaken, c.releaseTaken) << c.pressX << " -> " << c.releaseX;
        EXPECT_EQ(clicks, c.clicks) << c.pressX << " -> " << c.releaseX;
        // One click sound is expected for each handler call, and none where the release clicks
        // nothing.
        EXPECT_EQ(std::count(effects.begin(), effects.end(), SoundButton2), c.clicks) << "the click sound";
    }
}

TEST_F(BottomMenuTest, HoverHighlightsOneButtonAndHiddenBarIgnoresInput)
{
    Bar().Show();
    // An empty handler still puts the slot in use, which is enough for hovering; this test
    // completes no click.
    Bar().SetUpperButton(u"Up", {});
    Bar().ShowUpperButton();
    Bar().SetCornerButton(u"Back", {});
    Bar().ShowCornerButton();
    auto [ux, uy] = Centre(BottomMenu::Upper);
    auto [cx, cy] = Centre(BottomMenu::Corner);
    MoveTo(ux, uy);
    Bar().HandleInput();
    EXPECT_TRUE(Bar().Button(BottomMenu::Upper)->IsHighlighted());
    // Calling again with the pointer at rest must not play the hover sound a second time. The two
    // entries and two repeats in this test add up to two sounds.
    Bar().HandleInput();
    MoveTo(cx, cy);
    Bar().HandleInput();
    Bar().HandleInput();
    EXPECT_FALSE(Bar().Button(BottomMenu::Upper)->IsHighlighted());
    EXPECT_TRUE(Bar().Button(BottomMenu::Corner)->IsHighlighted());
    EXPECT_EQ(effects, (std::vector<SoundEffectId>{SoundButton1, SoundButton1}))
        << "one hover sound for each button entered, none while resting";

    Bar().Hide();
    // The highlight is set by hand after hiding, with the pointer then placed over the other
    // button. A bar that still handled input would move the highlight, and the check would fail.
    Bar().Button(BottomMenu::Corner)->ShowHighlight(0.5f);
    MoveTo(ux, uy);
    PressPrimary(ux, uy);
    EXPECT_FALSE(Bar().HandleInput());
    EXPECT_TRUE(Bar().Button(BottomMenu::Corner)->IsHighlighted()) << "a hidden bar changes no highlight";
    NextFrame();
}

} // namespace
