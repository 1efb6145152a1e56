// Opens windows on the shared X display.
// The campaign map as drawn: which hexes are on the layers for the camera, where they stand, the
// hex under the pointer, the highlight and selection tints, the relation markers and the frame.
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "../ui/OverlayFixture.h"
#include "screens/ArmyCommandsImpl.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/HexMap.h"
#include "campaign/HexMarkerOverlay.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Timer.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapScroller.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Compares shapes by address, since a layer holds the sprite's shape and not the sprite. A null
// sprite counts as not on the layer, so an EXPECT_FALSE also holds when there is no sprite at all.
bool OnLayer(u8 layer, const Sprite* sprite)
{
    const auto& components = GLayerManager::Instance()->Layer(layer)->Components();
    return sprite && std::any_of(components.begin(), components.end(),
                                 [sprite](const auto& c) { return c.Get() == sprite->Shape().Get(); });
}

Ostrel::Colour ColourOf(const Sprite* sprite) { return sprite->GetMaterial()->background; }

// Sets up a 30 x 20 map with its scroller, the nations 4, 5 and 6, and the marker overlay. Nation
// 4 is human and the viewer, so "own", "enemy" and "at peace" are meant from its side. Tests
// change hexes, armies or cities, then call RefreshVisibleHexes(true) to place everything in view,
// or Frame() to let one ordinary frame pass.
class HexMapViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so this one
        // has to stop by itself before it uses the layers.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The engine's timer runs on the manual clock, so time passes only through Frame() and the
        // animation steps are the same on every run.
        Ostrel::Engine::Instance().timer = &timer_;
        GLayerManager::Instance()->AddLayers(CampaignMapLayer::Count);
        map_ = std::make_unique<HexMap>(30, 20);
        scroller_ = std::make_unique<MapScroller>(map_.get());
        players_ = campaigntest::StartOnMap({4, 5, 6}, map_.get());
        ArmiesManager::Instance()->AttachHexMap(map_.get(), nullptr);
        CitiesManager::Instance()->SetHexMap(map_.get());
        PlayersManager::Instance()->MakeHuman(players_[0]);
        LoadMapMarkerAtlases();
        markers_.SetViewingPlayer(players_[0]);
        markers_.CreateSelectionFrame();
        map_->BuildGraphics(&markers_);
        Frame(); // the timer's first frame has no length
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early; without a map none of the graphics
        // below were made.
        if (map_) {
            markers_.ReleaseSelectionFrame();
            markers_.Clear();
            map_->ReleaseGraphics();
            ArmiesManager::Instance()->DetachHexMap();
            CitiesManager::Instance()->Reset();
            ReleaseMapMarkerAtlases();
        }
        AIManager::DeleteInstance();
        ArmiesManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        PlayersManager::DeleteInstance();
        CitiesManager::DeleteInstance();
        // The engine holds a plain pointer to a member of this fixture, which must not outlive it.
        Ostrel::Engine::Instance().timer = nullptr;
        // The scroller was given a plain pointer to the map, so it goes first.
        scroller_.reset();
        map_.reset();
        OverlayFixture::TearDown();
    }
    // AddArmy alone leaves the army without an icon; tests that look at MapIcon() need the refresh
    // done here.
    Army* ArmyAt(NationId owner, HexCoord hex)
    {
        Army* army = campaigntest::AddArmy(owner, hex, {0});
        army->RefreshMapIcon();
        return army;
    }
    // The timer takes in the new time before the refresh, so that the markers move by this frame's
    // length. Without the forced refresh, hexes are placed again only if the camera moved or the
    // graphics were rebuilt.
    void Frame(u32 ms = 16)
    {
        clock_.Advance(ms);
        timer_.Update();
        map_->RefreshVisibleHexes(false);
    }
    // The hex must be on the map, as the result is dereferenced: columns end at 29 in even rows
    // and at 28 in odd ones.
    CampaignNode& Hex(u8 column, u8 row) const { return *map_->HexAt(column, row); }
    static bool Shown(const CampaignNode& node) { return node.HasFlag(CampaignNodeFlag::Shown); }
    // Moves only the camera. The hexes stay on their layers as they were until the next refresh,
    // so callers follow it with Frame().
    void ScrollTo(HexCoord hex)
    {
        Ostrel::Vector2 at;
        HexMap::HexPosition(at, hex);
        scroller_->ScrollTo(at, nullptr, true);
        Settle();
    }
    // The view glides to its target frame by frame; here it is taken all the way at once.
    void Settle()
    {
        // The limit keeps a view that never comes to rest from hanging the test.
        for (int frame = 0; frame < 1000 && scroller_->IsMoving(); ++frame)
            scroller_->Update(false);
    }

    Ostrel::ManualClock clock_;
    // Takes the address of clock_, which therefore has to be declared before it.
    Ostrel::Timer timer_{&clock_};
    std::unique_ptr<HexMap> map_;
    std::unique_ptr<MapScroller> scroller_;
    std::vector<Player*> players_;
    HexMarkerOverlay markers_;
};

TEST_F(HexMapViewTest, HexesInViewGoOnTheLayersAndLeaveThemWhenTheCameraMoves)
{
    Army* army = ArmyAt(4, {2, 2});
    map_->RefreshVisibleHexes(true);
    EXPECT_TRUE(Shown(Hex(0, 0)));
    EXPECT_TRUE(OnLayer(CampaignMapLayer::Highlights, Hex(0, 0).HighlightSprite()));
    EXPECT_FALSE(Hex(0, 0).HighlightSprite()->Shape()->IsVisible()) << "on the layer, hidden until highlighted";
    EXPECT_FALSE(Shown(Hex(25, 15)));
    EXPECT_TRUE(OnLayer(CampaignMapLayer::Pieces, army->MapIcon()));
    // Row 0 at the top left of the view; the army's icon sits in its hex.
    const GLayerManager* layers = GLayerManager::Instance();
    const MenuSprites::Rect corner = MenuSprites::QuadRect(Hex(0, 0).HighlightSprite());
    EXPECT_FLOAT_EQ(corner.x, layers->ViewLeft());
    EXPECT_FLOAT_EQ(corner.y, layers->ViewTopEdge());
    Ostrel::Vector2 armyHex;
    Hex(2, 2).ScreenPosition(armyHex);
    const MenuSprites::Rect icon = MenuSprites::QuadRect(army->MapIcon());
    // The icon must lie wholly between the left and right sides of its hex, which is 76 pixels
    // wide.
    EXPECT_GT(icon.x, armyHex.x);
    EXPECT_LT(icon.x + icon.w, armyHex.x + MenuSprites::PlainX(76));
    // The pointer over the middle of a hex finds it (world units from the view's centre).
    const auto middleOf = [&](u8 column, u8 row) {
        Ostrel::Vector2 at;
        Hex(column, row).ScreenPosition(at);
        // ScreenPosition gives the upper left corner of the 76 x 88 hex; half of each size leads
        // to its middle, well away from the slopes it shares with the row above.
        return at + Ostrel::Vector2{MenuSprites::PlainX(38), MenuSprites::PlainY(44)};
    };
    for (const HexCoord hex : {HexCoord{2, 2}, HexCoord{3, 3}, HexCoord{0, 0}}) {
        const Ostrel::Vector2 p = middleOf(hex.column, hex.row);
        EXPECT_EQ(map_->HexAtScreenPoint(p.x, p.y), &Hex(hex.column, hex.row)) << int(hex.column) << "," << int(hex.row);
    }

    // Far enough that (0, 0) and (2, 2) both leave the view. The unforced refresh in Frame() is
    // enough here because the camera has moved.
    ScrollTo({25, 15});
    Frame();
    EXPECT_FALSE(Shown(Hex(0, 0)));
    EXPECT_FALSE(OnLayer(CampaignMapLayer::Highlights, Hex(0, 0).HighlightSprite()));
    EXPECT_FALSE(OnLayer(CampaignMapLayer::Pieces, army->MapIcon())) << "the army's hex left the view";
    EXPECT_TRUE(Shown(Hex(25, 15)));
    const Ostrel::Vector2 p = middleOf(25, 15);
    EXPECT_EQ(map_->HexAtScreenPoint(p.x, p.y), &Hex(25, 15)) << "after scrolling";
}

// However an army is made, it shows while its hex is in view: its icon made after the hex took
// it, made again, or released and made again, is on the pieces layer in its hex at once, and no
// earlier icon stays behind.
TEST_F(HexMapViewTest, AnArmyOnAShownHexShowsWhateverOrderItsIconWasMadeIn)
{
    map_->RefreshVisibleHexes(true);
    ASSERT_TRUE(Shown(Hex(2, 2)));
    Army* army = campaigntest::AddArmy(4, {2, 2}, {0});
    ASSERT_EQ(army->MapIcon(), nullptr) << "added before its icon was made";
    Ostrel::Vector2 hex;
    Hex(2, 2).ScreenPosition(hex);
    // Only the horizontal place is compared. The width check rules out an empty rectangle, which
    // could otherwise pass as inside the hex.
    const auto inItsHex = [&] {
        const MenuSprites::Rect icon = MenuSprites::QuadRect(army->MapIcon());
        return icon.x > hex.x && icon.x + icon.w < hex.x + MenuSprites::PlainX(76) && icon.w > 0.0f;
    };
    const struct {
        const char* step;
        std::function<void()> apply;
    } steps[] = {
        {"icon made after the hex took the army", [&] { army->RefreshMapIcon(); }},
        {"icon made again", [&] { army->RefreshMapIcon(); }},
        {"released and made again", [&] { army->ReleaseMapIcon(), army->RefreshMapIcon(); }},
        {"a frame later", [&] { Frame(); }},
    };
    // Holds a reference to the earlier shape, not just its address. While it lives no new shape
    // can get the same address, so finding it on the layer can only mean that it was left behind.
    Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D> old;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.apply();
        ASSERT_NE(army->MapIcon(), nullptr);
        EXPECT_TRUE(OnLayer(CampaignMapLayer::Pieces, army->MapIcon()));
        EXPECT_TRUE(inItsHex());
        // Skipped on the first step, when there is no earlier icon, and on a step that keeps the
        // same shape, as that one belongs on the layer.
        if (old && old != army->MapIcon()->Shape()) {
            const auto& components = GLayerManager::Instance()->Layer(CampaignMapLayer::Pieces)->Components();
            EXPECT_EQ(std::count_if(components.begin(), components.end(), [&](const auto& c) { return c.Get() == old.Get(); }), 0)
                << "the earlier icon left the layer";
        }
        old = army->MapIcon()->Shape();
    }
    ScrollTo({25, 15});
    Frame();
    EXPECT_FALSE(OnLayer(CampaignMapLayer::Pieces, army->MapIcon())) << "the hex left the view";
    // Making an icon must follow the hex's state too: the hex is no longer shown, so the new icon
    // stays off the layer.
    army->RefreshMapIcon();
    EXPECT_FALSE(OnLayer(CampaignMapLayer::Pieces, army->MapIcon())) << "made again out of view";
}

TEST_F(HexMapViewTest, ASecondRefreshWithoutAMoveOnlyAnimatesAndReleasedGraphicsArePlacedAgain)
{
    ArmyAt(4, {1, 1});
    map_->RefreshVisibleHexes(true);
    Sprite* highlight = Hex(1, 1).HighlightSprite();
    // Puts the outline where no placing would leave it. If x is still 5 after a frame, the hex was
    // not placed again.
    MenuSprites::Move(highlight, 5.0f, 5.0f);
    const f32 bob = markers_.BobOffset();
    Frame();
    EXPECT_EQ(MenuSprites::QuadRect(highlight).x, 5.0f) << "not placed again";
    EXPECT_GT(markers_.BobOffset(), bob) << "the markers bob";
    map_->RefreshVisibleHexes(true);
    EXPECT_NE(MenuSprites::QuadRect(highlight).x, 5.0f) << "forced: placed again";

    map_->ReleaseGraphics();
    EXPECT_FALSE(Shown(Hex(1, 1)));
    EXPECT_EQ(Hex(1, 1).HighlightSprite(), nullptr);
    EXPECT_TRUE(GLayerManager::Instance()->Layer(CampaignMapLayer::Highlights)->Components().size() <= 1u)
        << "only the selection frame stays";
    // Releasing the graphics also takes the hexes out of the shown state, so the unforced refresh
    // after this has to place them although the camera stands still.
    map_->BuildGraphics(&markers_);
    Frame();
    EXPECT_TRUE(Shown(Hex(1, 1))) << "the camera did not move, yet every hex in view is placed again";
    EXPECT_TRUE(OnLayer(CampaignMapLayer::Highlights, Hex(1, 1).HighlightSprite()));
}

TEST_F(HexMapViewTest, TargetModeTintsTheOutlineTheArmyAndTheCityAndAnotherSelectionUndoesIt)
{
    Army* enemy = ArmyAt(5, {3, 2});
    City* city = citytest::AddCity(5, {3, 2});
    // The icon and the flag must exist before the hex is selected, as the tint is put on their
    // materials.
    city->CreateMapSprites();
    Hex(3, 2).SetCity(city);
    map_->RefreshVisibleHexes(true);
    CampaignNode& target = Hex(3, 2);
    // The second argument is target mode: it gives the red outline and tints the army and the
    // city, while a plain selection, as on (4, 4) below, gives a blue outline.
    target.SetSelected(true, true);
    EXPECT_TRUE(target.HighlightSprite()->Shape()->IsVisible());
    EXPECT_EQ(ColourOf(target.HighlightSprite()), (Ostrel::Colour{255, 25, 25, 153}));
    EXPECT_EQ(ColourOf(enemy->MapIcon()), (Ostrel::Colour{155, 0, 0, 255}));
    EXPECT_EQ(ColourOf(city->MapIcon()), (Ostrel::Colour{155, 0, 0, 255})) << "the city under attack is tinted too";
    // Deselecting has to undo all of it: the outline is hidden and gets back its white with alpha
    // 178, and army and city return to full white.
    target.SetSelected(false, false);
    Hex(4, 4).SetSelected(true, false);
    EXPECT_FALSE(target.HighlightSprite()->Shape()->IsVisible());
    EXPECT_EQ(ColourOf(target.HighlightSprite()), (Ostrel::Colour{255, 255, 255, 178}));
    EXPECT_EQ(ColourOf(enemy->MapIcon()), (Ostrel::Colour{255, 255, 255, 255}));
    EXPECT_EQ(ColourOf(city->OwnerFlag()), (Ostrel::Colour{255, 255, 255, 255}));
    EXPECT_EQ(ColourOf(Hex(4, 4).HighlightSprite()), (Ostrel::Colour{153, 153, 255, 153}));
}

TEST_F(HexMapViewTest, HighlightsShowTheReachableSetAndClearingHidesASelectedHexOfIt)
{
    map_->RefreshVisibleHexes(true);
    ReachSet steps;
    for (const HexCoord hex : {HexCoord{2, 2}, HexCoord{3, 2}, HexCoord{4, 2}}) {
        steps.push_back(std::make_unique<ReachStep>());
        steps.back()->hex = hex;
    }
    // The set holds unique pointers, so it can only be moved in; steps is not used after this.
    map_->HighlightReachable(std::move(steps), nullptr);
    for (u8 column : {2, 3, 4}) {
        EXPECT_TRUE(Hex(column, 2).HighlightSprite()->Shape()->IsVisible()) << int(column);
        EXPECT_EQ(ColourOf(Hex(column, 2).HighlightSprite()), (Ostrel::Colour{255, 255, 255, 178}));
    }
    // Selecting and deselecting a reachable hex must not hide it, unlike the target hex in the
    // test above, which was in no reachable set and lost its outline.
    Hex(3, 2).SetSelected(true, false);
    Hex(3, 2).SetSelected(false, false);
    EXPECT_TRUE(Hex(3, 2).HighlightSprite()->Shape()->IsVisible()) << "a reachable hex keeps its outline";
    // Selected once more, so that ClearHighlights meets a hex that is both reachable and selected;
    // it has to hide that one as well.
    Hex(3, 2).SetSelected(true, false);
    map_->ClearHighlights();
    for (u8 column : {2, 3, 4})
        EXPECT_FALSE(Hex(column, 2).HighlightSprite()->Shape()->IsVisible()) << int(column);
}

TEST_F(HexMapViewTest, MarkersShowHowTheViewerStandsTowardsEachArmyAndCity)
{
    Player* viewer = players_[0];
    // The first two arguments are places in the list of players, not nation ids: 0 is nation 4 and
    // 1 is nation 5. The last one, 1, stands for war.
    AIManager::Instance()->SetDiplomaticState(0, 1, 1); // at war with nation 5, at peace with 6
    struct Case {
        const char* what;
        NationId army;  // 255: none
        NationId city;  // 255: none
        bool revealed;
        bool specialRules;
        // No value means that no marker is drawn.
        std::optional<u16> frame;
    };
    constexpr NationId None = 255;
    const Case cases[] = {
        {"enemy army spied on", 5, None, true, false, MarkerFrame::SpiedAtWar},
        {"enemy army unknown", 5, None, false, false, MarkerFrame::UnknownAtWar},
        {"army at peace spied on", 6, None, true, false, MarkerFrame::SpiedAtPeace},
        {"army at peace unknown", 6, None, false, false, std::nullopt},
        {"own army able to move", 4, None, false, false, MarkerFrame::OwnReady},
        {"enemy city spied on", None, 5, true, false, MarkerFrame::SpiedAtWar},
        {"enemy city unknown", None, 5, false, false, MarkerFrame::UnknownAtWar},
        {"city at peace spied on", None, 6, true, false, MarkerFrame::SpiedAtPeace},
        {"city at peace unknown", None, 6, false, false, std::nullopt},
        {"foreign city under special rules", None, 5, true, true, std::nullopt},
        {"foreign army under special rules", 5, None, true, true, MarkerFrame::SpiedAtWar},
        {"own city", None, 4, false, false, MarkerFrame::OwnReady},
        {"army over a foreign city: the army's", 4, 5, false, false, MarkerFrame::OwnReady},
    };
    u8 column = 0;
    for (const Case& c : cases) {
        // Set anew for each case, since the setting is global and would carry over. Special rules
        // take the marker from a foreign city even when it is spied on, but leave a foreign
        // army's.
        GameModeSettings::Instance()->SetSpecialRules(c.specialRules);
        // Each case gets a hex of its own in row 5, so no army or city of an earlier case is on
        // it. The 13 cases use columns 0 to 12.
        const HexCoord hex{column++, 5};
        if (c.city != None) {
            City* city = citytest::AddCity(c.city, hex);
            if (c.revealed)
                city->AddSpiedBy(viewer);
        }
        if (c.army != None) {
            Army* army = campaigntest::AddArmy(c.army, hex, {0});
            // An own army counts as ready only while it has movement left; for foreign armies the
            // value makes no difference to the expected frame.
            army->movementLeft = 3;
            if (c.revealed)
                army->AddKnownBy(viewer);
        }
        if (c.city != None)
            map_->HexAtCoord(hex)->SetCity(CitiesManager::Instance()->FindCity(hex, NoNation));
        EXPECT_EQ(HexMarkerOverlay::FrameFor(*map_->HexAtCoord(hex), viewer), c.frame) << c.what;
    }
    GameModeSettings::Instance()->SetSpecialRules(false);
    // Own armies by their state, own cities by theirs.
    Army* own = campaigntest::AddArmy(4, {1, 7}, {0});
    own->movementLeft = 0;
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*map_->HexAt(1, 7), viewer), MarkerFrame::OwnDone);
    // The army still has no movement left, so this also shows that Reinforced comes before the
    // done state.
    own->flags |= ArmyFlag::Reinforced;
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*map_->HexAt(1, 7), viewer), MarkerFrame::OwnReinforced);
    City* locked = citytest::AddCity(4, {2, 7});
    map_->HexAt(2, 7)->SetCity(locked);
    // An own city is ready by default, as in the table above; the lock alone turns it to done.
    locked->SetLockedAfterCapture(true);
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*map_->HexAt(2, 7), viewer), MarkerFrame::OwnDone);
    EXPECT_EQ(HexMarkerOverlay::FrameFor(*map_->HexAt(2, 7), nullptr), std::nullopt) << "no viewer";
}

TEST_F(HexMapViewTest, MarkersFollowTheHexesAndBobAboveThem)
{
    Army* stranger = ArmyAt(6, {3, 3}); // at peace, not spied on: no marker
    Army* own = ArmyAt(4, {5, 3});
    own->movementLeft = 2;
    map_->RefreshVisibleHexes(true);
    EXPECT_EQ(markers_.MarkerAt(&Hex(3, 3)), nullptr);
    ASSERT_NE(markers_.MarkerAt(&Hex(5, 3)), nullptr);
    EXPECT_TRUE(OnLayer(CampaignMapLayer::Markers, markers_.MarkerAt(&Hex(5, 3))));
    // What the viewer knows changes the frame that would be chosen, but nothing tells the overlay.
    // A marker is decided when its hex is placed or refreshed, so a plain frame leaves it as it
    // was.
    stranger->AddKnownBy(players_[0]);
    Frame();
    EXPECT_EQ(markers_.MarkerAt(&Hex(3, 3)), nullptr) << "the spy's news shows once the hex is refreshed";
    markers_.Refresh(&Hex(3, 3));
    EXPECT_NE(markers_.MarkerAt(&Hex(3, 3)), nullptr);
    campaigntest::AddArmy(4, {4, 4}, {0})->movementLeft = 1;
    ASSERT_NE(markers_.MarkerAt(&Hex(4, 4)), nullptr) << "a new army on a shown hex brings its marker";
    Sprite* first = markers_.MarkerAt(&Hex(4, 4));
    markers_.Add(&Hex(4, 4));
    EXPECT_EQ(markers_.MarkerAt(&Hex(4, 4)), first) << "a second add keeps the marker";
    // The three are on (3, 3), (4, 4) and (5, 3); the second Add must not have counted (4, 4)
    // twice.
    EXPECT_EQ(markers_.MarkerCount(), 3u);
    Hex(4, 4).SetArmy(nullptr);
    EXPECT_EQ(markers_.MarkerAt(&Hex(4, 4)), nullptr) << "and takes it away when it leaves";

    // Over the hex, centred in a 60-pixel box 16 pixels right of its corner, bobbing up to 25
    // design pixels at 0.00007 units a millisecond.
    Ostrel::Vector2 corner;
    Hex(5, 3).ScreenPosition(corner);
    const MenuSprites::Rect rest = MenuSprites::QuadRect(markers_.MarkerAt(&Hex(5, 3)));
    // The middle of the box is 16 + 60 / 2 = 46 pixels right of the hex's corner.
    EXPECT_NEAR(rest.x + rest.w * 0.75f / 2.0f, corner.x + MenuSprites::PlainX(46), 1e-5f);
    EXPECT_LT(rest.y, corner.y);
    const f32 top = MenuSprites::Dy(25);
    f32 highest = 0.0f;
    bool fell = false;
    // 400 frames of 20 ms are 8000 ms, or 0.56 units of travel at 0.00007 a millisecond. That has
    // to be more than the way up, or the bob would never reach the top and turn. A change of speed
    // or height may need more frames.
    for (int frame = 0; frame < 400; ++frame) {
        const f32 before = markers_.BobOffset();
        Frame(20);
        EXPECT_GE(markers_.BobOffset(), 0.0f);
        EXPECT_LE(markers_.BobOffset(), top);
        highest = std::max(highest, markers_.BobOffset());
        fell = fell || markers_.BobOffset() < before;
    }
    // One frame moves the bob by 0.0014 units, which need not land on the top exactly, so this
    // holds only if the offset is stopped at the limit before it turns.
    EXPECT_FLOAT_EQ(highest, top);
    EXPECT_TRUE(fell);

    // The frame shows over a hex with an army or a city and hides elsewhere.
    markers_.PlaceSelectionFrame(&Hex(5, 3));
    EXPECT_TRUE(markers_.SelectionFrame()->Shape()->IsVisible());
    EXPECT_EQ(MenuSprites::QuadRect(markers_.SelectionFrame()).x, corner.x);
    markers_.PlaceSelectionFrame(&Hex(6, 6));
    EXPECT_FALSE(markers_.SelectionFrame()->Shape()->IsVisible());
    // Shown again first, so that the null hex has a visible frame to hide.
    markers_.PlaceSelectionFrame(&Hex(5, 3));
    markers_.PlaceSelectionFrame(nullptr);
    EXPECT_FALSE(markers_.SelectionFrame()->Shape()->IsVisible());

    // Out of view the markers go.
    ScrollTo({25, 15});
    Frame();
    EXPECT_EQ(markers_.MarkerCount(), 0u);
}

} // namespace

namespace {

TEST_F(HexMapViewTest, ACityChangingHandsShowsItsNewMarkerUnlessQuiet)
{
    AIManager::Instance()->SetDiplomaticState(0, 1, 1);
    City* city = citytest::AddCity(5, {2, 3});
    map_->HexAt(2, 3)->SetCity(city);
    map_->RefreshVisibleHexes(true);
    // Which picture of the marker atlas a marker shows.
    const auto pictureOf = [this](const CampaignNode& hex) {
        const Sprite* marker = markers_.MarkerAt(&hex);
        return marker ? marker->Shape()->GetTextureRect().u0 + 2.0f * marker->Shape()->GetTextureRect().v0 : -1.0f;
    };
    const f32 enemy = pictureOf(Hex(2, 3));
    ASSERT_GE(enemy, 0.0f) << "an enemy city not spied on has its marker";
    // Nation 6 is at peace and its city is not spied on, so a refresh would have removed the
    // marker. That the old picture is still there shows that a quiet transfer does not touch it.
    CitiesManager::Instance()->TransferCity(6, city, false, false, true);
    EXPECT_EQ(pictureOf(Hex(2, 3)), enemy) << "quiet: the marker stays as it was";
    CitiesManager::Instance()->TransferCity(4, city, false, false, false);
    EXPECT_GE(pictureOf(Hex(2, 3)), 0.0f);
    EXPECT_NE(pictureOf(Hex(2, 3)), enemy) << "refreshed for the viewer's own city";
    EXPECT_EQ(HexMarkerOverlay::FrameFor(Hex(2, 3), players_[0]), MarkerFrame::OwnDone) << "locked after its capture";
}

TEST_F(HexMapViewTest, ATakenCityIsPlacedForTheViewAndTheAttackersMarkerGoes)
{
    CampaignMapScreen screen;
    CampaignMapScreenController controller(&screen);
    CampaignInteractionsLogicsManager interactions;
    ArmyCommandsImpl commands(map_.get(), &controller, scroller_.get(), &screen, &interactions);
    // The manager keeps a pointer to this local object, so it is cleared at the end of the test,
    // before the object is gone and TearDown uses the manager again.
    CitiesManager::Instance()->SetArmyCommands(&commands);
    AIManager::Instance()->SetDiplomaticState(0, 1, 1);
    Army* attacker = ArmyAt(4, {10, 8});
    attacker->movementLeft = 6;
    City* city = citytest::AddCity(5, {11, 8});
    Hex(11, 8).SetCity(city);
    map_->RefreshVisibleHexes(true);
    ASSERT_NE(markers_.MarkerAt(&Hex(10, 8)), nullptr);
    const MenuSprites::Rect before = MenuSprites::QuadRect(Hex(10, 8).HighlightSprite());

    const HexCoord target{11, 8};
    commands.Attack(attacker, &target);
    // The attack runs as actions queued on the screen, and some wait for the camera. Each update
    // is therefore followed by letting the view settle; the limit of 10 ends the loop if the queue
    // never empties.
    for (int update = 0; update < 10 && screen.HasQueuedActions(); ++update) {
        screen.Update();
        Settle();
    }
    EXPECT_EQ(city->Owner(), 4);
    EXPECT_EQ(markers_.MarkerAt(&Hex(10, 8)), nullptr) << "the attacker moved into the city";
    EXPECT_NE(markers_.MarkerAt(&Hex(11, 8)), nullptr);
    // The camera went to the city; the city's hex stands where the new view puts it, the others
    // wait for the next refresh.
    Ostrel::Vector2 now;
    Hex(11, 8).ScreenPosition(now);
    // Without a real camera move the two checks below would hold anyway, so this one gives them
    // their meaning.
    EXPECT_NE(map_->CameraOrigin(), (Ostrel::Vector2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(Hex(11, 8).HighlightSprite()).x, now.x);
    // Still at its place from before the attack, because no refresh of the whole view has run
    // since the camera moved.
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(Hex(10, 8).HighlightSprite()).x, before.x);
    CitiesManager::Instance()->SetArmyCommands(nullptr);
}

} // namespace
