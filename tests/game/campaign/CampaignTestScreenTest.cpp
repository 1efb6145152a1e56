// A built campaign on the campaign test screen as a player meets it: real pointer events in the
// real game loop select an army, light up the hexes it can reach and walk it to one of them;
// checked by the model, by pixels of the drawn frame and by screenshots kept in test-artifacts.
#include "BuiltCampaignFixture.h"
#include "CampaignTestScreen.h"
#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"
#include "campaign/HexMarkerOverlay.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/MenuSprites.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 Campaign = 28;

class CampaignTestScreenTest : public BuiltCampaignFixture {
protected:
    void SetUp() override
    {
        BuiltCampaignFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        screen_ = new campaigntest::CampaignTestScreen(built_, Campaign, 0);
        GameStateManager::Instance()->Push(screen_);
        RealFrame();
        ASSERT_TRUE(screen_->Error().empty()) << screen_->Error();
    }
    HexMap& Map() const { return *screen_->Campaign().GetHexMap(); }
    // The middle of the hex on screen, in world units.
    static Ostrel::Vector2 MiddleOf(const CampaignNode& hex)
    {
        Ostrel::Vector2 at;
        hex.ScreenPosition(at);
        return at + Ostrel::Vector2{MenuSprites::PlainX(38), MenuSprites::PlainY(44)};
    }
    Ostrel::Colour PixelAt(Ostrel::Vector2 at) const
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        return screen->FramePixel(px, py);
    }
    void ClickHex(const CampaignNode& hex)
    {
        const Ostrel::Vector2 at = MiddleOf(hex);
        RealClick(at.x, at.y);
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // The human's first field army that can move.
    Army* MovingArmy() const
    {
        const Player* human = screen_->Campaign().CurrentPlayer();
        for (Army* army : ArmiesManager::Instance()->ArmiesOf(human->NationId()))
            if (!army->IsGarrison() && army->CanStillMove())
                return army;
        return nullptr;
    }
    // A lit hex with nothing on it, as far from the army as the set reaches within the view.
    CampaignNode* FarthestLitHex(const CampaignNode& from) const
    {
        CampaignNode* best = nullptr;
        u32 bestDistance = 0;
        for (const auto& step : Map().Highlighted()) {
            CampaignNode* hex = Map().HexAtCoord(step->hex);
            const Ostrel::Vector2 at = MiddleOf(*hex);
            const GLayerManager* layers = GLayerManager::Instance();
            const bool inView = at.x > layers->ViewLeft() && at.x < layers->ViewRight() && at.y > layers->ViewTopEdge() &&
                                at.y < layers->ViewBottomEdge();
            const u32 distance = static_cast<u32>(HexDistance(&from.coord, &hex->coord, 1));
            if (hex->HasFlag(CampaignNodeFlag::Highlighted) && !hex->army && !hex->city && inView && distance > bestDistance) {
                best = hex;
                bestDistance = distance;
            }
        }
        return best;
    }

    void SelectAndWalk(const std::string& suffix);

    campaigntest::CampaignTestScreen* screen_ = nullptr;
};

bool Brighter(Ostrel::Colour lit, Ostrel::Colour plain)
{
    return lit.r > plain.r + 40 && lit.g > plain.g + 40 && lit.b > plain.b + 40;
}

// Selects the human's first army by a click, checks its lit reach, walks it by a second click;
// the screenshots' names end with the suffix.
void CampaignTestScreenTest::SelectAndWalk(const std::string& suffix)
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

    // First click: the army's hex is selected, framed, and the hexes it can reach light up.
    ClickHex(*start);
    ASSERT_EQ(screen_->SelectedArmy(), army);
    EXPECT_EQ(screen_->Campaign().SelectedHex(), start);
    EXPECT_TRUE(markers.SelectionFrame()->Shape()->IsVisible());
    CampaignNode* target = FarthestLitHex(*start);
    ASSERT_NE(target, nullptr) << "the army reaches some free hex in view";
    const Ostrel::Colour lit = PixelAt(MiddleOf(*target));
    EXPECT_TRUE(Brighter(lit, {46, 64, 40, 255})) << "a lit hex over the land: " << int(lit.r) << "," << int(lit.g)
                                                   << "," << int(lit.b);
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
    EXPECT_FALSE(Brighter(PixelAt(MiddleOf(*start) + Ostrel::Vector2{0.0f, MenuSprites::PlainY(30)}), {46, 64, 40, 255}))
        << "the old hex is dark again";
    ASSERT_NE(markers.MarkerAt(target), nullptr) << "the marker came along";
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*target, screen_->Campaign().CurrentPlayer()), MarkerFrame::OwnDone)
        << "and shows the army done for the turn";
    Screenshot("campaign_map_walked" + suffix + ".png");
}

TEST_F(CampaignTestScreenTest, AClickedArmyLightsUpItsReachAndWalksWhereTheSecondClickPoints)
{
    SelectAndWalk("");
}

class CampaignTestScreenShortTest : public CampaignTestScreenTest {
protected:
    CampaignTestScreenShortTest() { screenHeight = 600; }
};

TEST_F(CampaignTestScreenShortTest, TheSameOnAShortScreen)
{
    SelectAndWalk("_600");
}

} // namespace
