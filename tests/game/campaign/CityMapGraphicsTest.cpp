// A city's pictures on the campaign map (walls by Fortification level, owner's flag, garrison
// marker, name) and its row in the lists of cities.
#include "MapGraphicsFixture.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"

#include <gtest/gtest.h>

namespace {

namespace B = BuildingTypes;

// Uses the sprites' frame numbers in the map atlas to tell which picture a city shows, and the
// layers' contents to tell whether it is on the map.
class CityMapGraphicsTest : public MapGraphicsFixture {
protected:
    static constexpr NationId FourthNation = 12; // player index 3

    void SetUp() override
    {
        MapGraphicsFixture::SetUp();
        PlayersManager::Instance()->AddComputerPlayer(FourthNation, true);
        Cities().SetPlayers();
    }

    // Every city stands on hex (2, 1), which is also its whole territory. Tests that make several
    // therefore keep to the pointer they got rather than look a city up by hex.
    City* MakeCity(NationId nation, std::initializer_list<BuildingLevel> buildings, std::string name = "Anvar")
    {
        City* city = new City(std::move(name), nation, citytest::Spec(buildings), {{2, 1}}, map.get());
        Cities().AddCity(nation, city, {2, 1});
        return city;
    }

    // A member rather than a local, because the cities keep working with its address after the
    // test body has ended.
    std::unique_ptr<HexMap> map = std::make_unique<HexMap>(5, 4);
};

TEST_F(CityMapGraphicsTest, TheIconShowsTheWallsOfTheFortificationLevel)
{
    struct Case {
        std::initializer_list<BuildingLevel> buildings;
        i32 frame;
    };
    // No Fortification gives frame 32, the open town; with one the frame is 33 plus its level, so
    // level 2 gives 35.
    const Case cases[] = {{{}, 32}, {{{B::Fortification, 0}}, 33}, {{{B::Fortification, 1}}, 34}, {{{B::Fortification, 2}}, 35}};
    for (const Case& c : cases) {
        City* city = MakeCity(Human, c.buildings);
        city->CreateMapSprites();
        EXPECT_EQ(FrameOf(city->MapIcon(), MapAtlas), c.frame);
    }
}

TEST_F(CityMapGraphicsTest, DemolishedWallsLeaveAnOpenTownOnceRefreshed)
{
    City* city = MakeCity(Human, {{B::Fortification, 2}});
    city->CreateMapSprites();
    ASSERT_EQ(FrameOf(city->MapIcon(), MapAtlas), 35);
    // Slot 0 holds the Fortification, the first building in the list.
    city->DemolishSlot(0);
    city->RefreshMapSprites();
    EXPECT_EQ(FrameOf(city->MapIcon(), MapAtlas), 32);
}

TEST_F(CityMapGraphicsTest, TheFlagIsTheOwnersAndChangesWithACapture)
{
    // Flags start at frame 36 and follow the player's index: 36 + 3 = 39 here, and 36 + 0 for the
    // human after the capture.
    City* city = MakeCity(FourthNation, {});
    city->CreateMapSprites();
    EXPECT_EQ(FrameOf(city->OwnerFlag(), MapAtlas), 39);
    Cities().TransferCity(Human, city, false, false, true);
    EXPECT_EQ(FrameOf(city->OwnerFlag(), MapAtlas), 36) << "a change of owner refreshes the pictures";
    // A nation that is no player has no flag (not the city icon before the first flag).
    City* stray = MakeCity(33, {});
    // With no flag to show, the sprite still exists but has no width, so code that moves or
    // attaches it needs no special case.
    stray->CreateMapSprites();
    EXPECT_EQ(stray->OwnerFlag()->Shape()->Width(), 0.0f);
}

TEST_F(CityMapGraphicsTest, TheGarrisonMarkerShowsTheGarrisonAsItWasWhenMade)
{
    City* city = MakeCity(Human, {});
    city->CreateMapSprites();
    // An empty garrison has a marker too, only hidden. Its visibility is decided when the pictures
    // are made, so a recruit shows up after the next refresh.
    ASSERT_NE(city->GarrisonMarker(), nullptr);
    EXPECT_EQ(FrameOf(city->GarrisonMarker(), MapAtlas), 84);
    EXPECT_FALSE(city->GarrisonMarker()->Shape()->IsVisible());
    Recruit(*city, 1, 1);
    EXPECT_FALSE(city->GarrisonMarker()->Shape()->IsVisible()) << "unchanged until the pictures are made again";
    city->RefreshMapSprites();
    EXPECT_TRUE(city->GarrisonMarker()->Shape()->IsVisible());
}

TEST_F(CityMapGraphicsTest, TheHighlightReddensThePicturesButNotTheName)
{
    City* city = MakeCity(Human, {});
    city->CreateMapSprites();
    city->SetMapHighlight(true);
    for (Sprite* sprite : {city->MapIcon(), city->OwnerFlag(), city->GarrisonMarker()}) {
        // The highlight works through the background colour of each sprite's material, which the
        // name, a text and not a sprite, does not have. Switching it off must bring back full
        // white.
        const Ostrel::Colour colour = sprite->GetMaterial()->background;
        EXPECT_EQ(colour, (Ostrel::Colour{155, 0, 0, 255}));
    }
    EXPECT_EQ(city->NameLabel()->GetColour(), (Ostrel::Colour{255, 255, 255, 255}));
    city->SetMapHighlight(false);
    EXPECT_EQ(city->MapIcon()->GetMaterial()->background, (Ostrel::Colour{255, 255, 255, 255}));
}

TEST_F(CityMapGraphicsTest, ALongNameIsCutInTheRowAndWholeOnTheMap)
{
    const std::string name = "Abcdefghijklmnopqrstuvwxyz1234";
    ASSERT_EQ(name.size(), 30u);
    City* city = MakeCity(Human, {}, name);
    city->CreateMapSprites();
    // Each character is widened by itself, which is correct because the name is plain ASCII.
    EXPECT_EQ(std::u16string(city->NameLabel()->GetText()), std::u16string(name.begin(), name.end()));

    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene = new Ostrel::Graphics2D::Scene2D();
    // The place is set before attaching, and the row's face must take it over.
    city->x = 0.1f;
    city->y = 0.2f;
    city->AttachToScene(scene, 0, {});
    ASSERT_NE(city->Label(), nullptr);
    // The row keeps the first 20 of the 30 characters, a to t, while the map label above has them
    // all.
    EXPECT_EQ(std::u16string(city->Label()->GetText()), std::u16string(name.begin(), name.begin() + 20));
    // Just the row's face and its label: the map pictures made earlier stay out of this scene.
    ASSERT_EQ(scene->Components().size(), 2u);
    EXPECT_TRUE(scene->Contains(city->RowSprite()->Shape().Get())) << "the row face";
    EXPECT_FLOAT_EQ(city->RowSprite()->Shape()->GetPosition().x, 0.1f);
    city->SetVisible(false);
    EXPECT_FALSE(city->Label()->IsVisible());
    city->DetachFromScene(scene);
    EXPECT_EQ(scene->Components().size(), 0u);
    // Detaching also gives up the row's label, so it must be asked for again after the next
    // attach.
    EXPECT_EQ(city->Label(), nullptr);
}

TEST_F(CityMapGraphicsTest, ReleasingPicturesNeverMadeDoesNothing)
{
    City* city = MakeCity(Human, {});
    city->ReleaseMapSprites();
    // A refresh renews pictures that exist and does not make the first ones; that is left to
    // CreateMapSprites.
    city->RefreshMapSprites();
    city->AttachToLayer(3);
    EXPECT_EQ(city->MapIcon(), nullptr);
    EXPECT_EQ(city->NameLabel(), nullptr);
    EXPECT_EQ(GLayerManager::Instance()->Layer(3)->Components().size(), 0u);
}

TEST_F(CityMapGraphicsTest, PicturesGoOnTheMapLayerAndTheNameOnLayerFourCentredBelow)
{
    City* city = MakeCity(Human, {});
    city->CreateMapSprites();
    city->AttachToLayer(3);
    for (Sprite* sprite : {city->MapIcon(), city->OwnerFlag(), city->GarrisonMarker()})
        EXPECT_TRUE(OnLayer(3, sprite->Shape().Get()));
    EXPECT_TRUE(OnLayer(4, city->NameLabel().Get()));
    city->SetPosition(0.1f, 0.05f);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 iconWidth = city->MapIcon()->Shape()->Width();
    EXPECT_FLOAT_EQ(city->OwnerFlag()->Shape()->GetPosition().x, 0.1f);
    // The label is shown at 0.75 of its box, so its centre lies 0.375 box widths from its left
    // edge: 0.075 for a box 0.2 wide. It has to meet the middle of the icon, which starts at 0.1.
    const f32 labelCentre = city->NameLabel()->GetPosition().x + 0.5f * 0.75f * city->NameLabel()->BoxWidth();
    EXPECT_NEAR(labelCentre, 0.1f + 0.5f * iconWidth, 1e-5f);
    EXPECT_FLOAT_EQ(city->NameLabel()->GetPosition().y, 0.05f + layers->PixelsToWorldY(73));
    // Called through the base class and for layer 3 alone, yet the name must leave layer 4 as
    // well.
    static_cast<Renderable*>(city)->DetachFromLayer(3);
    EXPECT_EQ(GLayerManager::Instance()->Layer(3)->Components().size(), 0u);
    EXPECT_EQ(GLayerManager::Instance()->Layer(4)->Components().size(), 0u);
}

TEST_F(CityMapGraphicsTest, ARefreshOnAShownHexSwapsThePicturesInPlace)
{
    City* city = MakeCity(Human, {});
    CampaignNode* node = map->HexAt(2, 1);
    // The pictures have to exist before the hex takes the city, as attaching makes none. Attached,
    // they have layers and a position for the refresh to preserve.
    Cities().CreateMapGraphics();
    node->SetFlag(CampaignNodeFlag::Shown, true);
    node->AttachRenderable(city);
    const Ostrel::Vector2 place = city->MapIcon()->Shape()->GetPosition();
    // Holding the old shape keeps it alive, so the new one cannot get the same address and confuse
    // the layer check below.
    const auto oldIcon = city->MapIcon()->Shape();
    city->SetBuilding(B::Fortification, 1);
    EXPECT_EQ(FrameOf(city->MapIcon(), MapAtlas), 33) << "building walls refreshes the pictures";
    EXPECT_FALSE(OnLayer(3, oldIcon.Get()));
    EXPECT_TRUE(OnLayer(3, city->MapIcon()->Shape().Get()));
    EXPECT_TRUE(OnLayer(4, city->NameLabel().Get()));
    // A count of one shows that the old name was taken off and not merely covered by the new one.
    EXPECT_EQ(GLayerManager::Instance()->Layer(4)->Components().size(), 1u);
    EXPECT_EQ(city->MapIcon()->Shape()->GetPosition(), place);
    // No detach comes first: releasing has to take the pictures off the layer by itself.
    Cities().ReleaseMapGraphics();
    EXPECT_EQ(GLayerManager::Instance()->Layer(3)->Components().size(), 0u) << "released pictures leave the layer";
}

} // namespace
