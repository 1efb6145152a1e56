/*
 * Checks how a stat indicator places an icon on its background tile, on a GUI layer.
 * AttachWithIcon builds an indicator at (0.1, 0.2) with a tile of 40 by 20 design pixels and an
 * icon of the wanted size; the tests then compare the icon's size, position and visibility.
 * TearDown releases the indicator while its layer still exists.
 */
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/StatIndicator.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

namespace {

// The raw pointers serve for comparison only and come in the layer's own order, which the tests
// check as well.
std::vector<Ostrel::Graphics2D::IComponent2D*> LayerComponents(u8 layer)
{
    std::vector<Ostrel::Graphics2D::IComponent2D*> out;
    for (const auto& component : GLayerManager::Instance()->Layer(layer)->Components())
        out.push_back(component.Get());
    return out;
}

class StatIndicatorTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it must be
        // checked here before the layers are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        GLayerManager::Instance()->AddLayers(1);
        tileW = DesignX(40);
        tileH = DesignY(20);
    }
    void TearDown() override
    {
        // Some tests have already released the indicator, so Release must tolerate a second call.
        if (indicator)
            indicator->Release();
        indicator.reset();
        OverlayFixture::TearDown();
    }
    void AttachWithIcon(f32 iw, f32 ih)
    {
        // This replaces the previous indicator, so a test that attaches twice calls Release in
        // between.
        indicator = std::make_unique<StatIndicator>(0.1f, 0.2f);
        indicator->Attach(0, new Sprite(0.0f, 0.0f, tileW, tileH), new Sprite(0.0f, 0.0f, iw, ih));
    }
    // The inner width is 35 of the tile's 40 design pixels.
    f32 InnerWidth() const { return tileW - DesignX(5); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D>& Icon() const { return indicator->Icon()->Shape(); }

    f32 tileW = 0.0f;
    f32 tileH = 0.0f;
    std::unique_ptr<StatIndicator> indicator;
};

TEST_F(StatIndicatorTest, AttachPutsTheTileThenTheIconOnTheLayer)
{
    AttachWithIcon(DesignX(4), DesignY(4));
    using Components = std::vector<Ostrel::Graphics2D::IComponent2D*>;
    EXPECT_EQ(LayerComponents(0), (Components{indicator->Background()->Shape().Get(), Icon().Get()}));
    indicator->Release();
    EXPECT_TRUE(LayerComponents(0).empty());
    EXPECT_EQ(indicator->Background(), nullptr);
}

TEST_F(StatIndicatorTest, OversizedIconShrinksSmallIconKeepsSizeAndIsCentred)
{
    AttachWithIcon(2.0f * InnerWidth(), tileH / 2.0f);
    // The icon is twice as wide as the inner space, so both sides are halved: the height falls
    // from half the tile's to a quarter and the proportions stay.
    EXPECT_FLOAT_EQ(Icon()->Width(), InnerWidth());
    EXPECT_FLOAT_EQ(Icon()->Height(), tileH / 4.0f);
    indicator->Release();

    const f32 iw = InnerWidth() / 4.0f;
    const f32 ih = tileH / 2.0f;
    AttachWithIcon(iw, ih);
    EXPECT_FLOAT_EQ(Icon()->Width(), iw);
    EXPECT_FLOAT_EQ(Icon()->Height(), ih);
    // In design pixels the icon is 8.75 wide, so it starts 2 + (35 - 8.75) / 2 = 15.125 from the
    // tile's left edge.
    EXPECT_FLOAT_EQ(Icon()->GetPosition().x, 0.1f + DesignX(2) + (InnerWidth() - iw) / 2.0f);
    EXPECT_FLOAT_EQ(Icon()->GetPosition().y, 0.2f + (tileH - ih) / 2.0f);
}

TEST_F(StatIndicatorTest, SetPositionShiftsTheIconThreeDesignPixelsRight)
{
    AttachWithIcon(DesignX(6), DesignY(6));
    // For this icon the offset is 2 + (35 - 6) / 2 = 16.5 design pixels after Attach and 19.5
    // after SetPosition. Only x shifts; y stays centred.
    const f32 attachedOffset = Icon()->GetPosition().x - 0.1f;
    indicator->SetPosition(-0.3f, 0.4f);
    f32 x = 0.0f, y = 0.0f;
    indicator->GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, -0.3f);
    EXPECT_FLOAT_EQ(y, 0.4f);
    EXPECT_NEAR(Icon()->GetPosition().x - (-0.3f) - attachedOffset, DesignX(3), 1e-5f);
    EXPECT_FLOAT_EQ(Icon()->GetPosition().y, 0.4f + (tileH - DesignY(6)) / 2.0f);
}

TEST_F(StatIndicatorTest, ReplaceIconOnHiddenIndicatorKeepsTheNewIconHidden)
{
    AttachWithIcon(DesignX(6), DesignY(6));
    indicator->SetVisible(0);
    indicator->ReplaceIcon(new Sprite(0.0f, 0.0f, DesignX(3), DesignY(3)));
    EXPECT_FALSE(Icon()->IsVisible());
    EXPECT_FLOAT_EQ(Icon()->Width(), DesignX(3));
    const auto components = LayerComponents(0);
    // Two components mean that the old icon has left the layer, and the check also guards the
    // index below.
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[1], Icon().Get());
}

TEST_F(StatIndicatorTest, ContainsCountsEdgesAndIgnoresVisibility)
{
    AttachWithIcon(DesignX(6), DesignY(6));
    indicator->SetVisible(0);
    // Two opposite corners and a point on the lower edge count as inside; points 0.0001 beyond the
    // left and lower edges do not.
    struct Case {
        f32 x, y;
        bool inside;
    } cases[] = {{0.1f, 0.2f, true},
                 {0.1f + tileW, 0.2f + tileH, true},
                 {0.1f + tileW / 2, 0.2f + tileH, true},
                 {0.0999f, 0.2f + tileH / 2, false},
                 {0.1f + tileW / 2, 0.2f + tileH + 0.0001f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(indicator->Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(indicator->GetWidth(), tileW);
}

} // namespace
