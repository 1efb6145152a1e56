#pragma once
// The campaign test screen with a built campaign on a real screen, driven by real SDL events in
// the real game loop; helpers to find hexes on screen, read the drawn frame and keep screenshots.
#include "BuiltCampaignFixture.h"
#include "CampaignTestScreen.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "support/Screenshot.h"
#include "ui/MenuSprites.h"

#include <gtest/gtest.h>

inline constexpr u32 Campaign = 28;

class CampaignTestScreenTest : public BuiltCampaignFixture {
protected:
    void SetUp() override
    {
        BuiltCampaignFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        screen_ = new campaigntest::CampaignTestScreen(built_, campaign_, 0);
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
            const bool inView = InView(at);
            const u32 distance = static_cast<u32>(HexDistance(&from.coord, &hex->coord, 1));
            if (hex->HasFlag(CampaignNodeFlag::Highlighted) && !hex->army && !hex->city && inView && distance > bestDistance) {
                best = hex;
                bestDistance = distance;
            }
        }
        return best;
    }

    // The hex on screen, a world point of it in designed pixels from its corner.
    static Ostrel::Vector2 PointOf(const CampaignNode& hex, i32 px, i32 py)
    {
        Ostrel::Vector2 at;
        hex.ScreenPosition(at);
        return at + Ostrel::Vector2{MenuSprites::PlainX(px), MenuSprites::PlainY(py)};
    }
    // Inside the view and clear of the zones where the pointer scrolls the map.
    static bool InView(Ostrel::Vector2 at)
    {
        const GLayerManager* layers = GLayerManager::Instance();
        const f32 mx = layers->PixelsToWorldX(3 * campaigntest::CampaignTestScreen::EdgeZone);
        const f32 my = layers->PixelsToWorldY(3 * campaigntest::CampaignTestScreen::EdgeZone);
        return at.x > layers->ViewLeft() + mx && at.x < layers->ViewRight() - mx && at.y > layers->ViewTopEdge() + my &&
               at.y < layers->ViewBottomEdge() - my;
    }

    // The campaign the screen shows; a fixture may choose another before SetUp.
    u32 campaign_ = Campaign;
    campaigntest::CampaignTestScreen* screen_ = nullptr;
};

