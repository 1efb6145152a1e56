/*
 * Builds buttons, check boxes and radio buttons from plain quads and checks their hit area, focus
 * frame, label and tick. State set before Build has to be kept by the control and applied once its
 * sprites exist. Each test releases the graphics before TearDown deletes the layer manager.
 */
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuRadioButton.h"

#include <gtest/gtest.h>

namespace {

// Controls built on one GUI layer with plain quads (no atlas, no font needed).
class MenuButtonGraphicsTest : public ::testing::Test {
protected:
    // Build puts its sprites on layer 0, so one layer must exist before any test body runs.
    void SetUp() override { GLayerManager::Instance()->AddLayers(1); }
    void TearDown() override
    {
        GLayerManager::DeleteInstance();
        GAtlasManager::DeleteInstance();
    }
    static Sprite* Quad(f32 w, f32 h) { return new Sprite(0.0f, 0.0f, w, h); }
    static u8 Alpha(Sprite* s) { return s->GetMaterial()->background.a; }
};

TEST_F(MenuButtonGraphicsTest, HitTestIncludesTheEdgesOnly)
{
    MenuButton button(0.25f, 0.5f, {});
    // The button covers x 0.25 to 0.75 and y 0.5 to 0.75, all exact in binary, so the first two
    // probes hit its corners exactly. Unlike a HotArea, it counts its edges as inside.
    button.Build(0, Quad(0.5f, 0.25f), Quad(0.5f, 0.25f), u"OK", 1.0f);
    EXPECT_EQ(button.Contains(0.75f, 0.75f), 1);
    EXPECT_EQ(button.Contains(0.25f, 0.5f), 1);
    EXPECT_EQ(button.Contains(0.7501f, 0.6f), 0);
    EXPECT_EQ(button.Contains(0.5f, 0.7501f), 0);
    button.ReleaseGraphics();
}

TEST_F(MenuButtonGraphicsTest, PulseTruncatesAndFocusBeforeBuildShowsTheFrame)
{
    MenuButton button(0, 0, {});
    button.SetFocused(1);
    button.Build(0, Quad(1, 1), Quad(1, 1), u"", 0.5f);
    Sprite* focus = button.FocusSprite();
    EXPECT_TRUE(focus->Shape()->IsVisible());
    // The pulse times 255 is cut, not rounded: 0.5 gives 127.5 and so 127, and 0.1 gives 25.5 and
    // so 25.
    EXPECT_EQ(Alpha(focus), 127);
    button.SetPulse(0.6f);
    EXPECT_EQ(Alpha(focus), 153);
    button.SetPulse(0.1f);
    EXPECT_EQ(Alpha(focus), 25);
    button.SetFocused(0);
    EXPECT_FALSE(focus->Shape()->IsVisible());
    button.ReleaseGraphics();
    // After the release the control no longer hands out the sprite, so the local focus pointer
    // must not be used from here on.
    EXPECT_EQ(button.FocusSprite(), nullptr);
}

TEST_F(MenuButtonGraphicsTest, LabelIsCentredOnTheFaceAndEmptyTextClearsIt)
{
    MenuButton button(0, 0, {});
    button.Build(0, Quad(1, 1), Quad(1, 1), u"Start", 1.0f);
    const auto& label = button.Label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetLayoutFlags(), 144u);
    EXPECT_FLOAT_EQ(label->BoxWidth(), 1.0f);
    EXPECT_EQ(std::u16string(label->GetText()), u"Start");
    // Empty text leaves the label object in place with no characters, which is why the same
    // reference can still be read.
    button.SetText(u"");
    EXPECT_EQ(label->Length(), 0u);
    button.ReleaseGraphics();
}

TEST_F(MenuButtonGraphicsTest, CheckedBoxesShowTheirTickWhenBuilt)
{
    MenuCheckbox box(0, 0, {});
    box.SetChecked(1);
    box.Build(0, u"Music", Quad(1, 1), Quad(1, 1), Quad(1, 1));
    EXPECT_TRUE(box.TickSprite()->Shape()->IsVisible());
    // Activating a checked box unchecks it and hides the tick at once, without another Build.
    box.Activate();
    EXPECT_FALSE(box.TickSprite()->Shape()->IsVisible());
    box.ReleaseGraphics();

    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene(new Ostrel::Graphics2D::Scene2D());
    MenuRadioButton radio(0, 0, {});
    // A radio button can also be built straight on a scene, with no layer index. It starts
    // unchecked, and Activate turns it on.
    radio.BuildOnScene(scene, u"Easy", Quad(1, 1), Quad(1, 1), Quad(1, 1));
    EXPECT_FALSE(radio.TickSprite()->Shape()->IsVisible());
    radio.Activate();
    EXPECT_TRUE(radio.TickSprite()->Shape()->IsVisible());
    radio.ReleaseGraphics();
}

} // namespace
