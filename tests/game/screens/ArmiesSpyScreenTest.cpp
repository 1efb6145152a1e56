// The army spy screen and the unit details panel on both army screens: the grid with its strength
// bars, hovering (sound 0 once per new unit), the title with and without the word for an army,
// leaving by Escape and by the turn time, the panel's experience marks, places, tooltips and
// release. Real pointer and key events; screenshots at both screen heights.
#include "ArmyScreensFixture.h"
#include "../ui/LayoutRects.h"
#include "battle/FactionSpriteCache.h"
#include "screens/ArmyUnitsPanel.h"
#include "screens/CityManagementMode.h"
#include "screens/CityScreen.h"
#include "screens/PeekArmiesMode.h"

namespace {

constexpr UnitTypeId A = 0, B = 3, C = 6;

class ArmiesSpyScreenTest : public ArmyScreensFixture {
protected:
    // An army of three units: full, half and full strength, with experience 1, 2 and 5.
    Army& ThreeUnits()
    {
        Army& army = HumanArmyAt(OpenHex(), {A, B, C});
        const u8 strengths[] = {10, 5, 10};
        const u8 experience[] = {1, 2, 5};
        for (u8 i = 0; i < 3; ++i) {
            army.Units()[i]->strength = strengths[i];
            army.Units()[i]->experience = experience[i];
        }
        return army;
    }
    ArmiesSpyScreen& Spy() const
    {
        auto* screen = Top<ArmiesSpyScreen>();
        EXPECT_NE(screen, nullptr) << "the army spy screen is on top";
        return *screen;
    }
    static Ostrel::Vector2 LabelPlace(const ArmyUnitsPanel& panel, u32 label)
    {
        return panel.LabelAt(label)->GetPosition();
    }
};

TEST_F(ArmiesSpyScreenTest, HoveringTheGridDescribesEachUnitOnceAndEscapeLeaves)
{
    Army& army = ThreeUnits();
    Controller().ToPeekArmiesMode(&army);
    RealFrame();
    ArmiesSpyScreen& spy = Spy();
    const GameTexts* texts = GameTexts::Instance();
    // "5th " and the word: one space between them.
    const std::string name = army.Name().substr(0, army.Name().find_last_not_of(' ') + 1);
    EXPECT_EQ(std::u16string(spy.Title()->GetText()), std::u16string(name.begin(), name.end()) + u" " + texts->ButtonText(35));
    ASSERT_EQ(spy.Slots().size(), 3u);
    // Strength 5 of 10: a bar of 16.5 pixels.
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(spy.Slots()[1].strengthBar.get()).w, MenuSprites::PlainX(33) * 0.5f);
    EXPECT_FLOAT_EQ(MenuSprites::QuadRect(spy.Slots()[0].strengthBar.get()).w, MenuSprites::PlainX(33));

    effects.clear();
    MovePointer(MiddleOf(spy.Slots()[1].picture.get()));
    EXPECT_EQ(spy.SelectedIndex(), 1);
    MovePointer(MiddleOf(spy.Slots()[1].picture.get()) + Ostrel::Vector2{MenuSprites::PlainX(4), 0.0f});
    EXPECT_EQ(EffectsOf(SoundButton1), 1u) << "the same unit again plays nothing";
    MovePointer(MiddleOf(spy.Slots()[2].picture.get()));
    EXPECT_EQ(spy.SelectedIndex(), 2);
    EXPECT_EQ(EffectsOf(SoundButton1), 2u);
    EXPECT_EQ(std::u16string(spy.Description()->GetText()), texts->UnitDescription(C));
    // Past the last unit nothing can be hovered.
    f32 x = 0.0f, y = 0.0f;
    spy.SlotOrigin(4, x, y);
    MovePointer({x + MenuSprites::PlainX(50), y + MenuSprites::PlainY(50)});
    EXPECT_EQ(spy.SelectedIndex(), 2);
    EXPECT_EQ(EffectsOf(SoundButton1), 2u);

    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Modes().IsDefault());
}

TEST_F(ArmiesSpyScreenTest, AGarrisonSeenFromItsCityHasItsNameAloneAndTheTurnTimeTakesThePlayerBackToTheCity)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetTurnTimeLimit(60);
    settings->RestartTurnTimer();
    City& city = HumanCity();
    SetUnits(*city.Garrison(), {A, B});
    // Asked for on the city screen, the look comes once that screen is gone.
    Controller().ToCityManagementMode(&city, false);
    RealFrame();
    Modes().CityManagement().RequestPeekGarrison();
    Escape();
    for (int frame = 0; frame < 4 && !Top<ArmiesSpyScreen>(); ++frame)
        RealFrame();
    ASSERT_NE(Top<ArmiesSpyScreen>(), nullptr);
    const std::string& name = city.Garrison()->Name();
    EXPECT_EQ(std::u16string(Spy().Title()->GetText()), std::u16string(name.begin(), name.end()));
    settings->SetTurnTimeLeft(0.0f);
    RealFrame();
    EXPECT_EQ(Top<ArmiesSpyScreen>(), nullptr) << "closed in the frame the time reached 0";
    settings->SetTurnTimeLeft(30000.0f);
    for (int frame = 0; frame < 4 && !Top<CityScreen>(); ++frame)
        RealFrame();
    ASSERT_NE(Top<CityScreen>(), nullptr) << "back to the city the garrison was seen from";
    EXPECT_EQ(Top<CityScreen>()->GetCity(), &city);
    Escape();
    EXPECT_TRUE(Modes().IsDefault());
}

TEST_F(ArmiesSpyScreenTest, TheDetailsPanelShowsExperienceMarksAndItsTooltipsWorkWhileHidden)
{
    Army& army = ThreeUnits();
    Controller().ToPeekArmiesMode(&army);
    RealFrame();
    ArmiesSpyScreen& spy = Spy();
    ArmyUnitsPanel& panel = *spy.DetailsPanel();
    const struct {
        u8 slot;
        bool first;
        bool second;
    } marks[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const auto& m : marks) {
        SCOPED_TRACE(int(m.slot));
        spy.SelectSlot(m.slot);
        EXPECT_EQ(panel.Mark(0)->Shape()->IsVisible(), m.first);
        EXPECT_EQ(panel.Mark(1)->Shape()->IsVisible(), m.second);
        EXPECT_TRUE(panel.LabelAt(ArmyUnitsPanel::FirstValueLabel)->IsVisible());
    }
    EXPECT_EQ(std::u16string(panel.LabelAt(4)->GetText()), u"10") << "the unit's own strength";
    spy.SelectSlot(1);
    EXPECT_EQ(std::u16string(panel.LabelAt(4)->GetText()), u"5");

    // Label 2 stands 250 pixels right of the view's left edge and 51 above its centre.
    const GLayerManager* layers = GLayerManager::Instance();
    EXPECT_NEAR(LabelPlace(panel, 2).x, layers->ViewLeft() + layers->PixelsToWorldX(250), 1e-5f);
    EXPECT_NEAR(LabelPlace(panel, 2).y, -layers->PixelsToWorldY(51), 1e-5f);

    // An empty slot hides the panel; the tooltip over the first value still shows.
    spy.SelectSlot(4);
    EXPECT_FALSE(panel.LabelAt(ArmyUnitsPanel::FirstValueLabel)->IsVisible());
    EXPECT_EQ(std::u16string(spy.Description()->GetText()), u" ");
    MovePointer({panel.OriginX() + layers->PixelsToWorldX(50), panel.OriginY() + layers->PixelsToWorldY(180)});
    ASSERT_TRUE(GInputManager::Instance()->CursorLabel());
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()),
              GameTexts::Instance()->OtherText(ArmyUnitsPanel::FirstTooltip));
}

TEST_F(ArmiesSpyScreenTest, OnTheManagementScreenThePanelStandsFurtherRightAndAReleaseLeavesNothingOnTheLayers)
{
    Army& army = ThreeUnits();
    Controller().ToSplitArmiesMode(&army, false);
    RealFrame();
    ArmyUnitsPanel& managed = *Management().DetailsPanel();
    const GLayerManager* layers = GLayerManager::Instance();
    EXPECT_NEAR(LabelPlace(managed, 2).x, layers->ViewLeft() + layers->PixelsToWorldX(467), 1e-5f);
    EXPECT_NEAR(LabelPlace(managed, 2).y, -layers->PixelsToWorldY(48), 1e-5f);

    // A panel of its own on the screen's layers: built, describing twice, released.
    const auto nodes = [layers] {
        return layers->Layer(0)->Components().size() + layers->Layer(1)->Components().size();
    };
    const std::size_t before = nodes();
    FactionSpriteCache cache;
    cache.SetFirstFaction(human_);
    {
        ArmyUnitsPanel panel(2, &cache);
        panel.Build(0, 1, nullptr);
        panel.ShowUnit(army.Units()[0], cache.MakeUnitIcon(static_cast<u32>(A), 1));
        panel.ShowUnit(army.Units()[2], cache.MakeUnitIcon(static_cast<u32>(C), 1));
        panel.ShowPortrait(nullptr);
        EXPECT_GT(nodes(), before);
        panel.Release();
        EXPECT_EQ(nodes(), before) << "every label, mark and portrait is off the layers";
        EXPECT_EQ(panel.Portrait(), nullptr);
    }
    cache.ReleaseFirstFaction();
    Escape();
    Enter();
    ASSERT_EQ(Stack()->Top(), map_);
}

// Both screens as a player sees them, on either screen height.
class ArmyScreensPictureTest : public ArmyScreensFixture, public testing::WithParamInterface<i32> {
protected:
    ArmyScreensPictureTest() { screenHeight = GetParam(); }
};

// The description, its frame (of the background picture: left 70, top 530 on a 768-high screen
// and 446 on a 600-high one, 744 x 94 and 744 x 110 pixels) and the three buttons stand apart;
// after a disband the emptied row shows a dash for every value beside the frame's value names, and
// the card that closes the screen says no more than what is true after it.
TEST_P(ArmyScreensPictureTest, ButtonsClearTheDescriptionAndAnEmptiedRowIsMarked)
{
    using namespace layouttest;
    const HexCoord hex = OpenHex();
    Army& first = HumanArmyAt(hex, {A, B, C});
    Army& second = HumanArmyAt(NextTo(hex), {B});
    Controller().ToMergeArmiesMode(&first, &second, false);
    RealFrame();
    ArmiesManagementScreen& management = Management();
    const bool tall = GetParam() > 600;
    const Rect frame{"description frame", Pixels(70) + GLayerManager::Instance()->ViewLeft(),
                     GLayerManager::Instance()->ViewTopEdge() + Pixels(tall ? 530 : 446), Pixels(744),
                     Pixels(tall ? 94 : 110)};
    std::vector<Rect> rects = {frame};
    for (BottomMenu::Slot slot : {BottomMenu::Upper, BottomMenu::Middle, BottomMenu::Corner})
        rects.push_back(Of("button " + std::to_string(slot), BottomMenu::Instance()->Button(slot)->NormalSprite()));
    // The longest description of the three units.
    ClickLeftRow(2);
    const Rect description = InkOf("description", management.Description().Get());
    EXPECT_GT(description.w, 0.0f);
    EXPECT_EQ(Outside(frame, {description}), std::vector<std::string>{});
    EXPECT_EQ(Overlapping(rects), std::vector<std::string>{});

    ClickButton(BottomMenu::Corner);
    ASSERT_TRUE(Dialog()->IsShown());
    Enter();
    ASSERT_EQ(TypesOf(first)[2], UnitTypes::Empty);
    ArmyUnitsPanel& panel = *management.DetailsPanel();
    for (u32 i = ArmyUnitsPanel::FirstValueLabel; i < ArmyUnitsPanel::LabelCount; ++i) {
        EXPECT_TRUE(panel.LabelAt(i)->IsVisible()) << i;
        EXPECT_EQ(std::u16string(panel.LabelAt(i)->GetText()), u"-") << i;
    }
    Screenshot("army_management_disbanded_" + std::to_string(GetParam()) + ".png");
    // Nothing was exchanged, but a unit is gone: the card must not claim that nothing changed.
    ClickButton(BottomMenu::Upper);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(ArmiesManagementScreen::NoNewArmyMapMessage));
    EXPECT_EQ(CardText().find(u"Nothing"), std::u16string::npos);
    Enter();
}

TEST_P(ArmyScreensPictureTest, BothScreensFitTheWindow)
{
    const HexCoord hex = OpenHex();
    Army& first = HumanArmyAt(hex, {A, B, C});
    Army& second = HumanArmyAt(NextTo(hex), {B, C});
    first.Units()[1]->strength = 5;
    first.Units()[2]->experience = 5;
    const std::string height = std::to_string(GetParam());
    Controller().ToMergeArmiesMode(&first, &second, false);
    RealFrame();
    ArmiesManagementScreen& management = Management();
    ClickLeftRow(2);
    ClickRightRow(1);
    EXPECT_TRUE(management.Changed());
    // Every row of both grids and the panel's last value lie inside the window.
    const GLayerManager* layers = GLayerManager::Instance();
    for (const Army* army : {&first, &second})
        for (const UnitLite* row : army->Units())
            EXPECT_LT(row->y + row->height, layers->ViewBottomEdge());
    EXPECT_LT(management.DetailsPanel()->LabelAt(9)->GetPosition().y, layers->ViewBottomEdge());
    Screenshot("army_management_screen_" + height + ".png");
    ConfirmWith(ArmiesManagementScreen::MergeMessage);

    Controller().ToPeekArmiesMode(&first);
    RealFrame();
    MovePointer(MiddleOf(Top<ArmiesSpyScreen>()->Slots()[0].picture.get()));
    Screenshot("army_spy_screen_" + height + ".png");
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, ArmyScreensPictureTest, testing::Values(768, 600),
                         [](const testing::TestParamInfo<i32>& info) { return "Height" + std::to_string(info.param); });

} // namespace
