// A built campaign on the campaign test screen as a player meets it: real pointer events in the
// real game loop select an army, light up the hexes it can reach and walk it to one of them;
// checked by the model, by pixels of the drawn frame and by screenshots kept in test-artifacts.
#include "CampaignTestScreenFixture.h"
#include "campaign/HexMarkerOverlay.h"
#include "screens/MapScroller.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

namespace {

// A lit hex is much brighter than the world picture under it.
bool Brighter(Ostrel::Colour lit, Ostrel::Colour plain)
{
    return lit.r + lit.g + lit.b > plain.r + plain.g + plain.b + 60;
}

// Selects the human's first army by a click, checks its lit reach, walks it by a second click;
// the screenshots' names end with the suffix.
class CampaignTestScreenWalkTest : public CampaignTestScreenTest {
protected:
    void SelectAndWalk(const std::string& suffix);
};

void CampaignTestScreenWalkTest::SelectAndWalk(const std::string& suffix)
{
    Army* army = MovingArmy();
    ASSERT_NE(army, nullptr);
    CampaignNode* start = Map().HexAtCoord(army->Position());
    screen_->LookAt(start);
    for (int frame = 0; frame < 200 && screen_->Campaign().Scroller()->IsMoving(); ++frame)
        RealFrame();
    RealFrame();
    ASSERT_TRUE(start->HasFlag(CampaignNodeFlag::Shown));

    // The army's own marker floats over its hex; nothing is lit yet.
    HexMarkerOverlay& markers = *screen_->Campaign().Markers();
    ASSERT_NE(markers.MarkerAt(start), nullptr);
    const MenuSprites::Rect marker = MenuSprites::QuadRect(markers.MarkerAt(start));
    const Ostrel::Colour markerPixel = PixelAt({marker.x + marker.w * 0.75f * 7.0f / 32.0f, marker.y + marker.h * 0.375f});
    EXPECT_GT(markerPixel.g, markerPixel.r + 30) << "the green mark of an own army able to move";
    Screenshot("campaign_map_start" + suffix + ".png");
    const Ostrel::Vector2 startSpot = MiddleOf(*start) + Ostrel::Vector2{0.0f, MenuSprites::PlainY(30)};
    const Ostrel::Colour startBefore = PixelAt(startSpot);

    // First click: the army's hex is selected, framed, and the hexes it can reach light up.
    ClickHex(*start);
    ASSERT_EQ(screen_->SelectedArmy(), army);
    EXPECT_EQ(screen_->Campaign().SelectedHex(), start);
    EXPECT_TRUE(markers.SelectionFrame()->Shape()->IsVisible());
    CampaignNode* target = FarthestLitHex(*start);
    ASSERT_NE(target, nullptr) << "the army reaches some free hex in view";
    // Beside the middle, where the army will not stand once it has walked there.
    const Ostrel::Vector2 targetSpot = MiddleOf(*target) + Ostrel::Vector2{-MenuSprites::PlainX(25), 0.0f};
    const Ostrel::Colour lit = PixelAt(targetSpot);
    const Ostrel::Colour frame = PixelAt(MiddleOf(*start) + Ostrel::Vector2{0.0f, -MenuSprites::PlainY(43)});
    EXPECT_GT(frame.r, 150) << "the gold selection frame at the hex's top point";
    Screenshot("campaign_map_reach" + suffix + ".png");

    // Second click: the army walks there, hex by hex, and the lights go out when it arrives.
    const HexCoord destination = target->coord;
    ClickHex(*target);
    EXPECT_TRUE(Map().WalkingArmy() == army || army->Position() == destination);
    for (int frame = 0; frame < 60 && (Map().WalkingArmy() || screen_->Campaign().HasQueuedActions()); ++frame)
        RealFrame();
    EXPECT_EQ(Map().WalkingArmy(), nullptr);
    EXPECT_EQ(army->Position(), destination);
    EXPECT_EQ(target->army, army);
    EXPECT_EQ(start->army, nullptr);
    EXPECT_TRUE(Map().Highlighted().empty());
    RealFrame();
    EXPECT_FALSE(Brighter(PixelAt(startSpot), startBefore)) << "the old hex shows the picture again";
    const Ostrel::Colour unlit = PixelAt(targetSpot);
    EXPECT_TRUE(Brighter(lit, unlit)) << "the hex was lit over the picture: " << int(lit.r) << "," << int(lit.g) << ","
                                      << int(lit.b) << " against " << int(unlit.r) << "," << int(unlit.g) << "," << int(unlit.b);
    ASSERT_NE(markers.MarkerAt(target), nullptr) << "the marker came along";
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*target, screen_->Campaign().CurrentPlayer()), MarkerFrame::OwnDone)
        << "and shows the army done for the turn";
    Screenshot("campaign_map_walked" + suffix + ".png");
}

TEST_F(CampaignTestScreenWalkTest, AClickedArmyLightsUpItsReachAndWalksWhereTheSecondClickPoints)
{
    SelectAndWalk("");
}

class CampaignTestScreenShortTest : public CampaignTestScreenWalkTest {
protected:
    CampaignTestScreenShortTest() { screenHeight = 600; }
};

TEST_F(CampaignTestScreenShortTest, TheSameOnAShortScreen)
{
    SelectAndWalk("_600");
}

} // namespace
