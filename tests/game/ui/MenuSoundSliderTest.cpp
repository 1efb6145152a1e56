/*
 * Drives a sound slider with key codes, presses and range changes, and compares its value, knob
 * position and callback count; the last test places icons on a textured button. Layer 0 has to
 * exist before sprites are attached to it, and they are released before the layer manager is
 * deleted. Key steps run the callback, while presses and SetValue do not.
 */
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSoundSlider.h"
#include "ui/MenuSprites.h"
#include "ui/MenuTexButton.h"

#include <gtest/gtest.h>

namespace {

class MenuSoundSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLayerManager::Instance()->AddLayers(1);
        slider.AttachToLayer(0, new Sprite(0, 0, 0.01f, 0.01f), new Sprite(0, 0, 0.05f, 0.05f),
                             new Sprite(0, 0, 0.05f, 0.05f));
    }
    void TearDown() override
    {
        slider.ReleaseGraphics();
        GLayerManager::DeleteInstance();
    }
    f32 KnobX() { return slider.KnobSprite()->Shape()->GetPosition().x; }

    u32 calls = 0;
    // The track starts at x 0.1 and is 0.5 long; values run from 0 to 1 in steps of 0.1, starting
    // at 0.95. One step up would give 1.05 and is clamped to 1.
    MenuSoundSlider slider{0, 0, 0.1f, 0.2f, 0.5f, 0.05f, 0.0f, 1.0f, 0.1f, 0.95f, [this] { ++calls; }};
};

TEST_F(MenuSoundSliderTest, StepsClampAtTheEndsAndCallBack)
{
    slider.OnKey(1);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    slider.SetValue(0.05f);
    slider.OnKey(2);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(calls, 2u);
    slider.OnKey(4);
    EXPECT_EQ(slider.TakeNextRequest(), 1);
    slider.OnKey(9);
    EXPECT_EQ(calls, 2u);
}

TEST_F(MenuSoundSliderTest, PressesMapTheTrackOntoTheRange)
{
    const f32 dead = 0.5f - slider.Travel(); // the 15 design pixels before the travel starts
    slider.OnPress(0.1f + dead, 0, 0);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    EXPECT_FLOAT_EQ(KnobX(), 0.1f);
    // Half way into the dead stretch the position would map below 0, so the value is clamped.
    slider.OnPress(0.1f + dead * 0.5f, 0, 1);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    slider.OnPress(0.6f, 0, 1);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    EXPECT_FLOAT_EQ(KnobX(), 0.1f + slider.Travel());
    EXPECT_EQ(calls, 0u);
}

TEST_F(MenuSoundSliderTest, RangeIsStoredAsGivenButValuesAreClamped)
{
    slider.SetRange(0, 100, 150);
    EXPECT_FLOAT_EQ(slider.Value(), 150.0f);
    // 150 in a range of 0 to 100 puts the knob past the end of its travel.
    EXPECT_GT(KnobX(), 0.1f + slider.Travel());
    slider.SetValue(150);
    EXPECT_FLOAT_EQ(slider.Value(), 100.0f);
}

TEST_F(MenuSoundSliderTest, AnEmptyRangeKeepsTheKnobAtTheStart)
{
    slider.SetRange(5, 5, 5);
    // Equal limits leave no span to divide by, so the knob stays at the track's start.
    EXPECT_FLOAT_EQ(KnobX(), 0.1f);
    slider.OnPress(0.4f, 0, 0);
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
    EXPECT_FLOAT_EQ(KnobX(), 0.1f);
}

TEST_F(MenuSoundSliderTest, WasClickedIsTheFocusFlag)
{
    EXPECT_EQ(slider.WasClicked(), 0);
    slider.SetFocused(1);
    EXPECT_EQ(slider.WasClicked(), 1);
}

TEST(MenuTexButtonTest, IconsAreCentredOrAlignedAndReplacedOnTheLayer)
{
    GLayerManager::Instance()->AddLayers(1);
    MenuTexButton button(1.0f, 2.0f, {});
    button.AttachToLayer(0, nullptr, new Sprite(0, 0, 0.4f, 0.2f), new Sprite(0, 0, 0.2f, 0.3f));
    const auto position = [&] { return button.IconSprite()->Shape()->GetPosition(); };
    // Centred across the frame: 1.0 + (0.4 - 0.2) / 2 = 1.1. The icon is taller than the frame,
    // 0.3 against 0.2, so it starts at the frame's y of 2.0 and not at 1.95.
    EXPECT_FLOAT_EQ(position().x, 1.1f);
    EXPECT_FLOAT_EQ(position().y, 2.0f);
    EXPECT_EQ(button.Contains(1.4f, 2.2f), 1) << "the focus frame is the hit box";
    const auto before = GLayerManager::Instance()->Layer(0)->Components().size();
    button.SetIcon(new Sprite(0, 0, 0.1f, 0.1f));
    // An unchanged count shows that the old icon left the layer when the new one came.
    EXPECT_EQ(GLayerManager::Instance()->Layer(0)->Components().size(), before);
    // This icon fits, so it is centred: 2.0 + (0.2 - 0.1) / 2 = 2.05.
    EXPECT_FLOAT_EQ(position().y, 2.05f);
    button.ReleaseGraphics();
    GLayerManager::DeleteInstance();
}

} // namespace
