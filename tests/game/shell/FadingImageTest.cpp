/*
 * Checks the life of a fading image: shown on a layer for some seconds, it loses alpha as the
 * engine's timer advances, then leaves the layer and calls back once. Time comes from a manual
 * clock, so the values are exact; the clock must be advanced and the timer updated before the
 * image is. The timer is lent to the engine singleton and taken back at the end of each test.
 */
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "shell/FadingImage.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

namespace {

// Three GUI layers and an engine timer driven by a manual clock.
class FadingImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        Ostrel::Engine::Instance().timer = &timer_;
        GLayerManager::Instance()->AddLayers(3);
    }
    void TearDown() override
    {
        Ostrel::Engine::Instance().timer = nullptr;
        GLayerManager::DeleteInstance();
    }
    void Frame(u32 milliseconds)
    {
        clock_.Advance(milliseconds);
        timer_.Update();
        image_.Update();
    }
    bool OnLayer(u8 layer) const { return GLayerManager::Instance()->Layer(layer)->Contains(sprite_.Shape().Get()); }
    u8 Alpha() const { return sprite_.GetMaterial()->background.a; }

    // The order of these members matters: the timer takes the clock's address and the image the
    // sprite's.
    Ostrel::ManualClock clock_;
    Ostrel::Timer timer_{&clock_};
    Sprite sprite_{0, 0, 1, 1};
    FadingImage image_{&sprite_};
    int ends_ = 0;
};

TEST_F(FadingImageTest, FadesOverItsTimeThenHidesAndCallsBackOnce)
{
    image_.Show(2, 3, [this] { ++ends_; });
    EXPECT_TRUE(OnLayer(2));
    Frame(1500);
    // Half the time leaves half the alpha: 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(Alpha(), 127);
    Frame(1500);
    EXPECT_EQ(Alpha(), 0);
    // At exactly three seconds the image is transparent but still shown; the next update hides it
    // and calls back.
    EXPECT_TRUE(image_.IsShown());
    EXPECT_EQ(ends_, 0);
    Frame(16);
    EXPECT_FALSE(image_.IsShown());
    EXPECT_FALSE(OnLayer(2));
    EXPECT_EQ(ends_, 1);
    Frame(16);
    EXPECT_EQ(ends_, 1);
}

TEST_F(FadingImageTest, HidingAnImageThatIsNotShownStillCallsBack)
{
    image_.Show(0, 1, [this] { ++ends_; });
    image_.Hide();
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(OnLayer(0));
    // The callback was forgotten with the owner.
    image_.Hide();
    EXPECT_EQ(ends_, 1);
}

TEST_F(FadingImageTest, ShowingOnAnotherLayerEndsTheFirstShowingButTheSameLayerOnlyRestarts)
{
    int otherEnds = 0;
    image_.Show(0, 2, [this] { ++ends_; });
    Frame(1000);
    image_.Show(0, 2, [&otherEnds] { ++otherEnds; });
    // A restart on the same layer replaces the first callback without calling it.
    EXPECT_EQ(ends_, 0);
    EXPECT_EQ(image_.Elapsed(), 0.0f);
    image_.Show(1, 2, [this] { ++ends_; });
    EXPECT_EQ(otherEnds, 1);
    EXPECT_FALSE(OnLayer(0));
    EXPECT_TRUE(OnLayer(1));
}

TEST(FadingBanner, FadesItsTextColour)
{
    Ostrel::ManualClock clock;
    Ostrel::Timer timer(&clock);
    Ostrel::Engine::Instance().timer = &timer;
    GLayerManager::Instance()->AddLayers(1);
    FadingBanner banner(u"Victory", {0.1f, 0.2f});
    EXPECT_EQ(banner.Text()->GetPosition(), Ostrel::Vector2(0.1f, 0.2f));
    banner.Show(0, 2, nullptr);
    EXPECT_TRUE(GLayerManager::Instance()->Layer(0)->Contains(banner.Text().Get()));
    clock.Advance(500);
    timer.Update();
    banner.Update();
    // After 0.5 of 2 seconds three quarters remain: 255 * 0.75 = 191.25, cut to 191.
    EXPECT_EQ(banner.Text()->GetColour(), (Ostrel::Colour{255, 255, 255, 191}));
    Ostrel::Engine::Instance().timer = nullptr;
    GLayerManager::DeleteInstance();
}

} // namespace
