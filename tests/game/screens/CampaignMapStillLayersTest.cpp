// The renderer keeps the drawing of the campaign map's lower layers between changes: the map looks
// exactly as when every layer is drawn each frame, and a new selection or a scroll shows on the
// very next frame.
// Opens windows on the shared X display.
#include "CampaignMapScreenFixture.h"
#include "scene2d/Scene2D.h"
#include "shell/GLayerManager.h"

#include <functional>
#include <vector>

namespace mapscreentest {
namespace {

class CampaignMapStillLayersTest : public CampaignMapScreenFixture {
protected:
    // The frame as it stands drawn again (nothing updated), its pixels row by row.
    std::vector<Ostrel::Colour> Redraw()
    {
        game.Draw();
        screen->Renderer().EndFrame();
        return screen->FramePixels();
    }
    // The same frame with every layer drawn as any other scene.
    std::vector<Ostrel::Colour> DrawnEveryTime()
    {
        GLayerManager* layers = GLayerManager::Instance();
        std::vector<u8> still;
        for (u8 layer = 0; layer < layers->LayerCount(); ++layer) {
            still.push_back(layers->Layer(layer)->IsStill() ? 1 : 0);
            layers->Layer(layer)->SetStill(false);
        }
        std::vector<Ostrel::Colour> pixels = Redraw();
        for (u8 layer = 0; layer < layers->LayerCount(); ++layer)
            layers->Layer(layer)->SetStill(still[layer] != 0);
        return pixels;
    }
    bool Keeps() const { return screen->Renderer().StillScenes().Keeps(); }
};

TEST_F(CampaignMapStillLayersTest, TheKeptMapIsPixelForPixelTheDrawnOneAndChangesShowAtOnce)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX() / 2), static_cast<i16>(scroller.MaxY() / 2));
    Rest();
    RealFrame();
    RealFrame();
    ASSERT_TRUE(Keeps()) << "the map at rest is kept";
    const std::vector<Ostrel::Colour> atRest = DrawnEveryTime();
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Redraw() == atRest) << "shown from the kept drawing, frame " << frame;

    // A hex in view other than the selected one.
    CampaignNode* selected = map_->SelectedHex();
    CampaignNode* other = nullptr;
    for (f32 offset : {0.0f, 0.15f, -0.15f, 60.0f, -60.0f}) {
        CampaignNode* hex = map_->GetHexMap()->HexAtScreenPoint(offset, offset);
        if (hex && hex != selected && !other)
            other = hex;
    }
    ASSERT_NE(other, nullptr);
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"another hex selected", [&] { map_->SelectHex(other); }},
        {"selection back", [&] { map_->SelectHex(selected); }},
        {"scrolled",
         [&] {
             scroller.ClampedScroll(static_cast<i16>(scroller.OriginX() + 40), static_cast<i16>(scroller.OriginY() + 24));
             scroller.JumpToTarget();
             map_->Update();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const std::vector<Ostrel::Colour> before = Redraw();
        Redraw();
        ASSERT_TRUE(Keeps());
        c.apply();
        const std::vector<Ostrel::Colour> expected = DrawnEveryTime();
        EXPECT_TRUE(expected != before) << "the change is seen";
        EXPECT_TRUE(Redraw() == expected) << "on the very next frame";
        EXPECT_TRUE(Redraw() == expected);
        EXPECT_TRUE(Redraw() == expected);
    }
}

} // namespace
} // namespace mapscreentest
