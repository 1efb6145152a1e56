/*
 * Checks how HotArea decides that a point is inside it and how HotAreaSet picks the one area whose
 * text becomes the cursor label. Each test fills a set, probes it with UpdateCursorLabel and reads
 * the result from the shared input manager, where a single space means that no tooltip shows.
 */
#include "shell/Sprite.h"
#include "ui/HotArea.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HotAreaTest : public OverlayFixture {
protected:
    static std::u16string Label() { return GInputManager::Instance()->CursorLabel()->GetText(); }
};

TEST_F(HotAreaTest, EdgesAreOutsideForAreasAndAnchors)
{
    // The area spans x 0.25 to 0.5 and y 0.5 to 0.75. Quarters and eighths are exact in binary, so
    // the edge probes land on the edge itself.
    const HotArea area(0.25f, 0.5f, 0.25f, 0.25f, u"tip");
    struct Case {
        f32 x, y;
        bool inside;
    } cases[] = {{0.375f, 0.625f, true}, {0.25f, 0.625f, false}, {0.5f, 0.625f, false},
                 {0.375f, 0.5f, false},  {0.375f, 0.75f, false}, {0.26f, 0.51f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(area.Contains(c.x, c.y, 0.0f, 0.0f), c.inside) << c.x << ", " << c.y;
    EXPECT_TRUE(area.Contains(1.375f, 1.625f, 1.0f, 1.0f)) << "relative to the origin";

    Sprite anchor(0.0f, 0.0f, 0.25f, 0.25f);
    HotAreaSet set(1);
    // The area reaches from -1 to 2 both ways and covers both probes, so only the anchor's own
    // edge can reject the first one.
    set.Add(new HotArea(-1.0f, -1.0f, 3.0f, 3.0f, u"anchored"), &anchor, 0.0f, 0.0f);
    set.UpdateCursorLabel(0.0f, 0.125f);
    EXPECT_EQ(Label(), u" ") << "on the anchor's edge the anchor is skipped";
    set.UpdateCursorLabel(0.125f, 0.125f);
    EXPECT_EQ(Label(), u"anchored");
}

TEST_F(HotAreaTest, AnchoredAreasFollowTheirVisibleSprite)
{
    Sprite anchor(0.0f, 0.0f, 0.5f, 0.5f);
    HotAreaSet set(1);
    // Added to the area's place, the 0.9 offsets would put it at 1.0. Finding it at 0.15 shows
    // that an anchored area ignores them.
    set.Add(new HotArea(0.1f, 0.1f, 0.1f, 0.1f, u"first"), &anchor, 0.9f, 0.9f);
    set.Add(new HotArea(0.0f, 0.0f, 0.3f, 0.3f, u"second"), &anchor, 0.0f, 0.0f);
    set.Add(new HotArea(-0.5f, -0.5f, 1.0f, 1.0f, u"screen"), nullptr, 0.0f, 0.0f);
    set.UpdateCursorLabel(0.15f, 0.15f);
    EXPECT_EQ(Label(), u"first") << "the first added of two overlapping areas wins";
    set.UpdateCursorLabel(0.25f, 0.25f);
    EXPECT_EQ(Label(), u"second") << "anchored areas win over screen areas";
    set.UpdateCursorLabel(-0.1f, -0.1f);
    EXPECT_EQ(Label(), u"screen") << "a null anchor with offsets (0, 0) uses the area's own place";

    anchor.Shape()->SetPosition(-0.3f, -0.2f);
    set.UpdateCursorLabel(0.15f - 0.3f, 0.15f - 0.2f);
    EXPECT_EQ(Label(), u"first") << "the area moved with its sprite";
    anchor.Shape()->SetVisible(false);
    set.UpdateCursorLabel(0.15f - 0.3f, 0.15f - 0.2f);
    EXPECT_EQ(Label(), u"screen") << "a hidden anchor's areas never show";
}

TEST_F(HotAreaTest, MissingClearsOnlyWhenAskedButDeletingAlwaysClears)
{
    // With 0 a miss keeps the last text, with 1 it clears it. The pointer lets the set be
    // destroyed in the middle of the test.
    auto keeping = std::make_unique<HotAreaSet>(0);
    keeping->Add(new HotArea(0.0f, 0.0f, 0.1f, 0.1f, u"kept"), nullptr, 0.2f, 0.2f);
    keeping->UpdateCursorLabel(0.25f, 0.25f);
    EXPECT_EQ(Label(), u"kept");
    keeping->UpdateCursorLabel(0.0f, 0.0f);
    EXPECT_EQ(Label(), u"kept");
    keeping.reset();
    EXPECT_EQ(Label(), u" ");

    HotAreaSet clearing(1);
    clearing.Add(new HotArea(0.0f, 0.0f, 0.1f, 0.1f, u"shown"), nullptr, 0.2f, 0.2f);
    clearing.UpdateCursorLabel(0.25f, 0.25f);
    EXPECT_EQ(Label(), u"shown");
    clearing.UpdateCursorLabel(0.0f, 0.0f);
    EXPECT_EQ(Label(), u" ");
}

} // namespace
