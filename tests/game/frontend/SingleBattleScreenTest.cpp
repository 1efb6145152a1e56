// The multi-player chooser and the single-battle set-up: the menus that compose the two armies,
// the nation rule, the unit lists, the start of a hot-seat battle and the page that comes back
// after it.
#include "battle/BattleScreen.h"
#include "ui/RUSureDialog.h"
#include "campaign/Army.h"
#include "campaign/PlayersManager.h"
#include "campaign/UnitLite.h"
#include "core/GameRandom.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "frontend/SingleBattleScreen.h"
#include "shell/Sprite.h"
#include "ui/ContextMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/ContextMenuOption.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuTexButton.h"
#include "ui/StatIndicator.h"
#include "ui/TexButton.h"
#include "FrontEndFixture.h"
#include "SingleBattleSetUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests drive the page in two ways: by clicks and keys that pass through the game's update, and by
// direct calls such as SetSlot and OpenList, which skip the pointer. Slots are numbered 0 to 11
// over both sides, as side * 6 + slot, so slot 2 of side B is 8. Type 29 is an empty slot.
class SingleBattleScreenTest : public FrontEndFixture {
protected:
    void TearDown() override
    {
        // Players and menus are held by singletons rather than by the page, so they are deleted
        // here to keep this test's state out of the next one.
        PlayersManager::DeleteInstance();
        ContextMenuManager::DeleteInstance();
        FrontEndFixture::TearDown();
    }

    // Main menu, chooser, set-up, each reached by a click on its button through the game loop.
    SingleBattleScreen* OpenSetUp()
    {
        return frontendtest::OpenSingleBattleSetUp(game, [this](MenuButton& button) { ClickButton(button); });
    }
    static IGameState* Top() { return GameStateManager::Instance()->Top(); }
    // The card that hands the first deployment to its player is open; Enter takes the seat.
    void TakeSeat()
    {
        ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
        Key(InputCode::Enter);
        ASSERT_FALSE(RUSureDialog::Instance()->IsShown());
    }
    void ClickAt(f32 x, f32 y)
    {
        // The pointer moves first, then press and release each get their own update and frame. The
        // game thus sees the button held before it is let go, which matters for the unit list, as
        // it closes on the release.
        MoveTo(x, y);
        PressPrimary(x, y);
        game.Update();
        NextFrame();
        ReleasePrimary(x, y);
        game.Update();
        NextFrame();
    }
    // Half-way down the button: the nation buttons' top edge lies under the slots' focus frames.
    void ClickButton(MenuButton& button) { ClickAt(button.X() + Px(10), button.Y() + Py(14)); }
    void ClickSlot(u32 slot)
    {
        ClickAt(SingleBattleScreen::SlotX(slot) + Px(30), SingleBattleScreen::SlotY(slot) + Py(30));
    }
    void Key(u8 code)
    {
        PressKey(code);
        game.Update();
        NextFrame();
    }
    static std::vector<std::u16string> MenuTexts()
    {
        // With no menu open the result is an empty list, so a comparison with the expected texts
        // fails instead of reading through a null pointer.
        std::vector<std::u16string> texts;
        if (ContextMenu* menu = ContextMenuManager::Instance()->Top())
            for (ContextMenuOption* option : menu->Options())
                texts.emplace_back(option->Text()->GetText());
        return texts;
    }
    static std::u16string Button(u32 id) { return GameTexts::Instance()->ButtonText(id); }
    static std::u16string Nation(NationId n) { return GameTexts::Instance()->NationName(n); }
    // The option of the open menu with the text, run as a choice.
    static void Choose(const std::u16string& text)
    {
        // A failed ASSERT or FAIL in this helper ends only the helper; the calling test runs on
        // with the choice not made.
        ContextMenu* menu = ContextMenuManager::Instance()->Top();
        ASSERT_NE(menu, nullptr);
        for (ContextMenuOption* option : menu->Options()) {
            if (std::u16string(option->Text()->GetText()) == text) {
                // An option may answer its first activation with StayOpen and wait for a second
                // one, which is given here at once. The menu is then closed by hand, since no
                // click passed through the menu manager.
                if (option->Activate() == ContextMenuOption::StayOpen)
                    option->Activate();
                CloseMenus();
                return;
            }
        }
        FAIL() << "no such option";
    }
    // The slot set through its menu: a unit through a list, or random or empty.
    static void SetSlot(SingleBattleScreen& page, u8 side, u8 slot, u8 type)
    {
        // The menu is opened only because that records which slot is being edited;
        // SetEditedSlotType then writes to that slot. Without this call the type would go to the
        // slot edited before.
        page.OpenSlotMenu(side, slot);
        CloseMenus();
        page.SetEditedSlotType(type);
    }
    // Closes the menus opened by direct calls, with the click that would have opened them.
    static void CloseMenus()
    {
        ContextMenuManager::Instance()->CloseAll();
        // The result is dropped: the call is there so that no click marked as consumed is left
        // over for the next real click.
        ContextMenuManager::Instance()->TakeClickConsumed();
    }
    static void OpenList(SingleBattleScreen& page, u8 side, u8 slot, ChoiceListMode mode)
    {
        // The slot menu comes first here too, because the unit list fills the slot being edited.
        // Closing the menus afterwards leaves the list open alone.
        page.OpenSlotMenu(side, slot);
        page.OpenUnitList(mode);
        CloseMenus();
    }
    static std::vector<i32> Types(const Army& army)
    {
        // The army's own order is kept, because the start test checks the order in which the units
        // joined as well as their types.
        std::vector<i32> types;
        for (const UnitLite* unit : army.Units())
            types.push_back(unit->type);
        return types;
    }
};

class SingleBattleScreenAt600Test : public SingleBattleScreenTest {
protected:
    // Set before SetUp runs. At this height the slot grid and the nation buttons sit 61 pixels
    // higher than at the default: 243 against 304, and 522 against 583.
    SingleBattleScreenAt600Test() { screenHeight = 600; }
};

TEST_F(SingleBattleScreenTest, ChooserMarksMultiplayerAndLeadsToTheSetUpAndBack)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr) << "the single-battle button opens the set-up";
    EXPECT_TRUE(GameModeSettings::Instance()->IsMultiplayer());
    EXPECT_EQ(GameModeSettings::Instance()->GameType(), 2u);
    EXPECT_EQ(page->Nation(0), 15);
    EXPECT_EQ(page->Nation(1), 13);
    for (u32 i = 0; i < SingleBattleScreen::SlotCount; ++i)
        EXPECT_EQ(page->SlotType(i), SingleBattleScreen::RandomSlot);
    EXPECT_EQ(std::u16string(page->PresetButton()->Label()->GetText()), Button(51));
    EXPECT_EQ(std::u16string(page->NationButton(0)->Label()->GetText()), Nation(15));

    // The recorded sounds are cleared so that the last one belongs to Escape and not to the clicks
    // that opened the page.
    effects.clear();
    Key(InputCode::Escape);
    auto* chooser = dynamic_cast<MultiCampaignSelectionScreen*>(Top());
    ASSERT_NE(chooser, nullptr) << "Escape returns to the chooser";
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), SoundButton2);
    EXPECT_NE(chooser->SingleBattleButton()->NormalSprite(), nullptr) << "rebuilt on return";
    Key(InputCode::Escape);
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(Top()), nullptr);
    EXPECT_TRUE(GameModeSettings::Instance()->IsMultiplayer()) << "until a single-player page clears it";
}

TEST_F(SingleBattleScreenTest, SlotMenusOfferEmptyAndRandomOnlyWhereTheyMeanSomething)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    SetSlot(*page, 1, 0, 3);   // slot 6 holds a unit
    SetSlot(*page, 0, 2, 29);  // slot 2 is empty
    const std::vector<std::u16string> lists{Button(16), Button(17), Button(18), Button(22)};
    struct Case {
        u32 slot;
        bool random;
        bool empty;
    };
    // Random is offered unless the slot is random already, and empty unless the slot is the first
    // of its side. Slots 0 and 6 therefore keep a unit or a random one, and the menus cannot leave
    // an army with nobody in it.
    const Case cases[] = {
        {0, false, false}, // random slot 0: neither
        {6, true, false},  // a unit in slot 6: random but never empty
        {2, true, true},   // an empty slot still offers empty
        {4, false, true},  // a random slot
    };
    for (const Case& c : cases) {
        ClickSlot(c.slot);
        std::vector<std::u16string> expected = lists;
        if (c.random)
            expected.push_back(Button(51));
        if (c.empty)
            expected.push_back(Button(53));
        EXPECT_EQ(MenuTexts(), expected) << "slot " << c.slot;
        // The click has to select the right side as well as the right slot: number 6 is side 1,
        // slot 0, and number 4 is side 0, slot 4.
        EXPECT_EQ(page->EditSide() * 6u + page->EditSlot(), c.slot);
        CloseMenus();
    }
}

TEST_F(SingleBattleScreenTest, NationMenuSkipsBothSidesAndNation15TurnsItsForbiddenSlotsRandom)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    ClickButton(*page->NationButton(1));
    // Nations 15 and 13 are in play at this point, so the menu leaves both out, the side's own as
    // well as the opponent's.
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{Nation(16), Nation(11), Nation(12), Nation(3)}));
    Choose(Nation(16));
    EXPECT_EQ(page->Nation(1), 16);
    EXPECT_EQ(std::u16string(page->NationButton(1)->Label()->GetText()), Nation(16));
    EXPECT_EQ(std::u16string(page->NationButton(0)->Label()->GetText()), Nation(15));

    // Side A takes nation 11 and fills its slots with types nation 15 may not keep, and 15.
    page->OpenNationMenu(0);
    Choose(Nation(11));
    // SetSlot writes these types directly. On the change to nation 15 the first five turn random,
    // while type 15 in the last slot is allowed and stays.
    const u8 kept[6] = {5, 9, 10, 14, 17, 15};
    for (u8 k = 0; k < 6; ++k)
        SetSlot(*page, 0, k, kept[k]);
    // Read after the last slot is set and before the nation changes, so the later comparison shows
    // that turning slots random does not rewrite the unit panel.
    const std::u16string shown = page->StatText(0)->GetText();
    page->OpenNationMenu(0);
    // Side A now has 11 and side B has 16, so those two are missing and 15 and 13 are offered
    // again.
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{Nation(15), Nation(13), Nation(12), Nation(3)}));
    Choose(Nation(15));
    for (u32 k = 0; k < 5; ++k)
        EXPECT_EQ(page->SlotType(k), SingleBattleScreen::RandomSlot) << "slot " << k;
    EXPECT_EQ(page->SlotType(5), 15u);
    EXPECT_EQ(std::u16string(page->StatText(0)->GetText()), shown) << "the statistics stay";
    EXPECT_EQ(page->SlotType(6), SingleBattleScreen::RandomSlot) << "the other side is untouched";
}

TEST_F(SingleBattleScreenTest, UnitListsCloseWithoutChangeOrAcceptTheSelectedCell)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    SetSlot(*page, 0, 1, 3);
    const f32 outsideX = GLayerManager::Instance()->ViewRight() - Px(20);
    const f32 outsideY = Py(200);

    // Escape, a release outside the panel and a release on its close button each cancel.
    for (u32 way = 0; way < 3; ++way) {
        // Each way of cancelling closes the list, so it is opened anew every time. Slot 1 was
        // given type 3 beforehand, and still finding 3 afterwards shows that nothing was accepted.
        OpenList(*page, 0, 1, 2);
        ASSERT_NE(page->UnitList(), nullptr);
        if (way == 0) {
            Key(InputCode::Escape);
        } else if (way == 1) {
            ClickAt(outsideX, outsideY);
        } else {
            TexButton* close = page->UnitList()->CloseButton();
            ClickAt(close->NormalSprite()->Shape()->GetPosition().x + Px(5),
                    close->NormalSprite()->Shape()->GetPosition().y + Py(5));
        }
        EXPECT_EQ(page->UnitList(), nullptr) << "way " << way;
        EXPECT_EQ(page->SlotType(1), 3u) << "way " << way;
        EXPECT_NE(dynamic_cast<SingleBattleScreen*>(Top()), nullptr) << "the page stays";
    }

    // Enter accepts the first cell: the Stables list of side B (nation 13) starts with type 14 or 13.
    OpenList(*page, 1, 2, 4);
    ASSERT_NE(page->UnitList(), nullptr);
    // The first cell's type is read before Enter, because the page drops the list on accepting.
    // The list was opened for side 1, slot 2, so the type must arrive in slot 8.
    const u8 first = page->UnitList()->Ids()[0];
    effects.clear();
    Key(InputCode::Enter);
    EXPECT_EQ(page->UnitList(), nullptr);
    EXPECT_EQ(page->SlotType(8), first);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), SoundButton1);
    const Sprite* icon = page->SlotButton(8)->IconSprite();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->GetTextureMaterial());
    EXPECT_EQ(icon->GetTextureMaterial()->texture, GAtlasManager::Instance()->AtlasTexture(9))
        << "the icon comes from the army atlas of side B";
    // Accepting also updates the unit panel, whose text 0 is the unit's name.
    EXPECT_EQ(std::u16string(page->StatText(0)->GetText()), std::u16string(GameTexts::Instance()->UnitName(first)));
}

TEST_F(SingleBattleScreenTest, ArmouryCellsFollowTheNation)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    struct Case {
        NationId nation;
        u8 third;
        u8 fourth;
    };
    const Case cases[] = {{15, 4, 8}, {3, 5, 9}, {12, 5, 10}, {13, 5, 8}, {11, 5, 8}};
    for (const Case& c : cases) {
        // The panel is built directly, without the page, so that the nation can vary. Cells one
        // and two hold types 0 and 2 for each nation tested, and the other two depend on it:
        // nation 15 gives 0, 2, 4, 8 and nation 12 gives 0, 2, 5, 10.
        UnitListPanel list(c.nation, 3, 8);
        list.Build(1);
        EXPECT_EQ(list.Ids(), (std::vector<u8>{0, 2, c.third, c.fourth})) << "nation " << int(c.nation);
        list.Close();
    }
}

TEST_F(SingleBattleScreenTest, StartDrawsRandomSlotsFromElevenDownThenTheModeAndReturnsFresh)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    // Side A: slot 0 a unit, 1 random, the rest empty. Side B: slot 6 random, the rest empty
    // but 9 (a unit).
    SetSlot(*page, 0, 0, 3);
    for (u8 k = 2; k < 6; ++k)
        SetSlot(*page, 0, k, 29);
    for (u8 k = 1; k < 6; ++k)
        SetSlot(*page, 1, k, k == 3 ? 12 : 29);
    ClickAt(page->RiversCheckbox()->X() + Px(5), page->RiversCheckbox()->Y() + Py(5));
    ASSERT_TRUE(page->RiversCheckbox()->IsChecked());

    // The expected draws are made first and the generator is seeded again, so the start must
    // repeat them in the same order: slot 6, slot 1, then the mode. Slots run from 11 down, and
    // those with a unit or empty draw nothing. The remainder by 28 gives types 0 to 27. One more
    // draw between the seed and the start would shift the results.
    GameRandom::Seed(77);
    const u32 slot6 = GameRandom::Next() % 28;
    const u32 slot1 = GameRandom::Next() % 28;
    const u32 mode = GameRandom::Next() & 1;
    GameRandom::Seed(77);
    ClickButton(*page->StartButton());
    auto* battle = dynamic_cast<BattleScreen*>(Top());
    ASSERT_NE(battle, nullptr) << "the battle screen is pushed";
    ASSERT_NE(page->ArmyA(), nullptr);
    // Units join from the highest slot down, so the drawn type of slot 1 stands before the 3 of
    // slot 0. For side B the 12 of slot 9 comes before the type drawn for slot 6.
    EXPECT_EQ(Types(*page->ArmyA()), (std::vector<i32>{static_cast<i32>(slot1), 3}));
    EXPECT_EQ(Types(*page->ArmyB()), (std::vector<i32>{12, static_cast<i32>(slot6)}));
    EXPECT_EQ(page->Template().rivers, 1);
    EXPECT_EQ(page->Template().mode, mode);
    PlayersManager* players = PlayersManager::Instance();
    ASSERT_EQ(players->PlayerCount(), 2);
    // Side A's nation becomes player 0 and side B's player 1. Both are human, which is why the
    // battle has no computer side.
    EXPECT_EQ(players->IndexOfNation(15), 0);
    EXPECT_EQ(players->IndexOfNation(13), 1);
    EXPECT_TRUE(players->IsHumanIndex(0));
    EXPECT_TRUE(players->IsHumanIndex(1));
    EXPECT_EQ(battle->ComputerSide(), 0) << "a hot-seat battle";
    TakeSeat();

    battle->Leave();
    ASSERT_EQ(Top(), page);
    EXPECT_EQ(page->ArmyA(), nullptr);
    EXPECT_EQ(page->ArmyB(), nullptr);
    EXPECT_EQ(players->PlayerCount(), 0);
    EXPECT_EQ(page->Nation(0), 15);
    EXPECT_EQ(page->SlotType(0), 3u);
    // The drawn type went into the army only. The slot itself is still random, so another start
    // draws afresh.
    EXPECT_EQ(page->SlotType(1), SingleBattleScreen::RandomSlot);
    EXPECT_EQ(page->SlotType(9), 12u);
    EXPECT_TRUE(page->RiversCheckbox()->IsChecked());
    EXPECT_EQ(std::u16string(page->PresetButton()->Label()->GetText()), Button(51));
    // Three entries is also what a chosen preset gives, so returning to the page did not add a
    // second set to the list.
    EXPECT_EQ(page->Template().shares.size(), 3u);

    // An army of slot 0 alone; the rivers box off gives no rivers.
    for (u8 k = 1; k < 6; ++k)
        SetSlot(*page, 0, k, 29);
    page->RiversCheckbox()->SetChecked(0);
    page->StartBattle();
    ASSERT_NE(page->ArmyA(), nullptr);
    // Slot 1 is empty now as well, so side A draws nothing and its army is known without seeding
    // the generator.
    EXPECT_EQ(Types(*page->ArmyA()), (std::vector<i32>{3}));
    EXPECT_EQ(page->Template().rivers, 0);
    TakeSeat();
    dynamic_cast<BattleScreen*>(Top())->Leave();
    EXPECT_EQ(Top(), page);

    // Leaving the set-up leaves no player and no army atlas behind.
    Key(InputCode::Escape);
    EXPECT_NE(dynamic_cast<MultiCampaignSelectionScreen*>(Top()), nullptr);
    EXPECT_EQ(players->PlayerCount(), 0);
    EXPECT_FALSE(GAtlasManager::Instance()->Atlas(8));
    EXPECT_FALSE(GAtlasManager::Instance()->Atlas(9));
}

TEST_F(SingleBattleScreenTest, PresetsFillTheShareList)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    ClickButton(*page->PresetButton());
    // Text 51 is also the random entry of the slot menus, and it is the label a new page shows on
    // this button.
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{Button(51), Button(54), Button(55), Button(56)}));
    Choose(Button(55));
    EXPECT_EQ(std::u16string(page->PresetButton()->Label()->GetText()), Button(55));
    const auto& shares = page->Template().shares;
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0].terrain, 1);
    EXPECT_EQ(shares[0].percent, 80);
    EXPECT_EQ(shares[2].terrain, 3);
}

TEST_F(SingleBattleScreenTest, SlotGridAndNationButtonsSit61PixelsLowerOnATallScreen)
{
    // Slot positions are world coordinates, so the view's top edge is subtracted to get the
    // distance down the page. The small tolerance covers float rounding.
    const f32 tall = SingleBattleScreen::SlotY(0) - GLayerManager::Instance()->ViewTopEdge();
    EXPECT_NEAR(tall, Py(304), 1e-5f);
    EXPECT_NEAR(SingleBattleScreen::NationButtonY() - GLayerManager::Instance()->ViewTopEdge(), Py(583), 1e-5f);
}

TEST_F(SingleBattleScreenAt600Test, SlotGridAndNationButtonsSitHigherOnA600PixelScreen)
{
    // Slot 4 lies in the second row, 149 pixels below the first: 243 + 149 = 392 from the top.
    EXPECT_NEAR(SingleBattleScreen::SlotY(4) - GLayerManager::Instance()->ViewTopEdge(), Py(243 + 149), 1e-5f);
    EXPECT_NEAR(SingleBattleScreen::NationButtonY() - GLayerManager::Instance()->ViewTopEdge(), Py(522), 1e-5f);
    // Slot 7 is the second slot of side B, one column of 148 pixels to the right of that side's
    // start at 571, so 719 from the left edge.
    EXPECT_NEAR(SingleBattleScreen::SlotX(7) - GLayerManager::Instance()->ViewLeft(), Px(571 + 148), 1e-5f);
}

} // namespace
