// The campaign map's hover panel with a real pointer: pictures for the player's own army and
// question marks with the owner's name for a foreign one (pictures from the frame after a
// successful spy), a city's recruit half transparent after its garrison, where the panel opens,
// and when it stays hidden.
#include "ArmyScreensFixture.h"
#include "battle/ComputerTurnFlag.h"
#include "screens/CampaignMenu.h"
#include "screens/CampaignMinimap.h"
#include "screens/CampaignNodeInfo.h"
#include "shell/GInputManager.h"
#include "ui/ContextMenuManager.h"

namespace {

constexpr UnitTypeId A = 0, B = 3, C = 6;

class CampaignNodeInfoTest : public ArmyScreensFixture {
public:
    void ExpectPanelsClearOfTheSideMenu(const std::string& screenshot);

protected:
    CampaignNodeInfo& Panel() const { return *map_->NodeInfo(); }
    CampaignNode& Node(HexCoord hex) const { return *map_->GetHexMap()->HexAtCoord(hex); }
    void Hover(HexCoord hex)
    {
        MovePointer(MiddleOf(Node(hex)));
        RealFrame();
    }
    NationId ComputerNation() const
    {
        for (const Player* player : PlayersManager::Instance()->ComputerPlayers())
            if (player->NationId() != human_)
                return player->NationId();
        return NoNation;
    }
    u32 QuestionMarks() const
    {
        u32 count = 0;
        for (u32 i = 0; i < CampaignNodeInfo::SlotCount; ++i)
            count += Panel().Slot(i).OnLayer() && Panel().Slot(i).IsQuestionMark() ? 1 : 0;
        return count;
    }
    u32 Pictures() const
    {
        u32 count = 0;
        for (u32 i = 0; i < CampaignNodeInfo::SlotCount; ++i)
            count += Panel().Slot(i).OnLayer() && !Panel().Slot(i).IsQuestionMark() ? 1 : 0;
        return count;
    }
};

TEST_F(CampaignNodeInfoTest, OwnArmiesShowPicturesForeignOnesQuestionMarksUntilSpiedOn)
{
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A, B, C, A, B});
    const HexCoord next = NextTo(home);
    Army& foreign = NationArmyAt(ComputerNation(), next, {A, B, C});

    Hover(home);
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::ArmyShown);
    EXPECT_TRUE(Panel().DetailsShown());
    EXPECT_EQ(Pictures(), 5u);
    Screenshot("campaign_node_info_army.png");

    // Three units after five: only three slots show anything.
    Hover(next);
    EXPECT_EQ(QuestionMarks(), 3u);
    EXPECT_EQ(Pictures(), 0u);
    const std::u16string nation = GameTexts::Instance()->NationName(foreign.Owner());
    EXPECT_NE(Panel().Title().find(nation), std::u16string::npos) << "the owner's name in the title";

    foreign.AddKnownBy(map_->CurrentPlayer());
    RealFrame();
    EXPECT_EQ(Pictures(), 3u) << "pictures from the frame after the spy";
    EXPECT_EQ(Panel().Title().find(nation), std::u16string::npos);

    // Off the armies: hidden.
    std::vector<HexCoord> around;
    map_->GetHexMap()->NeighbourCoords(around, home);
    Hover(around.back());
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::Nothing);
}

TEST_F(CampaignNodeInfoTest, AnOwnCityShowsItsFiguresAndARecruitHalfTransparentAfterTheGarrison)
{
    City& city = HumanCity();
    SetUnits(*city.Garrison(), {A, B});
    city.StartRecruitment(C, false, false);
    ASSERT_TRUE(city.HasTask());
    ASSERT_EQ(city.Task(), RecruitmentTask);
    map_->CentreOnHex(city.Hex());
    Rest();
    Hover(city.Hex());
    ASSERT_EQ(Panel().Shown(), CampaignNodeInfo::CityShown);
    EXPECT_EQ(Panel().Title(), std::u16string(city.Name().begin(), city.Name().end()));
    const std::string population = std::to_string(city.Population());
    EXPECT_EQ(Panel().Value(1), std::u16string(population.begin(), population.end()));
    EXPECT_EQ(Pictures(), 3u);
    EXPECT_FALSE(Panel().Slot(1).IsHalfTransparent());
    EXPECT_TRUE(Panel().Slot(2).IsHalfTransparent()) << "the recruit after the garrison";
    Screenshot("campaign_node_info_city.png");
}

TEST_F(CampaignNodeInfoTest, ThePanelOpensLeftOfThePointerRightOfCentreAndHidesForMenusAndComputerTurns)
{
    HexMap& hexes = *map_->GetHexMap();
    // The army on the hex nearest the right part of the view's top, left of the side menu.
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 right = map_->Menu() ? map_->Menu()->Panel()->Shape()->GetPosition().x : layers->ViewRight();
    CampaignNode* upperRight = nullptr;
    for (u8 row = 0; row < hexes.Height() && !upperRight; ++row)
        for (u8 column = 0; column < hexes.Width() && !upperRight; ++column) {
            CampaignNode* node = hexes.HexAt(column, row);
            if (!node || !hexes.IsFreeHex(node->coord))
                continue;
            const Ostrel::Vector2 at = MiddleOf(*node);
            if (at.x > 0.1f && at.x < right - 0.2f && at.y > layers->ViewTopEdge() + 0.05f &&
                at.y < layers->ViewTopEdge() + 0.15f)
                upperRight = node;
        }
    ASSERT_NE(upperRight, nullptr);
    HumanArmyAt(upperRight->coord, {A});
    Hover(upperRight->coord);
    ASSERT_EQ(Panel().Shown(), CampaignNodeInfo::ArmyShown);
    const Sprite* title = Panel().TitlePiece();
    const Ostrel::Vector2 corner = title->Shape()->GetPosition();
    const Ostrel::Vector2 pointer = GInputManager::Instance()->pointerPosition;
    // Its usual place, its right edge at the pointer, would cover the hex: it stands left of it.
    Ostrel::Vector2 hexCorner;
    upperRight->ScreenPosition(hexCorner);
    EXPECT_LT(corner.x + title->Shape()->Width(), pointer.x);
    EXPECT_LE(corner.x + title->Shape()->Width(), hexCorner.x) << "left of the hovered hex";
    EXPECT_NEAR(corner.y, layers->ViewTopEdge(), 1e-4f) << "pinned to the top edge";

    // A menu, a computer's turn: hidden at once.
    i32 px = 0, py = 0;
    screen->WorldToPixel(pointer.x, pointer.y, px, py);
    Injector().ButtonDown(SDL_BUTTON_RIGHT, px, py);
    RealFrame();
    Injector().ButtonUp(SDL_BUTTON_RIGHT, px, py);
    RealFrame();
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen());
    RealFrame();
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::Nothing);
    Escape();
    RealFrame();
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::ArmyShown);
    ComputerTurnFlag = 1;
    RealFrame();
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::Nothing);
    ComputerTurnFlag = 0;
}

// Wherever the pointer rests, the panel stays whole on the screen and covers neither the hovered
// hex nor the selected one: an enemy army hovered beside one's own selected army leaves it in sight.
TEST_F(CampaignNodeInfoTest, ThePanelStaysOnScreenAndClearOfTheHoveredAndTheSelectedHex)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const auto hexBox = [](const CampaignNode& node) {
        Ostrel::Vector2 corner;
        node.ScreenPosition(corner);
        return MenuSprites::Rect{corner.x, corner.y, MenuSprites::PlainX(76), MenuSprites::PlainY(88)};
    };
    const auto overlaps = [](const MenuSprites::Rect& a, const MenuSprites::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const auto panelBox = [this](bool city) {
        const Ostrel::Vector2 corner = Panel().TitlePiece()->Shape()->GetPosition();
        const f32 height = MenuSprites::PlainY(city ? 252 : 188);
        return MenuSprites::Rect{corner.x, corner.y, Panel().TitlePiece()->Shape()->Width(), height};
    };
    const auto expectWhole = [&](const MenuSprites::Rect& box, const char* what) {
        EXPECT_GE(box.x, layers->ViewLeft() - 1e-4f) << what;
        EXPECT_LE(box.x + box.w, layers->ViewRight() + 1e-4f) << what;
        EXPECT_GE(box.y, layers->ViewTopEdge() - 1e-4f) << what;
        EXPECT_LE(box.y + box.h, layers->ViewBottomEdge() + 1e-4f) << what;
    };

    // An own army selected, an enemy army beside it hovered, in the middle of the view.
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A, B});
    const HexCoord next = NextTo(home);
    NationArmyAt(ComputerNation(), next, {A, B, C});
    map_->CentreOnHex(home);
    Rest();
    ClickAt(MiddleOf(Node(home)));
    ASSERT_TRUE(Node(home).HasFlag(CampaignNodeFlag::Selected));
    Hover(next);
    ASSERT_EQ(Panel().Shown(), CampaignNodeInfo::ArmyShown);
    const MenuSprites::Rect enemyPanel = panelBox(false);
    EXPECT_FALSE(overlaps(enemyPanel, hexBox(Node(next)))) << "the hovered hex stays in sight";
    EXPECT_FALSE(overlaps(enemyPanel, hexBox(Node(home)))) << "the selected army stays in sight";
    expectWhole(enemyPanel, "army panel");
    Screenshot("campaign_node_info_beside_selection.png");

    // The city nearest the map's left edge, with the view at that edge: the panel is whole on
    // screen and off the city's hex, and so it is when the city is selected (placed at its hex).
    Escape();
    const City* leftmost = nullptr;
    for (const City* city : CitiesManager::Instance()->AllCities())
        if (!leftmost || city->Hex().column < leftmost->Hex().column)
            leftmost = city;
    ASSERT_NE(leftmost, nullptr);
    map_->CentreOnHex(leftmost->Hex());
    Rest();
    Hover(leftmost->Hex());
    ASSERT_NE(Panel().Shown(), CampaignNodeInfo::Nothing);
    const auto expectFits = [&](const char* what) {
        const MenuSprites::Rect box = panelBox(Panel().Shown() == CampaignNodeInfo::CityShown);
        expectWhole(box, what);
        EXPECT_FALSE(overlaps(box, hexBox(Node(leftmost->Hex())))) << what;
    };
    expectFits("hovered near the left edge");
    Panel().Refresh(map_->CurrentPlayer(), &Node(leftmost->Hex()));
    expectFits("placed at its hex");
}

TEST_F(CampaignNodeInfoTest, AnArmyUnderTheSideMenuShowsNoPanel)
{
    ASSERT_NE(map_->Menu(), nullptr);
    const Sprite* side = map_->Menu()->Panel();
    ASSERT_NE(side, nullptr);
    const Ostrel::Vector2 corner = side->Shape()->GetPosition();
    const f32 width = side->Shape()->Width(), height = side->Shape()->Height();
    HexMap& hexes = *map_->GetHexMap();
    CampaignNode* under = nullptr;
    for (u8 row = 0; row < hexes.Height() && !under; ++row)
        for (u8 column = 0; column < hexes.Width() && !under; ++column) {
            CampaignNode* node = hexes.HexAt(column, row);
            if (!node || !hexes.IsFreeHex(node->coord))
                continue;
            const Ostrel::Vector2 at = MiddleOf(*node);
            if (at.x > corner.x + 0.02f && at.x < corner.x + width - 0.02f && at.y > corner.y + 0.02f &&
                at.y < corner.y + height - 0.02f)
                under = node;
        }
    ASSERT_NE(under, nullptr) << "a free hex under the side menu";
    HumanArmyAt(under->coord, {A, B});
    Hover(under->coord);
    EXPECT_TRUE(map_->Menu()->IsPointerOverPanel());
    EXPECT_EQ(Panel().Shown(), CampaignNodeInfo::Nothing) << "the side menu covers the army";
}

// Armies on hexes along the side menu's left edge, from its top to its foot: each hover panel
// stays whole on screen, off the hovered hex and clear of the side menu and the minimap drawn
// over it (a panel's right part used to lie hidden under the side menu).
void CampaignNodeInfoTest::ExpectPanelsClearOfTheSideMenu(const std::string& screenshot)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const MenuSprites::Rect side = MenuSprites::QuadRect(map_->Menu()->Panel());
    std::vector<MenuSprites::Rect> covers = {side};
    if (const CampaignMinimap* minimap = map_->Minimap(); minimap && minimap->Picture()) {
        const auto& picture = minimap->Picture()->Shape();
        covers.push_back({minimap->Position().x, minimap->Position().y, picture->Width() * minimap->Scale().x,
                          picture->Height() * minimap->Scale().y});
    }
    const auto overlaps = [](const MenuSprites::Rect& a, const MenuSprites::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const auto hexBox = [](const CampaignNode& node) {
        Ostrel::Vector2 corner;
        node.ScreenPosition(corner);
        return MenuSprites::Rect{corner.x, corner.y, MenuSprites::PlainX(76), MenuSprites::PlainY(88)};
    };
    // Free hexes in view whose picture ends within a hex's width left of the side menu, one per
    // row, from the menu's top to its foot.
    HexMap& hexes = *map_->GetHexMap();
    std::vector<CampaignNode*> along;
    for (u8 row = 0; row < hexes.Height(); ++row) {
        for (u8 column = 0; column < hexes.Width(); ++column) {
            CampaignNode* node = hexes.HexAt(column, row);
            if (!node || !node->HasFlag(CampaignNodeFlag::Shown) || !hexes.IsFreeHex(node->coord))
                continue;
            const MenuSprites::Rect box = hexBox(*node);
            const bool besideMenu = box.x + box.w <= side.x && box.x + 2.0f * box.w > side.x;
            const bool level = box.y >= layers->ViewTopEdge() && box.y + box.h <= std::min(side.y + side.h, layers->ViewBottomEdge());
            if (besideMenu && level && std::none_of(covers.begin(), covers.end(), [&](const MenuSprites::Rect& c) {
                    return overlaps(box, c);
                })) {
                along.push_back(node);
                break;
            }
        }
    }
    ASSERT_GE(along.size(), 3u) << "hexes beside the side menu";
    const NationId enemy = ComputerNation();
    const auto expectClear = [&](const CampaignNode& node, const char* what) {
        ASSERT_EQ(Panel().Shown(), CampaignNodeInfo::ArmyShown) << what << " " << static_cast<int>(node.coord.row);
        const Ostrel::Vector2 corner = Panel().TitlePiece()->Shape()->GetPosition();
        const MenuSprites::Rect box{corner.x, corner.y, Panel().TitlePiece()->Shape()->Width(), MenuSprites::PlainY(188)};
        EXPECT_FALSE(overlaps(box, hexBox(node))) << what << ": the hovered hex stays in sight";
        for (const MenuSprites::Rect& cover : covers)
            EXPECT_FALSE(overlaps(box, cover)) << what << ", row " << static_cast<int>(node.coord.row) << ": under a panel";
        EXPECT_GE(box.x, layers->ViewLeft() - 1e-4f);
        EXPECT_GE(box.y, layers->ViewTopEdge() - 1e-4f);
        EXPECT_LE(box.y + box.h, layers->ViewBottomEdge() + 1e-4f);
    };
    for (CampaignNode* node : along) {
        NationArmyAt(enemy, node->coord, {A, B, C});
        MovePointer(MiddleOf(*node));
        RealFrame();
        RealFrame();
        expectClear(*node, "hovered");
    }
    // With one's own army selected on the left of the hovered army, the panel cannot open on that
    // side: it finds room above or below rather than under the side menu.
    CampaignNode& hovered = *along[along.size() / 2];
    CampaignNode* left = hexes.HexAt(static_cast<u8>(hovered.coord.column - 1), hovered.coord.row);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(hexes.IsFreeHex(left->coord));
    HumanArmyAt(left->coord, {A, B});
    ClickAt(MiddleOf(*left));
    ASSERT_TRUE(left->HasFlag(CampaignNodeFlag::Selected));
    MovePointer(MiddleOf(hovered));
    RealFrame();
    RealFrame();
    expectClear(hovered, "beside the selection");
    const Ostrel::Vector2 corner = Panel().TitlePiece()->Shape()->GetPosition();
    EXPECT_FALSE(overlaps({corner.x, corner.y, Panel().TitlePiece()->Shape()->Width(), MenuSprites::PlainY(188)}, hexBox(*left)))
        << "the selected army stays in sight";
    Screenshot(screenshot);
}

TEST_F(CampaignNodeInfoTest, PanelsOfHexesBesideTheSideMenuStayClearOfIt)
{
    ExpectPanelsClearOfTheSideMenu("campaign_node_info_beside_side_menu_768.png");
}

class CampaignNodeInfoShortTest : public CampaignNodeInfoTest {
protected:
    CampaignNodeInfoShortTest() { screenHeight = 600; }
};

TEST_F(CampaignNodeInfoShortTest, PanelsOfHexesBesideTheSideMenuStayClearOfIt)
{
    ExpectPanelsClearOfTheSideMenu("campaign_node_info_beside_side_menu_600.png");
}

} // namespace
