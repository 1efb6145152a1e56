// A newly formed army placed next to where it came from, with real clicks on the map: the free
// neighbours offered, a placement that spends both armies' turn, cancels (silent on an army or a
// city, with sound 2 on an empty hex not offered) that give back the movement the army had, and
// a garrison's sortie from the city screen; the side menu's net income counts the new army's
// units while it waits for its hex.
#include "ArmyScreensFixture.h"
#include "campaign/HexMap.h"
#include <optional>
#include "screens/ArmyPositioningMode.h"
#include "screens/CampaignMenu.h"
#include "scene2d/String2D.h"
#include "screens/CityManagementMode.h"
#include "screens/CityScreen.h"
#include "screens/SplitArmiesMode.h"

namespace {

constexpr UnitTypeId A = 0, B = 3, C = 6;

TEST(ArmyPositioningNeighboursTest, TheNeighboursOnTheMapInTheOrderTheyAreOffered)
{
    // Eight hexes to an even row, seven to an odd one.
    const HexMap map(8, 6);
    const struct {
        HexCoord hex;
        std::vector<HexCoord> offered;
    } cases[] = {
        {{3, 2}, {{2, 2}, {2, 1}, {3, 1}, {4, 2}, {3, 3}, {2, 3}}},
        {{3, 3}, {{2, 3}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}}},
        // The first column of an odd row: all but the left neighbour.
        {{0, 1}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}},
        {{0, 0}, {{1, 0}, {0, 1}}},
        // The last hex of an odd row and of the last row: nothing past the map's edges.
        {{6, 1}, {{5, 1}, {6, 0}, {7, 0}, {7, 2}, {6, 2}}},
        {{7, 5}, {{6, 5}, {7, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hex.column) << "," << int(c.hex.row));
        EXPECT_EQ(ArmyPositioningMode::NeighboursInOrder(map, c.hex), c.offered);
    }
}

class ArmyPositioningModeTest : public ArmyScreensFixture {
protected:
    // Splits the unit of the army's second row off and confirms: the map waits for a hex.
    void SplitSecondUnit(Army& army)
    {
        Controller().ToSplitArmiesMode(&army, false);
        RealFrame();
        ClickLeftRow(1);
        ClickRightRow(0);
        ClickButton(BottomMenu::Upper);
        Enter();
        ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
        EXPECT_TRUE(Modes().Split().SplitDone());
        EXPECT_EQ(Modes().Split().NewArmy(), nullptr) << "handed on to the placement";
        Rest();
    }
};

TEST_F(ArmyPositioningModeTest, ANewArmyIsPlacedOnAnOfferedHexAndCancelsGiveBackTheMovementTheArmyHad)
{
    const HexCoord hex = OpenHex();
    Army& army = HumanArmyAt(hex, {A, B, C});
    army.movementLeft = 5;
    ArmyPositioningMode& positioning = Modes().Positioning();

    // A click on the army it came from: the units go back without a sound.
    SplitSecondUnit(army);
    EXPECT_EQ(positioning.Candidates().size(), 6u);
    EXPECT_EQ(army.movementLeft, 0);
    effects.clear();
    ClickHex(hex);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{A, C, B}));
    EXPECT_EQ(army.movementLeft, 5) << "the movement it had before the split, not a fresh turn";
    EXPECT_EQ(EffectsOf(SoundButton3), 0u);
    for (const HexCoord& next : ArmyPositioningMode::NeighboursInOrder(*map_->GetHexMap(), hex))
        EXPECT_FALSE(map_->GetHexMap()->HexAtCoord(next)->HasFlag(CampaignNodeFlag::Highlighted));

    // A click on an empty hex that was not offered: back, with sound 2.
    SplitSecondUnit(army);
    std::vector<HexCoord> around;
    map_->GetHexMap()->NeighbourCoords(around, NextTo(hex));
    HexCoord far = hex;
    for (const HexCoord& next : around)
        if (map_->GetHexMap()->IsFreeHex(next) && !map_->GetHexMap()->HexAtCoord(next)->HasFlag(CampaignNodeFlag::Highlighted))
            far = next;
    ASSERT_NE(far, hex);
    effects.clear();
    ClickHex(far);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(army.UnitCount(), 3u);
    EXPECT_EQ(EffectsOf(SoundButton3), 1u);
    EXPECT_EQ(map_->GetHexMap()->HexAtCoord(far)->army, nullptr);

    // A click on an offered hex places the army; neither army can move this turn.
    SplitSecondUnit(army);
    const HexCoord target = positioning.Candidates().back()->coord;
    const std::size_t armies = ArmiesManager::Instance()->ArmiesOf(human_).size();
    ClickHex(target);
    EXPECT_TRUE(Modes().IsDefault());
    Army* placed = map_->GetHexMap()->HexAtCoord(target)->army;
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(ArmiesManager::Instance()->ArmiesOf(human_).size(), armies + 1);
    EXPECT_EQ(TypesOf(*placed), std::vector<UnitTypeId>{B});
    EXPECT_EQ(placed->movementLeft, 0);
    EXPECT_EQ(army.movementLeft, 0);
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{A, C}));
    const std::vector<AINotice>& notices = AIManager::Instance()->Notices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), AINotice{AINotice::ArmyAdded, placed}), notices.end());
}

TEST_F(ArmyPositioningModeTest, TheSideMenusNetIncomeCountsANewArmyWhileItWaitsForItsHex)
{
    const auto shown = [this] {
        RealFrame();
        return std::u16string(map_->Menu()->Treasury()->GetText());
    };
    PlayersManager* players = PlayersManager::Instance();
    Player* player = players->PlayerByNation(human_);
    const auto place = [this] {
        ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
        ClickHex(Modes().Positioning().Candidates().front()->coord);
        ASSERT_TRUE(Modes().IsDefault());
    };

    // Split off a field army: the same units paid for before, while waiting and once placed.
    Army& army = HumanArmyAt(OpenHex(), {A, B, C});
    const std::u16string whole = shown();
    const u16 upkeep = players->TurnUpkeep(player);
    SplitSecondUnit(army);
    ASSERT_GT(CitiesManager::UpkeepShare(CitiesManager::FieldArmyUpkeepRate,
                                         Modes().Positioning().PendingArmy()->UpkeepBase()), 0)
        << "the split unit costs something";
    EXPECT_EQ(players->TurnUpkeep(player), upkeep);
    EXPECT_EQ(shown(), whole) << "waiting for its hex";
    place();
    EXPECT_EQ(shown(), whole) << "placed";

    // A garrison's sortie counts as the field army it is about to be.
    City& city = HumanCity();
    SetUnits(*city.Garrison(), {A, B});
    city.SetVisitable(true);
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    Modes().CityManagement().RequestGarrisonSortie();
    Escape();
    const std::u16string waiting = shown();
    EXPECT_NE(waiting, whole) << "the garrison's units cost more in the field";
    place();
    EXPECT_EQ(shown(), waiting);
    EXPECT_EQ(players->ArmyAwaitingHex(), nullptr);
}

TEST_F(ArmyPositioningModeTest, AGarrisonLeavesItsCityAsANewArmyOnlyWhileTheNationMayRaiseOne)
{
    City& city = HumanCity();
    Army& garrison = *city.Garrison();
    CityManagementMode& cityMode = Modes().CityManagement();

    // The city screen left normally: back to the map, centred on the city.
    MapScroller& scroller = *map_->Scroller();
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX()), static_cast<i16>(scroller.MaxY()));
    Rest();
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    ASSERT_NE(Top<CityScreen>(), nullptr);
    Screenshot("city_screen_from_map.png");
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Modes().IsDefault());
    Rest();
    const Ostrel::Vector2 middle = MiddleOf(*map_->GetHexMap()->HexAtCoord(city.Hex()));
    const GLayerManager* layers = GLayerManager::Instance();
    EXPECT_TRUE(middle.x > layers->ViewLeft() && middle.x < layers->ViewRight() && middle.y > layers->ViewTopEdge() &&
                middle.y < layers->ViewBottomEdge())
        << "the view is back on the city";

    // A sortie: the whole garrison waits for a hex next to the city.
    SetUnits(garrison, {A, B});
    city.SetVisitable(true);
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    cityMode.RequestGarrisonSortie();
    Escape();
    ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
    const Army* pending = Modes().Positioning().PendingArmy();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(TypesOf(*pending), (std::vector<UnitTypeId>{A, B}));
    EXPECT_EQ(pending->movementLeft, pending->movementPerTurn) << "a visitable city lets it move at once";
    EXPECT_EQ(garrison.UnitCount(), 0u);
    const std::vector<AINotice>& notices = AIManager::Instance()->Notices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), AINotice{AINotice::GarrisonChanged, &garrison}), notices.end());
    Rest();
    ClickHex(Modes().Positioning().Candidates().front()->coord);
    EXPECT_TRUE(Modes().IsDefault());

    // At the army cap the garrison stays and the player is told.
    SetUnits(garrison, {C});
    FillArmyCap();
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    cityMode.RequestGarrisonSortie();
    Escape();
    EXPECT_TRUE(Modes().IsDefault());
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(CityManagementMode::ArmyCapMessage));
    Enter();
    EXPECT_EQ(TypesOf(garrison), std::vector<UnitTypeId>{C});
}

} // namespace

namespace {

TEST_F(ArmyPositioningModeTest, APressOffTheMapNeitherPlacesNorCancels)
{
    Army& army = HumanArmyAt(OpenHex(), {A, B, C});
    SplitSecondUnit(army);
    // The view on the map's right edge, where odd rows end half a hex early: a point of the
    // window that lies on no hex.
    MapScroller& scroller = *map_->Scroller();
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX()), static_cast<i16>(scroller.MaxY()));
    Rest();
    const GLayerManager* layers = GLayerManager::Instance();
    std::optional<Ostrel::Vector2> off;
    for (i32 py = 2; py < screenHeight && !off; py += 8)
        for (i32 px = 2; px < 1024 && !off; px += 8) {
            const Ostrel::Vector2 at{layers->ViewLeft() + layers->PixelsToWorldX(px),
                                     layers->ViewTopEdge() + layers->PixelsToWorldY(py)};
            if (!map_->GetHexMap()->HexDrawnAt(at.x, at.y))
                off = at;
        }
    ASSERT_TRUE(off.has_value()) << "some of the window lies off the map";
    effects.clear();
    ClickAt(*off);
    EXPECT_EQ(&Modes().Current(), &Modes().Positioning());
    ASSERT_NE(Modes().Positioning().PendingArmy(), nullptr);
    EXPECT_EQ(TypesOf(*Modes().Positioning().PendingArmy()), std::vector<UnitTypeId>{B});
    EXPECT_EQ(EffectsOf(SoundButton3), 0u);
    // Still waiting for a hex: a click on the army itself takes the unit back.
    Controller().CentreOnHex(army.Position());
    Rest();
    ClickHex(army.Position());
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(army.UnitCount(), 3u);
}

} // namespace

namespace {

TEST_F(ArmyPositioningModeTest, TheEndTurnOfferWaitsUntilANewArmyFromTheGarrisonHasItsHex)
{
    // Every field army has moved and every city works on a task: only the new army is left to act.
    CitiesManager* cities = CitiesManager::Instance();
    cities->AddGold(human_, 20000, true);
    for (City* each : cities->CitiesOf(human_)) {
        if (!each->HasTask())
            each->StartRecruitment(A, false, true);
        ASSERT_TRUE(each->HasTask());
    }
    for (Army* army : ArmiesManager::Instance()->ArmiesOf(human_))
        army->movementLeft = 0;
    City& city = HumanCity();
    SetUnits(*city.Garrison(), {A, B});
    city.SetVisitable(false); // the new army cannot move before the next turn
    const u32 offers = map_->EndTurnOffers();

    // City, garrison, one unit into a new army, Exit, OK on forming it: the map waits for its hex.
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    ASSERT_NE(Top<CityScreen>(), nullptr);
    ClickButton(BottomMenu::Upper);
    ASSERT_NE(Top<ArmiesManagementScreen>(), nullptr);
    ClickLeftRow(1);
    ClickRightRow(0);
    ClickButton(BottomMenu::Upper);
    Enter();
    for (int frame = 0; frame < 3 && &Modes().Current() != &Modes().Positioning(); ++frame)
        RealFrame();
    ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
    Rest();
    EXPECT_EQ(map_->EndTurnOffers(), offers) << "an army waiting for its hex has not moved";
    EXPECT_FALSE(Dialog()->IsShown());

    // Placed, it has spent its turn: now the end of the turn is offered.
    ClickHex(Modes().Positioning().Candidates().front()->coord);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(map_->EndTurnOffers(), offers + 1);
}

} // namespace
