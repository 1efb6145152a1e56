// The single-battle set-up as a player sees it at either window height: every control apart
// from the others, the unit values inside their labelled cells, and a slot emptied through its
// menu by real clicks.
#include "frontend/SingleBattleScreen.h"
#include "shell/GLayerManager.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuTexButton.h"
#include "ui/TexButton.h"
#include "screens/UnitListPanel.h"
#include "shell/SpriteGroup.h"
#include "SingleBattleSetUp.h"
#include "../campaign/BuiltCampaignFixture.h"
#include "../ui/LayoutRects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace layouttest;

// The built rules are loaded, so that the panel shows a unit's real values.
class SingleBattleLayout : public BuiltCampaignFixture, public ::testing::WithParamInterface<i32> {
protected:
    SingleBattleLayout() { screenHeight = GetParam(); }
    void TearDown() override
    {
        ContextMenuManager::DeleteInstance();
        BuiltCampaignFixture::TearDown();
    }

    SingleBattleScreen* OpenSetUp()
    {
        return frontendtest::OpenSingleBattleSetUp(game, [this](MenuButton& button) { ClickButtonFace(button); });
    }
    // A real click in the middle of the slot's frame: its menu opens at the pointer.
    void ClickSlot(const SingleBattleScreen& page, u32 slot) { ClickFace(page.SlotButton(slot)->FocusSprite()); }
    // Option k of the slot's menu, then (a frame later, as a player's key comes) Enter in the
    // unit list it opens: its first cell.
    void ChooseUnit(const SingleBattleScreen& page, u8 option)
    {
        ChooseMenuOption(option);
        ASSERT_NE(page.UnitList(), nullptr);
        RealFrame();
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_EQ(page.UnitList(), nullptr);
    }
    // A point of the page: x pixels from its left edge, y pixels down from its top edge.
    static f32 PageX(i32 x) { return GLayerManager::Instance()->ViewLeft() + Px(x); }
    static f32 PageY(i32 y) { return GLayerManager::Instance()->ViewTopEdge() + Py(y); }
};

TEST_P(SingleBattleLayout, AnySlotButTheFirstEmptiesThroughItsMenuOnScreen)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    // The lower row's menus open nearest the bottom edge: each option must still be on screen.
    for (u32 slot : {4u, 11u}) {
        ClickSlot(*page, slot);
        const ContextMenu* menu = ContextMenuManager::Instance()->Top();
        ASSERT_NE(menu, nullptr) << "slot " << slot;
        const u8 last = static_cast<u8>(menu->Options().size() - 1);
        EXPECT_EQ(MenuText(last), std::u16string(GameTexts::Instance()->ButtonText(53))) << "slot " << slot;
        EXPECT_LE(menu->Y() + static_cast<f32>(last + 1) * ContextMenuManager::RowHeight(),
                  GLayerManager::Instance()->ViewBottomEdge() + Pixels(1))
            << "slot " << slot;
        ChooseMenuOption(last);
        EXPECT_EQ(page->SlotType(slot), SingleBattleScreen::EmptySlot) << "slot " << slot;
        EXPECT_FALSE(ContextMenuManager::Instance()->IsOpen());
    }
    // An emptied slot still answers a click and can take a unit again.
    ClickSlot(*page, 4);
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen());
    ChooseUnit(*page, 0);
    EXPECT_LT(page->SlotType(4), SingleBattleScreen::RandomSlot);
}

TEST_P(SingleBattleLayout, ControlsStandApartAndUnitValuesSitInTheirCells)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    // A unit in the first slot, through its menu and the unit list: the panel shows its values.
    ClickSlot(*page, 0);
    ChooseMenuOption(0);
    // The open unit list leaves the unit panel, which shows the chosen cell's values, whole; its
    // accept button does not claim to recruit.
    const UnitListPanel* list = page->UnitList();
    ASSERT_NE(list, nullptr);
    const SpriteGroup* frame = list->Background();
    const std::vector<Rect> listRects = {{"unit list", frame->X(), frame->Y(), frame->Width(), frame->Height()},
                                         Of("accept", list->AcceptButton()->NormalSprite()),
                                         Of("close", list->CloseButton()->NormalSprite()),
                                         {"name plate", PageX(560), PageY(4), Px(458), Py(80)},
                                         {"values plate", PageX(604), PageY(90), Px(417), Py(140)}};
    EXPECT_EQ(Overlapping(listRects), (std::vector<std::string>{}));
    EXPECT_NE(std::u16string(list->AcceptButton()->Label()->GetText()), u"Recruit");
    DrawScreenshot("single_battle_unit_list_" + std::to_string(GetParam()) + ".png");
    RealFrame();
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_EQ(page->UnitList(), nullptr);
    ASSERT_LT(page->SlotType(0), SingleBattleScreen::RandomSlot);

    std::vector<Rect> rects = {Of("start", page->StartButton()->NormalSprite()),
                               Of("preset", page->PresetButton()->NormalSprite()),
                               Of("rivers", page->RiversCheckbox()->FocusSprite()),
                               Of("nation A", page->NationButton(0)->NormalSprite()),
                               Of("nation B", page->NationButton(1)->NormalSprite()),
                               InkOf("caption", page->Caption().Get()),
                               Of("back", BottomMenu::Instance()->Button(BottomMenu::Corner)->NormalSprite())};
    for (u32 slot = 0; slot < SingleBattleScreen::SlotCount; ++slot)
        rects.push_back(Of("slot " + std::to_string(slot), page->SlotButton(slot)->FocusSprite()));
    // The unit panel of the page's art: the name's plate, then the plate of two rows of four cells
    // with their names.
    const std::vector<Rect> panel = {{"name plate", PageX(560), PageY(4), Px(458), Py(80)},
                                     {"values plate", PageX(604), PageY(90), Px(417), Py(140)}};
    EXPECT_EQ(Overlapping(rects), std::vector<std::string>{});
    for (const Rect& plate : panel)
        for (const Rect& r : rects)
            EXPECT_EQ(Overlapping({r, plate}, 0.0f), std::vector<std::string>{});
    const Rect name = InkOf("unit name", page->StatText(0).Get());
    EXPECT_GT(name.w, 0.0f);
    EXPECT_EQ(Outside(panel[0], {name}), std::vector<std::string>{});
    for (u32 i = 1; i < SingleBattleScreen::StatCount; ++i) {
        const Rect value = InkOf("value " + std::to_string(i), page->StatText(i).Get());
        EXPECT_GT(value.w, 0.0f) << value.name;
        const Rect cell{"cell", PageX(627 + static_cast<i32>((i - 1) % 4) * 111), PageY(i <= 4 ? 103 : 165), Px(50),
                        Py(43)};
        EXPECT_EQ(Outside(cell, {value}), std::vector<std::string>{});
        // The cell stands 10 pixels inside the plate, clear of its 3-pixel border.
        const Rect inner{"plate inside", panel[1].x + Px(10), panel[1].y + Py(10), panel[1].w - Px(20),
                         panel[1].h - Py(20)};
        EXPECT_EQ(Outside(inner, {cell}), std::vector<std::string>{}) << "value " << i;
    }
    ASSERT_NE(page->TooltipAreas(), nullptr);
    EXPECT_EQ(TooltipFaults(*page->TooltipAreas(), [this](f32 x, f32 y) { PointAtWorld(x, y); }),
              std::vector<std::string>{});
    DrawScreenshot("single_battle_setup_" + std::to_string(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(BothHeights, SingleBattleLayout, ::testing::Values(768, 600));

} // namespace
