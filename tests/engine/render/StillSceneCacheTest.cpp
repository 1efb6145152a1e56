// The renderer keeps the drawing of the still scenes at the front of a frame and shows it again
// while nothing in them changed: the frames look exactly as if every scene were drawn each time,
// and a change shows on the very next frame.
#include "render/RendererWin.h"
#include "render/StillSceneCache.h"
#include "render/TextureMaterial.h"
#include "scene2d/Circle2D.h"
#include "scene2d/DrawStateRecord.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "support/DrawingFakes.h"
#include "support/GlTestScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Ostrel {
namespace {

using Graphics2D::Rectangle2D;
using Graphics2D::Scene2D;
using testsupport::GlTestScreen;
using testsupport::SolidAppearance;

RefPtr<Rectangle2D> Quad(f32 x, f32 y, f32 w, f32 h, Colour colour)
{
    RefPtr<Rectangle2D> quad = new Rectangle2D();
    quad->SetPosition(x, y);
    quad->SetSize(w, h);
    quad->SetAppearance(SolidAppearance(colour, colour.a < 255));
    return quad;
}

class StillSceneCacheTest : public ::testing::Test {
protected:
    StillSceneCacheTest()
    {
        ground->Add(Quad(-0.6f, -0.45f, 0.9f, 0.7f, {40, 120, 60, 255}).Get());
        ground->Add(marks.Get());
        ground->SetStill(true);
        overlay->Add(Quad(-0.2f, -0.2f, 0.5f, 0.5f, {250, 250, 250, 96}).Get());
    }

    // One frame of the still scenes and the overlay over them; its pixels, row by row.
    std::vector<Colour> Frame(const std::vector<Scene2D*>& scenes)
    {
        Renderer& renderer = screen.Renderer();
        renderer.Clear();
        for (Scene2D* scene : scenes)
            renderer.Queue2D(scene);
        renderer.EndFrame();
        return screen.FramePixels();
    }
    std::vector<Colour> Frame() { return Frame({ground.Get(), overlay.Get()}); }
    // The same frame with the ground drawn as any other scene.
    std::vector<Colour> DrawnEveryTime()
    {
        ground->SetStill(false);
        std::vector<Colour> pixels = Frame();
        ground->SetStill(true);
        return pixels;
    }
    bool Keeps() const { return screen.Renderer().StillScenes().Keeps(); }

    GlTestScreen screen{96, 72};
    RefPtr<Rectangle2D> marks = Quad(-0.3f, 0.0f, 0.3f, 0.2f, {200, 40, 30, 160});
    RefPtr<Scene2D> ground = new Scene2D();
    RefPtr<Scene2D> overlay = new Scene2D();
};

TEST_F(StillSceneCacheTest, KeptOnlyAfterTwoFramesAlikeAndShownAgainPixelForPixel)
{
    ASSERT_TRUE(screen.Ready());
    const std::vector<Colour> expected = DrawnEveryTime();
    EXPECT_EQ(Frame(), expected);
    EXPECT_FALSE(Keeps()) << "a first frame is not kept";
    EXPECT_EQ(Frame(), expected);
    EXPECT_TRUE(Keeps());
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Frame(), expected) << "shown from the kept drawing, frame " << frame;
    EXPECT_TRUE(Keeps());
}

TEST_F(StillSceneCacheTest, AnyChangeToAStillSceneShowsOnTheNextFrame)
{
    ASSERT_TRUE(screen.Ready());
    RefPtr<Rectangle2D> added = Quad(0.3f, -0.4f, 0.2f, 0.2f, {20, 20, 200, 255});
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"moved", [this] { marks->Move(0.1f, 0.05f); }},
        {"resized", [this] { marks->SetSize(0.2f, 0.3f); }},
        {"recoloured", [this] { marks->GetAppearance()->material->background = {30, 30, 220, 200}; }},
        {"hidden", [this] { marks->SetVisible(false); }},
        {"added", [this, added] { ground->Add(added.Get()); }},
        {"removed", [this, added] { ground->Remove(added.Get()); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        Frame();
        Frame();
        ASSERT_TRUE(Keeps());
        c.apply();
        const std::vector<Colour> expected = DrawnEveryTime();
        EXPECT_EQ(Frame(), expected);
        EXPECT_EQ(Frame(), expected);
        EXPECT_EQ(Frame(), expected);
    }
}

TEST_F(StillSceneCacheTest, OnlyLeadingStillScenesOfKnownDrawingAreKept)
{
    ASSERT_TRUE(screen.Ready());
    // Behind a scene that is not still, a still one is drawn as any other.
    for (int frame = 0; frame < 3; ++frame)
        Frame({overlay.Get(), ground.Get()});
    EXPECT_FALSE(Keeps());
    // A disc does not tell what decides its drawing: nothing with it is kept.
    RefPtr<Graphics2D::Circle2D> disc = new Graphics2D::Circle2D();
    ground->Add(disc.Get());
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_FALSE(Keeps());
    ground->Remove(disc.Get());
    Frame();
    Frame();
    EXPECT_TRUE(Keeps());
}

// A quad whose record never changes, whatever is done to it: a kept drawing of it goes stale.
class StaleQuad : public Rectangle2D {
public:
    bool RecordDrawState(Graphics2D::DrawStateRecord& record) const override
    {
        record.Add(0u);
        return true;
    }
};

// The test mode compares every frame shown from the kept drawing with the still scenes drawn
// afresh: a stale kept picture is reported with the pixel, both colours and the scene that draws
// there; while bypassed nothing is kept or shown from what was kept.
TEST_F(StillSceneCacheTest, TheCheckAgainstAFreshDrawingReportsAStaleKeptPicture)
{
    ASSERT_TRUE(screen.Ready());
    RefPtr<Rectangle2D> stale = new StaleQuad();
    stale->SetPosition(-0.2f, -0.3f);
    stale->SetSize(0.2f, 0.2f);
    stale->SetAppearance(SolidAppearance({230, 200, 20, 255}, false));
    RefPtr<Scene2D> front = new Scene2D();
    front->Add(stale.Get());
    front->SetStill(true);
    front->SetName("front");
    ground->SetName("ground");
    std::vector<StillSceneCache::Mismatch> reports;
    StillSceneCache& cache = screen.Renderer().StillScenes();
    cache.CheckAgainstFresh([&reports](const StillSceneCache::Mismatch& m) { reports.push_back(m); });
    const auto frame = [&] { return Frame({ground.Get(), front.Get(), overlay.Get()}); };
    for (int i = 0; i < 4; ++i)
        frame();
    ASSERT_TRUE(Keeps());
    EXPECT_TRUE(reports.empty()) << "a kept picture that is still right passes";

    stale->Move(0.4f, 0.0f);
    const std::vector<Colour> shown = frame();
    ASSERT_EQ(reports.size(), 1u) << "the stale kept picture is reported";
    const StillSceneCache::Mismatch& m = reports.front();
    // The first difference met is where the quad stood: the kept picture still shows it there,
    // and afresh the ground is the topmost drawing.
    EXPECT_EQ(m.scene, "ground");
    EXPECT_EQ(m.kept, (Colour{230, 200, 20, 255}));
    EXPECT_EQ(m.fresh, (Colour{40, 120, 60, 255}));
    ground->SetStill(false);
    front->SetStill(false);
    EXPECT_EQ(shown, frame()) << "the frame goes on over the fresh drawing";
    ground->SetStill(true);
    front->SetStill(true);

    reports.clear();
    cache.SetBypassed(true);
    for (int i = 0; i < 3; ++i)
        frame();
    cache.SetBypassed(false);
    EXPECT_TRUE(reports.empty()) << "nothing shown from the kept picture while bypassed";
    frame();
    EXPECT_EQ(reports.size(), 1u) << "what was kept was left alone: still stale";
    cache.CheckAgainstFresh({});
}

} // namespace
} // namespace Ostrel
