// What a selection on the campaign map offers, as the player sees and clicks it: the cursor over
// each hex with an army selected, the garrison managed from the city menu and back to the map, a
// second army ordered about while the first one walks, and clicks that go to the hex whose marker,
// name or drawn point lies under the pointer.
#include "MapInteractionsFixture.h"
#include "campaign/HexMarkerOverlay.h"
#include "shell/GInputManager.h"

namespace {

using mapinteractions::A;
using mapinteractions::B;

class MapSelectionTest : public mapinteractions::MapInteractionsTest {
protected:
    // The nearest hex to the given one that is free, in view and not lit.
    HexCoord UnlitFreeHexNear(HexCoord near) const
    {
        HexCoord best = near;
        i32 bestDistance = 1 << 20;
        for (u8 row = 0; row < Hexes().Height(); ++row) {
            for (u8 column = 0; column < Hexes().Width(); ++column) {
                const CampaignNode* hex = Hexes().HexAt(column, row);
                if (!hex || !Hexes().IsFreeHex(hex->coord) || hex->HasFlag(CampaignNodeFlag::Highlighted) ||
                    !hex->HasFlag(CampaignNodeFlag::Shown))
                    continue;
                const i32 distance = std::abs(column - near.column) + std::abs(row - near.row);
                if (distance < bestDistance) {
                    best = hex->coord;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
    // The lit free hex farthest from the given one.
    HexCoord FarthestLitFreeHex(HexCoord from) const
    {
        HexCoord best = from;
        i32 bestDistance = 0;
        for (u8 row = 0; row < Hexes().Height(); ++row) {
            for (u8 column = 0; column < Hexes().Width(); ++column) {
                const CampaignNode* hex = Hexes().HexAt(column, row);
                if (!hex || !hex->HasFlag(CampaignNodeFlag::Highlighted) || !Hexes().IsFreeHex(hex->coord))
                    continue;
                const i32 distance = std::abs(column - from.column) + std::abs(row - from.row);
                if (distance > bestDistance) {
                    best = hex->coord;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
    static u8 Cursor() { return GInputManager::Instance()->CursorFrame(); }
};

TEST_F(MapSelectionTest, WithAnArmySelectedTheCursorTellsMovesAttacksAndMerges)
{
    const HexCoord home = OpenHex();
    std::vector<HexCoord> around;
    Hexes().NeighbourCoords(around, home);
    ASSERT_GE(around.size(), 3u);
    HumanArmyAt(home, {A});
    HumanArmyAt(around[0], {B});
    const NationId foreign = ComputerNation();
    ASSERT_NE(foreign, NoNation);
    NationArmyAt(foreign, around[1], {A});
    map_->CentreOnHex(home);
    Rest();
    ClickHex(home);
    ASSERT_TRUE(Node(around[2]).HasFlag(CampaignNodeFlag::Highlighted));
    const HexCoord outOfReach = UnlitFreeHexNear(home);
    ASSERT_NE(outOfReach, home);
    struct Case {
        const char* what;
        HexCoord hex;
        u8 selected; // the cursor with the army selected
        u8 idle;     // with nothing selected
    };
    const Case cases[] = {
        {"an empty hex in reach", around[2], CursorFrames::Move, CursorFrames::Blocked},
        {"an own army next to it", around[0], CursorFrames::OwnArmy, CursorFrames::Pointer},
        {"a foreign army next to it", around[1], CursorFrames::Attack, CursorFrames::UnknownForeign},
        {"an empty hex out of reach", outOfReach, CursorFrames::Blocked, CursorFrames::Blocked},
        {"the selected army", home, CursorFrames::OwnArmy, CursorFrames::Pointer},
    };
    for (const Case& c : cases) {
        Hover(c.hex);
        EXPECT_EQ(Cursor(), c.selected) << c.what;
    }
    // A click out of reach ends the selection: the cursor no longer offers the army's orders.
    ClickHex(outOfReach);
    ASSERT_TRUE(Logics().IsIdle());
    for (const Case& c : cases) {
        Hover(c.hex);
        EXPECT_EQ(Cursor(), c.idle) << c.what << ", nothing selected";
    }
}

TEST_F(MapSelectionTest, GarrisonInTheCityMenuManagesTheGarrisonAndClosesBackToTheMap)
{
    City& city = HumanCity();
    Army& garrison = *city.Garrison();
    SetUnits(garrison, {A, B});
    map_->CentreOnHex(city.Hex());
    Rest();
    for (const bool formArmy : {false, true}) {
        SCOPED_TRACE(formArmy ? "a new army formed" : "closed without a new army");
        RightClickHex(city.Hex());
        ASSERT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(5), Entry(14), Entry(46), Entry(1)}));
        ChooseMenuEntry(1);
        RealFrame();
        ASSERT_NE(Top<ArmiesManagementScreen>(), nullptr) << "the garrison beside a new army";
        EXPECT_EQ(Management().LeftArmy(), &garrison);
        EXPECT_NE(Management().RightArmy(), &garrison);
        if (formArmy) {
            ClickLeftRow(0);
            ClickRightRow(0);
            ConfirmWith(ArmiesManagementScreen::NewArmyMessage);
            RealFrame();
            EXPECT_EQ(Stack()->Top(), map_);
            ASSERT_EQ(&Modes().Current(), &Modes().Positioning()) << "the new army is placed next to the city";
            ClickHex(FreeNextTo(city.Hex(), city.Hex()));
            EXPECT_EQ(TypesOf(garrison), std::vector<UnitTypeId>{B});
            continue;
        }
        Screenshot("map_selection_garrison.png");
        ConfirmWith(ArmiesManagementScreen::NoNewArmyMapMessage);
        for (int frame = 0; frame < 5; ++frame)
            RealFrame();
        EXPECT_EQ(Stack()->Top(), map_) << "back on the map, not on the city screen";
        EXPECT_TRUE(Modes().IsDefault());
        EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{A, B}));
    }
}

TEST_F(MapSelectionTest, WhileOneArmyWalksAnotherSelectedArmyTakesEveryOrderButAMove)
{
    const HexCoord home = OpenHex();
    Army& walker = HumanArmyAt(home, {A});
    const HexCoord otherHex = FreeNextTo(NextTo(home), home);
    Army& other = HumanArmyAt(otherHex, {A, B});
    map_->CentreOnHex(home);
    Rest();
    ClickHex(home);
    const HexCoord target = FarthestLitFreeHex(home);
    ASSERT_NE(target, home);
    // Short frames: the walk lasts while the player turns to the other army.
    realFrameMs_ = 2;
    ClickHex(target);
    for (int frame = 0; frame < 10 && Hexes().WalkingArmy() != &walker; ++frame)
        RealFrame();
    ASSERT_EQ(Hexes().WalkingArmy(), &walker);

    ClickHex(otherHex);
    ASSERT_EQ(Logics().ArmyMode().Selected(), &Node(otherHex));
    RightClickHex(otherHex);
    ASSERT_EQ(Hexes().WalkingArmy(), &walker) << "still walking";
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(6), Entry(7), Entry(1)})) << "split and reinforce";
    ChooseMenuEntry(2);
    // A move of its own waits for the walk to end: the click does nothing.
    const HexCoord lit = FreeNextTo(otherHex, home);
    ASSERT_TRUE(Node(lit).HasFlag(CampaignNodeFlag::Highlighted));
    ClickHex(lit);
    ASSERT_EQ(Hexes().WalkingArmy(), &walker) << "still walking";
    realFrameMs_ = FrameMs;
    PlayOut();
    EXPECT_EQ(walker.Position(), target);
    EXPECT_EQ(other.Position(), otherHex);
}

TEST_F(MapSelectionTest, AClickOnWhatIsDrawnOfAHexSelectsThatHex)
{
    // A city's name hangs below its hex: a click on it selects the city.
    const City& city = HumanCity();
    map_->CentreOnHex(city.Hex());
    Rest();
    RealFrame();
    const auto& name = city.NameLabel();
    ASSERT_TRUE(name);
    const Ostrel::Vector2 onName =
        name->GetPosition() + Ostrel::Vector2{name->BoxWidth() * name->GetScale().x / 2.0f, name->TextHeight() * name->GetScale().y / 2.0f};
    ASSERT_NE(Hexes().HexAtScreenPoint(onName.x, onName.y), &Node(city.Hex())) << "the name lies over the row below";
    ClickAt(onName);
    EXPECT_EQ(Logics().CityMode().CityHex(), &Node(city.Hex()));

    // Two own armies, one a row below the other: the lower army's marker floats over the upper
    // army's hex.
    const HexCoord upper = OpenHex();
    std::vector<HexCoord> around;
    Hexes().NeighbourCoords(around, upper);
    const auto below = std::find_if(around.begin(), around.end(), [upper](HexCoord h) { return h.row == upper.row + 1; });
    ASSERT_NE(below, around.end());
    const HexCoord lower = *below;
    HumanArmyAt(upper, {A, B});
    Army& bottom = HumanArmyAt(lower, {A});
    map_->CentreOnHex(upper);
    Rest();
    // Short frames: the markers bob hardly at all during a click.
    realFrameMs_ = 2;
    RealFrame();
    const Sprite* marker = map_->Markers()->MarkerAt(&Node(lower));
    ASSERT_NE(marker, nullptr);
    const auto& shape = marker->Shape();
    // Its top, which floats over the hex above however high the marker bobs.
    const Ostrel::Vector2 onMarker =
        shape->GetPosition() + Ostrel::Vector2{shape->Width() * shape->GetScale().x / 2.0f, MenuSprites::PlainY(1)};
    ASSERT_EQ(Hexes().HexAtScreenPoint(onMarker.x, onMarker.y), &Node(upper)) << "the marker floats over the hex above";
    ClickAt(onMarker);
    EXPECT_EQ(Logics().ArmyMode().Selected(), &Node(lower)) << "the army under the marker is selected";

    // The lower point of a lit hex reaches into the row below: a click there goes to the lit hex.
    HexCoord lit = lower;
    std::vector<HexCoord> aroundLower;
    Hexes().NeighbourCoords(aroundLower, lower);
    for (const HexCoord& next : aroundLower)
        if (next.row == lower.row && Hexes().IsFreeHex(next) && Node(next).HasFlag(CampaignNodeFlag::Highlighted))
            lit = next;
    ASSERT_NE(lit, lower);
    Ostrel::Vector2 corner;
    Node(lit).ScreenPosition(corner);
    const Ostrel::Vector2 nearTip = corner + Ostrel::Vector2{MenuSprites::PlainX(38), MenuSprites::PlainY(82)};
    ASSERT_NE(Hexes().HexAtScreenPoint(nearTip.x, nearTip.y), &Node(lit));
    ClickAt(nearTip);
    realFrameMs_ = FrameMs;
    PlayOut();
    EXPECT_EQ(bottom.Position(), lit) << "the army went to the hex whose point was clicked";

}

// A city's name hangs into the row below, over the top of the picture of an army standing
// there: a click on that strip selects the army; the rest of the name still points at the city.
TEST_F(MapSelectionTest, AnArmysPictureUnderACitysNameSelectsTheArmy)
{
    const City& city = HumanCity();
    map_->CentreOnHex(city.Hex());
    Rest();
    RealFrame();
    const auto& name = city.NameLabel();
    ASSERT_TRUE(name);
    const f32 scale = name->GetScale().x;
    const f32 nameWidth = name->TextWidth() * scale;
    const f32 nameLeft = name->GetPosition().x + 0.5f * (name->BoxWidth() * scale - nameWidth);
    const f32 nameTop = name->GetPosition().y;
    const f32 nameBottom = nameTop + std::min(name->TextHeight(), name->BoxHeight()) * name->GetScale().y;
    // The free hex below the city whose army's picture the name reaches.
    std::vector<HexCoord> around;
    Hexes().NeighbourCoords(around, city.Hex());
    Army* army = nullptr;
    Ostrel::Vector2 onBoth;
    for (const HexCoord& next : around) {
        if (army || next.row != city.Hex().row + 1 || !Hexes().IsFreeHex(next))
            continue;
        Army& placed = HumanArmyAt(next, {A});
        Rest();
        RealFrame();
        const MenuSprites::Rect picture = MenuSprites::QuadRect(placed.MapIcon());
        const f32 left = std::max(nameLeft, picture.x), right = std::min(nameLeft + nameWidth, picture.x + picture.w);
        const f32 top = std::max(nameTop, picture.y), bottom = std::min(nameBottom, picture.y + picture.h);
        if (left < right && top < bottom) {
            army = &placed;
            onBoth = {(left + right) / 2.0f, (top + bottom) / 2.0f};
        }
    }
    ASSERT_NE(army, nullptr) << "no army picture under the name";
    ClickAt(onBoth);
    EXPECT_EQ(Logics().ArmyMode().Selected(), &Node(army->Position())) << "the army under the name is selected";
    // The name beside the picture still belongs to the city.
    const MenuSprites::Rect picture = MenuSprites::QuadRect(army->MapIcon());
    const f32 aside = picture.x - nameLeft > nameLeft + nameWidth - (picture.x + picture.w)
                          ? (nameLeft + picture.x) / 2.0f
                          : (picture.x + picture.w + nameLeft + nameWidth) / 2.0f;
    ASSERT_FALSE(MenuSprites::Contains(army->MapIcon(), aside, onBoth.y));
    EXPECT_EQ(Hexes().HexDrawnAt(aside, onBoth.y), &Node(city.Hex()));
}

} // namespace
