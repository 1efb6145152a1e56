// The campaign minimap on the real map screen: the picture of each campaign, a mark per city and
// army where the map puts it, the marks made again when the lists or the owners change, blinking
// objective cities, and real clicks and drags on the thumbnail scrolling the map.
#include "CampaignMapPanelsFixture.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/CampaignObjective.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "campaign/Player.h"
#include "scene2d/String2D.h"
#include "screens/CampaignMinimap.h"

namespace {

// Compares the campaign thumbnail with positions, frames and colours worked out again from the
// map's own hexes, players and scroller. Most tests start a campaign and read the minimap that
// belongs to the map screen; two build a separate one over the same map and take it through Build,
// Update and Dismantle themselves. Scrolling takes several frames, so a test that needs the final
// view asks for a scroll and runs frames until the scroller rests before reading positions. Marks
// are matched to cities and armies by index, which relies on both lists having the same order.
class CampaignMinimapTest : public CampaignMapPanelsFixture {
protected:
    CampaignMinimap& Minimap() const { return *map_->Minimap(); }
    // Scrolls some town's name under the thumbnail: hidden there, while names clear of it show.
    void NamesUnderTheThumbnailAreHidden()
    {
        MapScroller& scroller = *map_->Scroller();
        const GLayerManager* layers = GLayerManager::Instance();
        const Ostrel::Vector2 corner = Minimap().Position();
        // The thumbnail is drawn at scale 0.3, so its middle lies at 0.15 of the unscaled size: a
        // picture 1.0 wide is shown 0.3 wide with its middle at 0.15.
        const Ostrel::Vector2 middle = corner + Ostrel::Vector2{Minimap().Picture()->Shape()->Width() * 0.15f,
                                                                Minimap().Picture()->Shape()->Height() * 0.15f};
        // The town whose name the view can bring nearest to the thumbnail's middle: the name hangs
        // under the town, centred on its hex, its middle about 88 pixels below the hex's corner.
        const City* under = nullptr;
        i32 best = 0, bestX = 0, bestY = 0;
        for (const City* city : CitiesManager::Instance()->AllCities()) {
            Ostrel::Vector2 at;
            map_->GetHexMap()->HexAtCoord(city->Hex())->ScreenPosition(at);
            // The origin that would put the name's middle on the thumbnail's middle: the present
            // origin plus their distance on screen in pixels. With the origin at 100 and the name
            // 50 pixels to the right, the view has to move to 150.
            const i32 x = scroller.OriginX() + static_cast<i32>((at.x + layers->PixelsToWorldX(38) - middle.x) / layers->PixelsToWorldX(1));
            const i32 y = scroller.OriginY() + static_cast<i32>((at.y + layers->PixelsToWorldY(88) - middle.y) / layers->PixelsToWorldY(1));
            const i32 clampedX = std::clamp<i32>(x, 0, scroller.MaxX());
            const i32 clampedY = std::clamp<i32>(y, 0, scroller.MaxY());
            // How many pixels the map's edges keep the name from its goal, 0 if the view can get
            // there. A wanted x of -40 is clamped to 0 and misses by 40.
            const i32 miss = std::abs(x - clampedX) + std::abs(y - clampedY);
            // The first city is taken whatever its miss; after that only a smaller one replaces
            // it, so the earlier city wins a tie.
            if (!under || miss < best) {
                under = city;
                best = miss;
                bestX = clampedX;
                bestY = clampedY;
            }
        }
        ASSERT_NE(under, nullptr);
        scroller.ClampedScroll(static_cast<i16>(bestX), static_cast<i16>(bestY));
        for (int frame = 0; frame < 200 && scroller.IsMoving(); ++frame)
            RealFrame();
        // One more frame after the scroller rests, so names and their visibility are settled for
        // the final view.
        RealFrame();
        ASSERT_TRUE(under->NameLabel());
        Screenshot("campaign_minimap_names_" + std::to_string(screenHeight) + ".png");
        const Ostrel::Vector2 name = under->NameLabel()->GetPosition();
        const f32 width = under->NameLabel()->BoxWidth() * under->NameLabel()->GetScale().x;
        const f32 height = under->NameLabel()->BoxHeight() * under->NameLabel()->GetScale().y;
        const f32 right = corner.x + Minimap().Picture()->Shape()->Width() * 0.3f;
        const f32 bottom = corner.y + Minimap().Picture()->Shape()->Height() * 0.3f;
        // The two rectangles must overlap on both axes. Without this a label hidden for some other
        // reason, or one the clamped view could not bring here, would make the next check
        // worthless.
        ASSERT_TRUE(name.x < right && corner.x < name.x + width && name.y < bottom && corner.y < name.y + height)
            << "the name reaches under the thumbnail";
        EXPECT_FALSE(under->NameLabel()->IsVisible());
        // Names clear of it are shown.
        for (const City* city : CitiesManager::Instance()->AllCities()) {
            const auto& label = city->NameLabel();
            // Only names ending at least 4 pixels above the thumbnail are checked. Those beside it
            // or near its edge are passed over, as are cities that have no label.
            if (!label || label->GetPosition().y + label->BoxHeight() * label->GetScale().y > corner.y - layers->PixelsToWorldY(4))
                continue;
            EXPECT_TRUE(label->IsVisible()) << city->Name();
        }
    }
    static bool SameFrame(const Sprite& mark, u16 frame)
    {
        // A throwaway sprite of the wanted frame supplies the texture rectangle to compare with,
        // and is freed on return.
        std::unique_ptr<Sprite> expected(GAtlasManager::Instance()->MakeSprite(44, frame, 0));
        const auto& a = mark.Shape()->GetTextureRect();
        const auto& b = expected->Shape()->GetTextureRect();
        // Compares the rectangles exactly, with no tolerance. The atlas itself is not compared, so
        // the helper is meant for marks taken from atlas 44.
        return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
    }
};

TEST(CampaignMinimapPictures, EachCampaignHasItsPictureAndOthersNone)
{
    struct Case {
        u32 campaign;
        AtlasId atlas;
    };
    // Several campaigns may share one atlas, as 17, 27 and 28 do, and 0 is the answer for a
    // campaign without a picture. The lookup is static, so no map has to be running.
    const Case cases[] = {{27, 47}, {28, 47}, {17, 47}, {4, 55}, {5, 55}, {0, 46}, {8, 59}, {9, 60}, {15, 58}, {29, 0}, {31, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CampaignMinimap::PictureAtlas(c.campaign), c.atlas) << c.campaign;
}

TEST_F(CampaignMinimapTest, EveryCityAndArmyHasItsMarkWhereTheMapPutsIt)
{
    StartCampaign();
    Screenshot("campaign_minimap_" + std::to_string(screenHeight) + ".png");
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    ASSERT_EQ(Minimap().CityMarks().size(), cities.size());
    ASSERT_EQ(Minimap().ArmyMarks().size(), armies.size());
    EXPECT_EQ(Minimap().Scale().x, 0.3f);

    // The picture's corner lies 12 design pixels in from the left and the lower edge.
    const GLayerManager* layers = GLayerManager::Instance();
    const Ostrel::Vector2 corner = Minimap().Position();
    const f32 height = Minimap().Picture()->Shape()->Height() * 0.3f;
    // The 12 pixels are converted to world units and then stretched by a separate factor for each
    // axis.
    EXPECT_NEAR(corner.x, layers->ViewLeft() + 2.1333334f * layers->PixelsToWorldX(12), 1e-5f);
    EXPECT_NEAR(corner.y + height, layers->ViewBottomEdge() - 1.875f * layers->PixelsToWorldY(12), 1e-5f);

    // A mark: 4 pixels of frame, then the hex's share of the inner picture, all at scale 0.3.
    const HexMap& hexes = *map_->GetHexMap();
    // The 8 is the 4-pixel frame counted on both sides.
    const i32 innerWidth = Minimap().PictureWidth() - 8;
    const i32 innerHeight = Minimap().PictureHeight() - 8;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const HexCoord hex = cities[i]->Hex();
        // The division is between integers, so the product has to come first; column / width alone
        // would be 0. For an inner width of 192 and column 10 of 50, 1920 / 50 gives 38, the frame
        // makes it 42, and the scale 12.6 pixels from the corner.
        const f32 x = corner.x + (layers->PixelsToWorldX(innerWidth * hex.column / hexes.Width()) + layers->PixelsToWorldX(4)) * 0.3f;
        const f32 y = corner.y + (layers->PixelsToWorldY(innerHeight * hex.row / hexes.Height()) + layers->PixelsToWorldY(4)) * 0.3f;
        const Ostrel::Vector2 at = Minimap().CityMarks()[i]->Shape()->GetPosition();
        EXPECT_NEAR(at.x, x, 1e-5f) << cities[i]->Name();
        EXPECT_NEAR(at.y, y, 1e-5f) << cities[i]->Name();
        const i32 owner = PlayersManager::Instance()->IndexOfNation(cities[i]->Owner());
        // The index is negative for a nation without a player, which gets frame 33. Otherwise the
        // frame follows the player: index 3 gives frame 20.
        EXPECT_TRUE(SameFrame(*Minimap().CityMarks()[i], owner < 0 ? 33 : static_cast<u16>(17 + owner)));
    }

    // A city without a player and an army fewer: the marks are made again before they are placed.
    City* city = cities.front();
    city->SetOwner(54, false);
    Army* army = armies.back();
    // Copied before the removal, because armies is only a reference and its size may change with
    // the list.
    const std::size_t armyCount = armies.size();
    ArmiesManager::Instance()->RemoveArmy(army);
    // A single frame has to notice both changes, the new owner and the shorter army list.
    RealFrame();
    EXPECT_EQ(Minimap().ArmyMarks().size(), armyCount - 1);
    EXPECT_TRUE(SameFrame(*Minimap().CityMarks().front(), CampaignMinimap::OtherCityFrame));
}

TEST_F(CampaignMinimapTest, EachNationsMarksHaveTheColourOfItsArmiesOnTheMap)
{
    StartCampaign();
    // The first army of every player, the human's among them: its mark's middle is drawn in the
    // player's colour, the colour of its army tokens and borders on the map.
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    std::vector<i32> seen;
    for (std::size_t i = 0; i < armies.size(); ++i) {
        const i32 owner = armies[i]->OwnerIndex();
        // Armies without a player have no colour to compare, and one army is enough for each
        // player.
        if (owner < 0 || std::find(seen.begin(), seen.end(), owner) != seen.end())
            continue;
        seen.push_back(owner);
        i32 px = 0, py = 0;
        // The mark at index i belongs to the army at index i, so the middle of this mark should
        // carry this owner's colour.
        MiddleOf(Minimap().ArmyMarks()[i].get(), px, py);
        const Ostrel::Colour drawn = screen->FramePixel(px, py);
        const Ostrel::Colour colour = PlayerColour(static_cast<u8>(owner));
        // The channel differences are added up, so being off by 20, 15 and 10 makes 45 and still
        // passes.
        EXPECT_LT(std::abs(drawn.r - colour.r) + std::abs(drawn.g - colour.g) + std::abs(drawn.b - colour.b), 60)
            << "the mark of player " << owner << " is " << +drawn.r << "," << +drawn.g << "," << +drawn.b;
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), map_->CurrentPlayer()->Index()), seen.end()) << "the human has an army";
    // With a single owner the test could not tell player colours from one fixed colour.
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(CampaignMinimapTest, TownNamesThatReachUnderTheThumbnailAreHiddenWhileItIsShown)
{
    StartCampaign();
    NamesUnderTheThumbnailAreHidden();
}

// The thumbnail stands on an opaque plate: scrolling the map under it changes no more of it than
// the moving view frame, and no city, name or army shows through.
TEST_F(CampaignMinimapTest, TheMapDoesNotShowThroughTheThumbnail)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    // On a map that fits the view whole, both pictures would be taken at the same place and the
    // comparison would prove nothing.
    ASSERT_GT(scroller.MaxX() + scroller.MaxY(), 0);
    const auto scrollTo = [&](i32 x, i32 y) {
        scroller.ClampedScroll(static_cast<i16>(x), static_cast<i16>(y));
        for (int frame = 0; frame < 200 && scroller.IsMoving(); ++frame)
            RealFrame();
        RealFrame();
    };
    const auto thumbnail = [&] {
        const Ostrel::Vector2 corner = Minimap().Position();
        const Sprite& picture = *Minimap().Picture();
        i32 left = 0, top = 0, right = 0, bottom = 0;
        screen->WorldToPixel(corner.x, corner.y, left, top);
        screen->WorldToPixel(corner.x + picture.Shape()->Width() * Minimap().Scale().x,
                             corner.y + picture.Shape()->Height() * Minimap().Scale().y, right, bottom);
        std::vector<Ostrel::Colour> pixels;
        // Leaves out a one-pixel rim, where rounding the corners to pixels could pick up the map
        // beside the thumbnail.
        for (i32 y = top + 1; y < bottom - 1; ++y)
            for (i32 x = left + 1; x < right - 1; ++x)
                pixels.push_back(screen->FramePixel(x, y));
        return pixels;
    };
    scrollTo(0, 0);
    const std::vector<Ostrel::Colour> before = thumbnail();
    // The opposite corner of the map, the furthest the view can get from the first picture.
    scrollTo(scroller.MaxX(), scroller.MaxY());
    const std::vector<Ostrel::Colour> after = thumbnail();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    std::size_t changed = 0;
    // A pixel counts as changed when its three channels together differ by more than 12, which
    // lets slight differences pass.
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) +
                               std::abs(before[i].b - after[i].b) >
                           12
                       ? 1
                       : 0;
    // Fewer than a tenth may change: of 20000 pixels, 1999 pass and 2000 fail. That margin is what
    // the moving view frame has to fit into.
    EXPECT_LT(changed * 10, before.size()) << changed << " of " << before.size() << " pixels changed";
}

TEST_F(CampaignMinimapTest, ObjectiveCitiesBlinkEveryHalfSecond)
{
    StartCampaign();
    const City* target = CitiesManager::Instance()->AllCities().back();
    std::vector<std::unique_ptr<CampaignObjective>> objectives;
    objectives.push_back(std::make_unique<CityTakenObjective>(target->Hex()));
    map_->Objectives()->SetObjectives(std::move(objectives));
    // The marks were made before the objectives were replaced, so they are made again for the new
    // target to get its blinking mark.
    Minimap().RebuildMarks();
    ASSERT_EQ(Minimap().ObjectiveMarks().size(), 1u);
    // This plain pointer is used across all the ticks below, so it counts on the marks not being
    // made again meanwhile.
    const Sprite* mark = Minimap().ObjectiveMarks().front();
    EXPECT_TRUE(Minimap().IsObjectiveCity(target));
    EXPECT_FALSE(Minimap().IsObjectiveCity(CitiesManager::Instance()->AllCities().front()));
    // Frames of 250 ms: the mark turns on or off every second frame, every 0.5 s.
    std::vector<int> turns;
    bool shown = mark->Shape()->IsVisible();
    // Nine frames are 2.25 seconds. Changes on frames 1, 3, 5 and 7 give four turns, and a start
    // on frame 0 gives five, so at least four are seen whatever the phase.
    for (int frame = 0; frame < 9; ++frame) {
        Tick(250);
        if (mark->Shape()->IsVisible() != shown)
            turns.push_back(frame);
        shown = mark->Shape()->IsVisible();
    }
    ASSERT_GE(turns.size(), 4u);
    // Only the distance between turns is checked, not the frame of the first one, which depends on
    // how far the blink timer had already run.
    for (std::size_t i = 1; i < turns.size(); ++i)
        EXPECT_EQ(turns[i] - turns[i - 1], 2);
    EXPECT_TRUE(Minimap().CityMarks().front()->Shape()->IsVisible()) << "other cities do not blink";
}

TEST_F(CampaignMinimapTest, AClickOrADragOnTheThumbnailScrollsThereClampedToTheMap)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    ASSERT_GT(scroller.MaxX(), 0);
    // Starts at the far corner, so a target of 0 after the press can only come from the thumbnail.
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX()), static_cast<i16>(scroller.MaxY()));
    for (int frame = 0; frame < 200 && scroller.IsMoving(); ++frame)
        RealFrame();
    const Ostrel::Vector2 corner = Minimap().Position();
    const f32 height = Minimap().Picture()->Shape()->Height() * 0.3f;
    i32 px = 0, py = 0;
    // Next to the left edge the view would start left of the map: the scroller takes 0.
    screen->WorldToPixel(corner.x + GLayerManager::Instance()->PixelsToWorldX(2), corner.y + height / 2, px, py);
    Injector().MouseMove(px, py);
    RealFrame();
    Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
    RealFrame();
    RealFrame();
    EXPECT_EQ(scroller.TargetX(), 0) << "held over the thumbnail";
    // Dragged to the right along the picture, the view follows; the map is not dragged.
    const CampaignNode* selected = map_->SelectedHex();
    // One hundredth of the screen width in whole pixels: 10 on a screen 1024 wide, so the five
    // steps drag the pointer 50 pixels.
    const i32 step = screen->Width() / 100;
    for (int i = 1; i <= 5; ++i) {
        Injector().MouseMove(px + i * step, py);
        RealFrame();
    }
    // Read back from the input manager in world units, so the expected target rests on the
    // position the game itself saw.
    const f32 x = GInputManager::Instance()->pointerPosition.x;
    Injector().ButtonUp(SDL_BUTTON_LEFT, px + 5 * step, py);
    RealFrame();
    // The target is checked instead of the origin, since the view may still be on its way there.
    EXPECT_GT(scroller.TargetX(), 0);
    EXPECT_EQ(map_->SelectedHex(), selected) << "no click on the map under the thumbnail";
    const f32 width = Minimap().Picture()->Shape()->Width() * 0.3f;
    const MapBackground& background = *map_->Background();
    // The view is centred on the pointer, so half the view frame is taken off before scaling up to
    // the map. With the pointer 0.2 from the corner, half a frame of 0.05, a width of 0.6 and a
    // window width of 1200, this is 0.15 * 1200 / 0.6 = 300.
    const i32 expected = static_cast<i32>((x - corner.x - 0.5f * Minimap().ViewFrameWidth() * 0.3f) * background.WindowWidth() / width);
    // Clamped as the scroller does it, with 2 pixels allowed for rounding.
    EXPECT_NEAR(scroller.TargetX(), std::clamp<i32>(expected, 0, scroller.MaxX()), 2);
}

TEST_F(CampaignMinimapTest, ACampaignWithoutAPictureHasNoMarksAndTakesNoPointer)
{
    StartCampaign();
    // Changed once the map is up, so the campaign itself starts normally and the minimap built
    // next meets an id that has no picture.
    GameModeSettings::Instance()->SetCampaignId(30);
    CampaignMinimap none(map_->GetHexMap(), map_->Background(), map_->Scroller(), map_->Objectives());
    none.Build(CampaignMapLayer::Minimap, CampaignMapLayer::MinimapMarks, false);
    // Two updates, so a later one has to cope with the missing picture as well as the first.
    none.Update();
    none.Update();
    EXPECT_EQ(none.PictureWidth(), 0);
    EXPECT_TRUE(none.CityMarks().empty());
    // Even the minimap's own corner is refused, so the pointer stays free for the map.
    EXPECT_FALSE(none.HandlePointer(none.Position().x, none.Position().y));
    none.Dismantle();
}

TEST_F(CampaignMinimapTest, FramedThePictureFitsItsBoxBetweenTwoRodsAndOnlyTheViewersMarksAreColoured)
{
    StartCampaign();
    CampaignMinimap framed(map_->GetHexMap(), map_->Background(), map_->Scroller(), map_->Objectives());
    // The last argument picks the framed form; the test without a picture passes false.
    framed.Build(CampaignMapLayer::Minimap, CampaignMapLayer::MinimapMarks, true);
    // The viewer is given before the update, because the marks' colours depend on whose they are.
    framed.SetCurrentPlayer(map_->CurrentPlayer());
    framed.Update();
    EXPECT_EQ(framed.GetMode(), CampaignMinimap::Framed);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 width = framed.Picture()->Shape()->Width() * framed.Scale().x;
    const f32 height = framed.Picture()->Shape()->Height() * framed.Scale().y;
    // The scaled picture may be smaller than the 247 by 170 pixel box but not larger on either
    // axis; the small margin covers float rounding.
    EXPECT_LE(width, layers->PixelsToWorldX(247) + 1e-5f);
    EXPECT_LE(height, layers->PixelsToWorldY(170) + 1e-5f);
    ASSERT_NE(framed.FirstBar(), nullptr);
    const i32 own = map_->CurrentPlayer()->Index();
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const i32 owner = PlayersManager::Instance()->IndexOfNation(cities[i]->Owner());
        // Foreign cities and those without a player get the same frame 33, as neither index equals
        // the viewer's. With the viewer at index 2, only that player's cities show frame 19.
        EXPECT_TRUE(SameFrame(*framed.CityMarks()[i], owner == own ? static_cast<u16>(17 + own) : 33)) << i;
    }
    framed.Dismantle();
}

class CampaignMinimapShortTest : public CampaignMinimapTest {
protected:
    CampaignMinimapShortTest() { screenHeight = 600; }
};

TEST_F(CampaignMinimapShortTest, OnAShortScreenTooTownNamesUnderTheThumbnailAreHidden)
{
    StartCampaign();
    // The helper works out the thumbnail's corner and the scroll limits afresh, so the lower
    // screen may lead it to a different town.
    NamesUnderTheThumbnailAreHidden();
    Screenshot("campaign_minimap_600.png");
}

} // namespace
