/*
 * Checks a textured button's hit area, highlight, label, callback and attachment to a scene or a
 * GUI layer. SetUp attaches a button at (0.1, 0.2) to a scene of its own, and most tests change
 * its state and read back the sprites and the label. Graphics can be released and attached again
 * without losing the text. A button's graphics must be attached before it can be hit.
 */
#include "shell/GAtlasManager.h"
#include "shell/Sprite.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TexButtonTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // The base SetUp may have failed or skipped the test, and the atlas and font below would
        // then be missing.
        if (HasFatalFailure() || IsSkipped())
            return;
        scene = new Ostrel::Graphics2D::Scene2D();
        // The callback is bound to this fixture, so the button must not be clicked after the
        // fixture is gone.
        button = std::make_unique<TexButton>(0.1f, 0.2f, u"Go", BindCallback(this, &TexButtonTest::Clicked));
        button->AttachToScene(scene, GAtlasManager::Instance()->MakeSprite(6, 29, 0),
                              GLayerManager::Instance()->MainFont(), 0.7f, 0.7f);
    }
    void TearDown() override
    {
        // The button goes first, while its scene and the managers still exist.
        button.reset();
        scene = nullptr;
        OverlayFixture::TearDown();
    }
    void Clicked() { ++clicks; }

    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene;
    std::unique_ptr<TexButton> button;
    int clicks = 0;
};

TEST_F(TexButtonTest, ContainsCountsEveryEdgeAndNothingWhenDisabled)
{
    const f32 w = button->GetWidth();
    const f32 h = button->GetHeight();
    ASSERT_GT(w, 0.0f);
    // Corners and edges count as inside, while a step of 0.0001 past the left or lower edge does
    // not.
    struct Case {
        f32 x, y;
        bool inside;
    } cases[] = {{0.1f, 0.2f, true},          {0.1f + w, 0.2f + h, true}, {0.1f + w / 2, 0.2f, true},
                 {0.0999f, 0.2f + h / 2, false}, {0.1f + w / 2, 0.2f + h + 0.0001f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(button->Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    button->SetEnabled(0);
    // The centre would hit an enabled button, so only the disabled state can explain the miss.
    EXPECT_FALSE(button->Contains(0.1f + w / 2, 0.2f + h / 2));
    EXPECT_FALSE(button->NormalSprite()->Shape()->IsVisible());
    EXPECT_FALSE(button->Label()->IsVisible());
}

TEST_F(TexButtonTest, HighlightCoversTheButtonHiddenAndPulsesWithTruncatedAlpha)
{
    Sprite* highlight = button->HighlightSprite();
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(button->IsHighlighted());
    EXPECT_FLOAT_EQ(highlight->Shape()->Width(), button->GetWidth());
    EXPECT_FLOAT_EQ(highlight->Shape()->Height(), button->GetHeight());
    EXPECT_FLOAT_EQ(highlight->Shape()->GetPosition().x, 0.1f);
    EXPECT_EQ(highlight->GetTextureMaterial()->envMode, 1);
    // Another frame of another size is stretched over the button just the same.
    button->SetHighlightSprite(GAtlasManager::Instance()->MakeSprite(6, 5, 0));
    // The old pointer is fetched again because SetHighlightSprite has replaced the sprite.
    highlight = button->HighlightSprite();
    EXPECT_FLOAT_EQ(highlight->Shape()->Width(), button->GetWidth());
    EXPECT_FALSE(button->IsHighlighted());

    // The alpha is the pulse times 255 with the fraction dropped: 0.6 gives 153, 0.1 gives 25.5
    // and so 25, and 1.0 gives 255.
    const std::pair<f32, u8> pulses[] = {{0.6f, 153}, {0.1f, 25}, {1.0f, 255}};
    for (const auto& [pulse, alpha] : pulses) {
        button->ShowHighlight(pulse);
        EXPECT_TRUE(button->IsHighlighted());
        EXPECT_EQ(highlight->GetMaterial()->background.a, alpha) << pulse;
    }
    button->SetEnabled(0);
    EXPECT_TRUE(button->IsHighlighted()) << "disabling leaves the highlight to the owner";
    // SetEnabled hides the sprite and the label only, so whoever disables a highlighted button
    // must also hide the highlight.
    button->HideHighlight();
    EXPECT_FALSE(button->IsHighlighted());
}

TEST_F(TexButtonTest, TextChangesLayoutOnlyWhenItDiffers)
{
    // The layout is brought up to date first, so a dirty flag seen below can only come from
    // SetText.
    button->Label()->UpdateLayout();
    button->SetText(u"Go");
    EXPECT_FALSE(button->Label()->IsLayoutDirty());
    button->SetText(u"Stop");
    EXPECT_TRUE(button->Label()->IsLayoutDirty());
    button->SetText(u"");
    EXPECT_EQ(button->Label()->Length(), 0u);
    // The old glyphs must go at once, without waiting for another layout update.
    EXPECT_EQ(button->Label()->Mesh().VertexCount(), 0u) << "the glyphs are cleared";
}

TEST_F(TexButtonTest, ClickRunsTheCallbackAndReattachingKeepsTheLabel)
{
    button->Click();
    EXPECT_EQ(clicks, 1);
    // With an empty callback a click does nothing, so the count stays at 1.
    button->SetCallback({});
    button->Click();
    EXPECT_EQ(clicks, 1);

    button->SetText(u"Again");
    button->ReleaseGraphics();
    EXPECT_EQ(button->NormalSprite(), nullptr);
    // The label object outlives the release and only leaves the scene, which is how its text is
    // kept for the next attachment.
    EXPECT_FALSE(scene->Contains(button->Label().Get()));
    // The point lies just inside the button's corner, but without a sprite there is nothing to
    // hit.
    EXPECT_FALSE(button->Contains(0.11f, 0.21f));
    button->AttachToScene(scene, GAtlasManager::Instance()->MakeSprite(6, 29, 0), GLayerManager::Instance()->MainFont(),
                          0.7f, 0.7f);
    EXPECT_TRUE(scene->Contains(button->Label().Get()));
    // The text set last is kept, not the "Go" given to the constructor.
    EXPECT_EQ(std::u16string(button->Label()->GetText()), u"Again");
    EXPECT_TRUE(button->Contains(0.11f, 0.21f));
}

TEST_F(TexButtonTest, ButtonWithEmptyTextShowsNoLabelUntilSet)
{
    TexButton empty(0.0f, 0.0f, u"", {});
    empty.AttachToScene(scene, GAtlasManager::Instance()->MakeSprite(6, 29, 0), GLayerManager::Instance()->MainFont(),
                        0.7f, 0.7f);
    // Glyphs are built by the layout step, so it must run before the vertices are counted, both
    // here and after the new text.
    empty.Label()->UpdateLayout();
    EXPECT_EQ(empty.Label()->GlyphVertexCount(), 0u);
    empty.SetText(u"Now");
    empty.Label()->UpdateLayout();
    EXPECT_GT(empty.Label()->GlyphVertexCount(), 0u);
    empty.ReleaseGraphics();
}

TEST_F(TexButtonTest, OnAGuiLayerTheLabelDrawsOverTheSpriteAtSeventyPercent)
{
    GLayerManager* layers = GLayerManager::Instance();
    // Layers count from 0, so two are needed for the button to go on layer 1.
    layers->AddLayers(2);
    TexButton onLayer(0.0f, 0.1f, u"Layer", {});
    onLayer.AttachToLayer(1, GAtlasManager::Instance()->MakeSprite(6, 29, 0), layers->MainFont());
    // Untyped pointers let sprites and text be compared in one list.
    std::vector<const void*> drawn;
    for (const auto& component : layers->Layer(1)->Components())
        drawn.push_back(component.Get());
    // Later components draw over earlier ones, so the label covers the sprite and the highlight
    // lies on top of both.
    EXPECT_EQ(drawn, (std::vector<const void*>{onLayer.NormalSprite()->Shape().Get(), onLayer.Label().Get(),
                                               onLayer.HighlightSprite()->Shape().Get()}));
    EXPECT_FLOAT_EQ(onLayer.Label()->GetScale().x, 0.7f);
    // The box is measured before scaling, so it is widened by 1 / 0.7; scaled down again it spans
    // exactly the button's width.
    EXPECT_FLOAT_EQ(onLayer.Label()->BoxWidth(), onLayer.GetWidth() / 0.7f);
    EXPECT_EQ(onLayer.Label()->GetLayoutFlags(), 144u);
    // Release takes the sprite, label and highlight off the layer, which must happen before the
    // layers are removed.
    onLayer.ReleaseGraphics();
    EXPECT_TRUE(layers->Layer(1)->Components().empty());
    layers->RemoveAllLayers();
}

} // namespace
