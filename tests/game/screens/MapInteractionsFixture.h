#pragma once
// Commanding on the campaign map with real clicks: the army screens' map (a built campaign, the
// player's nation chosen) with right clicks, the open context menu read and chosen from, orders
// played out, and the nations, hexes and draws the interaction tests need.
#include "ArmyScreensFixture.h"
#include "game/frontend/StandInPage.h"
#include "ai/AIManager.h"
#include "screens/ArmyActions.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"
#include "screens/ActionPositionInteractionMode.h"
#include "screens/ArmyPositioningMode.h"
#include "screens/ArmyInteractionMode.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignNodeInfo.h"
#include "screens/CityInteractionMode.h"
#include "screens/CityScreen.h"
#include "screens/IdleInteraction.h"
#include "ui/ContextMenuManager.h"
#include "shell/SpriteGroup.h"
#include "ui/ContextMenuOption.h"

namespace mapinteractions {

constexpr UnitTypeId A = 0, B = 3, C = 6;

class MapInteractionsTest : public ArmyScreensFixture {
protected:
    void SetUp() override
    {
        ArmyScreensFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Room in the treasury for the dearest spy.
        CitiesManager::Instance()->NationRecord(human_)->treasuryCap = 5000;
    }
    CampaignInteractionsLogicsManager& Logics() const { return *map_->Interactions(); }
    HexMap& Hexes() const { return *map_->GetHexMap(); }
    CampaignNode& Node(HexCoord hex) const { return *Hexes().HexAtCoord(hex); }
    Player& Human() const { return *map_->CurrentPlayer(); }

    void RightClickHex(HexCoord hex)
    {
        i32 px = 0, py = 0;
        const Ostrel::Vector2 at = MiddleOf(Node(hex));
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
    }
    // The open menu stands beside the hex (76 pixels wide), never across it.
    void ExpectMenuBeside(HexCoord hex) const
    {
        const ContextMenuManager* menus = ContextMenuManager::Instance();
        ASSERT_TRUE(menus->IsOpen());
        Ostrel::Vector2 corner;
        Node(hex).ScreenPosition(corner);
        const f32 left = menus->Top()->Options().back()->Background()->X();
        const f32 right = left + menus->MenuWidth();
        const f32 hexRight = corner.x + MenuSprites::PlainX(76);
        EXPECT_TRUE(right <= corner.x || left >= hexRight)
            << "menu " << left << ".." << right << " over the hex " << corner.x << ".." << hexRight;
    }
    // Frames until the queued orders and the walk have played out.
    void PlayOut()
    {
        for (int frame = 0; frame < 600; ++frame) {
            if (!map_->HasQueuedActions() && !Hexes().WalkingArmy())
                return;
            RealFrame();
        }
        ADD_FAILURE() << "the orders did not play out";
    }
    // The open menu's entries as texts; a live entry plain, a greyed one with "(grey)", a label
    // with "(label)", and the value after " = ".
    static std::vector<std::u16string> MenuEntries()
    {
        std::vector<std::u16string> entries;
        const ContextMenu* menu = ContextMenuManager::Instance()->Top();
        if (!menu)
            return entries;
        for (const ContextMenuOption* option : menu->Options()) {
            std::u16string entry(option->Text()->GetText());
            if (option->ValueText())
                entry += u" = " + std::u16string(option->ValueText()->GetText());
            if (option->Flags() & ContextMenuFlags::Greyed)
                entry += u" (grey)";
            else if (!(option->Flags() & ContextMenuFlags::HasAction))
                entry += u" (label)";
            entries.push_back(entry);
        }
        return entries;
    }
    static std::u16string Entry(u32 text, const std::u16string& suffix = {})
    {
        return std::u16string(GameTexts::Instance()->ButtonText(text)) + suffix;
    }
    void ChooseMenuEntry(u8 k)
    {
        const ContextMenu* menu = ContextMenuManager::Instance()->Top();
        ASSERT_NE(menu, nullptr);
        const SpriteGroup* bar = menu->Options().back()->Background();
        ASSERT_NE(bar, nullptr);
        RealClick(bar->X() + bar->Width() / 2.0f, menu->Y() + (static_cast<f32>(k) + 0.5f) * ContextMenuManager::RowHeight());
    }
    // A computer player's nation.
    NationId ComputerNation() const
    {
        for (const Player* player : PlayersManager::Instance()->ComputerPlayers())
            if (player->NationId() != human_ && !CitiesManager::Instance()->CitiesOf(player->NationId()).empty())
                return player->NationId();
        return NoNation;
    }
    // A free neighbour of the hex other than the one given.
    HexCoord FreeNextTo(HexCoord hex, HexCoord besides) const
    {
        std::vector<HexCoord> around;
        Hexes().NeighbourCoords(around, hex);
        for (const HexCoord& next : around)
            if (next != besides && Hexes().IsFreeHex(next))
                return next;
        return hex;
    }
    // The hover panel's slots that show a unit's picture, and those that show a question mark.
    u32 PanelSlots(bool questionMarks) const
    {
        u32 count = 0;
        for (u32 i = 0; i < CampaignNodeInfo::SlotCount; ++i) {
            const NodeInfoUnitSlot& slot = map_->NodeInfo()->Slot(i);
            count += slot.OnLayer() && slot.IsQuestionMark() == questionMarks ? 1 : 0;
        }
        return count;
    }
    void Hover(HexCoord hex) { MovePointer(MiddleOf(Node(hex))); }
    // Closing the spies' success card shows the army as they saw it, on the spy screen; Escape
    // leaves it for the map.
    void CloseArmySpyReport()
    {
        ASSERT_EQ(CardText(), Message(16));
        Enter();
        RealFrame();
        ASSERT_NE(dynamic_cast<ArmiesSpyScreen*>(Stack()->Top()), nullptr) << "what the spies found";
        Escape();
        RealFrame();
        ASSERT_EQ(Stack()->Top(), map_);
    }
    // Seeds the game random generator so that its next draw modulo 100 is (or is not) below the
    // chance.
    static void ForceDraw(u32 chance, bool below)
    {
        for (u32 seed = 1;; ++seed) {
            GameRandom::Seed(seed);
            if ((GameRandom::Next() % 100 < chance) == below) {
                GameRandom::Seed(seed);
                return;
            }
        }
    }
};

} // namespace mapinteractions
