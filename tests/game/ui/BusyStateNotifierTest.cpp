/*
 * Checks the busy notice as a set of states: hidden, shown, shown dimmed, suspended, and hidden
 * while suspended. Each step is judged by the state, by whether input gets through, and by how
 * many parts are in the notice's scene. Init has to run before anything is shown, so SetUp calls
 * it after the base fixture. The notice takes over the icon it is given, even when it is already
 * up and has no use for it.
 */
#include "core/Engine.h"
#include "core/Timer.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/BusyStateNotifier.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

namespace {

class BusyStateNotifierTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A failure or skip inside the base SetUp just returns to this function, so it has to be
        // checked before the notice is used.
        if (!HasFatalFailure() && !IsSkipped())
            Busy().Init();
    }
    static BusyStateNotifier& Busy() { return *BusyStateNotifier::Instance(); }
    static Sprite* Icon() { return GAtlasManager::Instance()->MakeSprite(6, 16, 0); }
    static size_t InScene() { return Busy().Scene()->Components().size(); }
};

// The second argument counts the players still to be processed, so the number shown is total -
// left + 1. With 3 and 2 that is 3 - 2 + 1 = 2.
TEST(BusyProgressText, NumbersTheComputerPlayersOfTheRound)
{
    EXPECT_EQ(FormatAIProgress(3, 3), u"Processing AI (1/3)...");
    EXPECT_EQ(FormatAIProgress(3, 2), u"Processing AI (2/3)...");
    EXPECT_EQ(FormatAIProgress(3, 1), u"Processing AI (3/3)...");
}

TEST_F(BusyStateNotifierTest, ShowingTakesTheIconAndANoticeUpKeepsItsContent)
{
    EXPECT_TRUE(Busy().LetsInputThrough());
    Busy().Show(u"Loading...", Icon());
    EXPECT_EQ(Busy().GetState(), BusyShown);
    EXPECT_FALSE(Busy().LetsInputThrough());
    EXPECT_EQ(InScene(), 4u) << "two background pictures, the icon and the text";
    Sprite* icon = Busy().Icon();
    // The icon turns about its centre, its left edge 90 design pixels from the right edge.
    GLayerManager* layers = GLayerManager::Instance();
    // Turning about the centre puts the icon's position in its middle, so CornerX has to be added
    // to get the left edge.
    EXPECT_NEAR(icon->Shape()->GetPosition().x + icon->Shape()->CornerX(),
                layers->ViewRight() - 2.1333334f * layers->PixelsToWorldX(90), 1e-5f);

    Busy().ShowDimmed(u"Other", Icon()); // deleted at once: the sanitizer sees a leak otherwise
    EXPECT_EQ(Busy().GetState(), BusyShown);
    EXPECT_EQ(Busy().Icon(), icon);
    EXPECT_EQ(std::u16string(Busy().Text()->GetText()), u"Loading...");
    EXPECT_FALSE(Busy().IsShowingAIProgress());
    Busy().ShowAIProgress(3, 2);
    EXPECT_TRUE(Busy().IsShowingAIProgress()) << "set even when the notice was already up";
    EXPECT_EQ(std::u16string(Busy().Text()->GetText()), u"Loading...");

    Busy().Hide();
    EXPECT_EQ(Busy().GetState(), BusyHidden);
    EXPECT_FALSE(Busy().IsShowingAIProgress());
    EXPECT_EQ(Busy().Icon(), nullptr);
    EXPECT_EQ(InScene(), 0u);
}

TEST_F(BusyStateNotifierTest, DimmedProgressNoticeUpdatesItsText)
{
    Busy().ShowAIProgress(3, 3);
    EXPECT_EQ(Busy().GetState(), BusyShownDimmed);
    EXPECT_EQ(std::u16string(Busy().Text()->GetText()), u"Processing AI (1/3)...");
    ASSERT_NE(Busy().Background(), nullptr);
    EXPECT_EQ(Busy().Background()->Count(), 2u);
    EXPECT_EQ(Busy().Background()->SpriteAt(0)->GetMaterial()->background, (Ostrel::Colour{100, 100, 100, 150}));
    EXPECT_EQ(InScene(), 4u);
    // Unlike a second Show call, the update replaces the text of a notice that is already up.
    Busy().UpdateAIProgress(3, 1);
    EXPECT_EQ(std::u16string(Busy().Text()->GetText()), u"Processing AI (3/3)...");
    Busy().Hide();
    EXPECT_EQ(InScene(), 0u);
}

TEST_F(BusyStateNotifierTest, SuspensionSurvivesTheBattleRoundTrip)
{
    // Holds a pointer to a member function, so the sequence can be a table. Each row starts from
    // the state the row before left, which makes their order part of the test.
    struct Step {
        void (BusyStateNotifier::*operation)();
        BusyState expected;
        bool inputThrough;
    };
    Busy().ShowAIProgress(2, 2);
    // Counted while the notice is up, as the number of parts that must stay in the scene even when
    // the state says hidden.
    const size_t shownParts = InScene();
    const Step steps[] = {
        {&BusyStateNotifier::Resume, BusyShownDimmed, false},        // not suspended: nothing
        {&BusyStateNotifier::Suspend, BusySuspended, false},         // the battle begins
        {&BusyStateNotifier::Resume, BusySuspended, false},          // no Hide yet: still blocks
        {&BusyStateNotifier::Hide, BusyHiddenWhileSuspended, true},  // the map screen goes
        {&BusyStateNotifier::Hide, BusyHiddenWhileSuspended, true},  // again: nothing
        {&BusyStateNotifier::Resume, BusyShownDimmed, false},        // the same notice again
    };
    for (const Step& step : steps) {
        (Busy().*step.operation)();
        EXPECT_EQ(Busy().GetState(), step.expected);
        EXPECT_EQ(Busy().LetsInputThrough(), step.inputThrough);
        EXPECT_EQ(InScene(), shownParts) << "the notice stays in the scene throughout";
    }
    EXPECT_TRUE(Busy().IsShowingAIProgress());

    // The same round trip starting from a hidden notice. Suspending has to remember what was there
    // before, or Resume would bring up a notice that nobody asked for.
    Busy().Hide();
    Busy().Suspend();
    Busy().Hide();
    EXPECT_TRUE(Busy().IsHiddenWhileSuspended());
    Busy().Resume();
    EXPECT_EQ(Busy().GetState(), BusyHidden) << "suspending a hidden notice comes back hidden";
}

TEST_F(BusyStateNotifierTest, IconTurnsWhileDrawnAlsoWhenSuspended)
{
    Ostrel::Timer timer;
    Ostrel::Engine::Instance().timer = &timer;
    Busy().Show(nullptr, Icon());
    EXPECT_EQ(Busy().Text()->Length(), 0u) << "no text, only background and icon";
    Busy().Suspend();
    // Without a timer update the frame time is 0; the rotation follows the accumulated angle.
    Busy().Update();
    // The icon's angle is kept in radians and the shape's rotation in degrees, hence the factor:
    // an angle of 1 gives 57.29578 degrees.
    EXPECT_FLOAT_EQ(Busy().Icon()->Shape()->GetRotation(), Busy().IconAngle() * 57.29578f);
    // The engine holds a plain pointer to the local timer, so it must be cleared before the timer
    // goes out of scope. The checks above are not fatal, so this line is reached even if one
    // fails.
    Ostrel::Engine::Instance().timer = nullptr;
}

} // namespace
