#pragma once
// The army screens as a player meets them: the campaign map of a built campaign on the real screen
// stack, in a real window, the player's nation chosen and its briefing read; the armies
// management, army spy and city screens are opened through the map's controller (the army and
// city orders that open them in play come with the map's interaction modes) and then driven by
// real key and pointer events, right-button drags included. Checked by the screens' state, the
// model and screenshots kept in test-artifacts.
#include "CampaignMapFixture.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "frontend/MainMenuScreen.h"
#include "screens/ArmiesManagementScreen.h"
#include "screens/ArmiesSpyScreen.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapScroller.h"
#include "screens/ScrollMode.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BasicTextCard.h"
#include "ui/BusyStateNotifier.h"
#include "ui/MenuSprites.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"
#include "ui/UnitList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

class ArmyScreensFixture : public CampaignMapFixture {
protected:
    // The smallest built campaign with four or more nations.
    static constexpr u32 Campaign = 11;

    ArmyScreensFixture() : CampaignMapFixture(Campaign) {}
    void SetUp() override
    {
        CampaignMapFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        StartCampaign();
    }

    // The main menu, then the campaign's map; the first nation offered is taken and its briefing
    // closed.
    void StartCampaign()
    {
        GameStateManager::Instance()->Push(new MainMenuScreen());
        GameModeSettings::Instance()->SetAutosave(false);
        map_ = new CampaignMapScreen(GameModeSettings::CampaignDataName(Campaign));
        map_->SetFileSystem(&built_);
        GameStateManager::Instance()->Push(map_);
        RealFrame();
        ASSERT_TRUE(map_->Error().empty()) << map_->Error();
        RealKey(SDL_SCANCODE_RETURN);
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_NE(map_->CurrentPlayer(), nullptr);
        ASSERT_FALSE(Dialog()->IsShown());
        human_ = map_->CurrentPlayer()->NationId();
        Rest();
    }
    static RUSureDialog* Dialog() { return RUSureDialog::Instance(); }
    static GameStateManager* Stack() { return GameStateManager::Instance(); }
    CampaignMapScreenController& Controller() const { return *map_->Controller(); }
    CampaignMapModes& Modes() const { return *map_->Modes(); }
    template <class Screen>
    static Screen* Top()
    {
        return dynamic_cast<Screen*>(Stack()->Top());
    }
    // Frames until the view rests.
    void Rest()
    {
        for (int frame = 0; frame < 200 && map_->Scroller()->IsMoving(); ++frame)
            RealFrame();
    }

    // Units of the types, at full strength and without experience.
    static void SetUnits(Army& army, std::initializer_list<UnitTypeId> types)
    {
        army.DeleteAllUnits(false);
        for (const UnitTypeId type : types)
            army.AddUnit(std::make_unique<UnitLite>(army.Owner(), type, 0, UnitLite::FullStrength), true);
    }
    static std::vector<UnitTypeId> TypesOf(const Army& army)
    {
        std::vector<UnitTypeId> types;
        for (const UnitLite* unit : army.Units())
            types.push_back(unit->type);
        return types;
    }
    City& HumanCity() const { return *CitiesManager::Instance()->CitiesOf(human_).front(); }
    // A free hex with free hexes all around it, the nearest to the human's first city.
    HexCoord OpenHex() const
    {
        HexMap& map = *map_->GetHexMap();
        const HexCoord city = HumanCity().Hex();
        HexCoord best{};
        i32 bestDistance = 1 << 20;
        std::vector<HexCoord> around;
        for (u8 row = 1; row + 1 < map.Height(); ++row) {
            for (u8 column = 1; column + 2 < map.Width(); ++column) {
                const HexCoord hex{column, row};
                map.NeighbourCoords(around, hex);
                bool open = map.IsFreeHex(hex) && around.size() == 6;
                for (const HexCoord& next : around)
                    open = open && map.IsFreeHex(next);
                const i32 distance = std::abs(column - city.column) + std::abs(row - city.row);
                if (open && distance < bestDistance) {
                    best = hex;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
    // The hex's first neighbour on the map.
    HexCoord NextTo(HexCoord hex) const
    {
        std::vector<HexCoord> around;
        map_->GetHexMap()->NeighbourCoords(around, hex);
        return around.front();
    }
    // A field army of the human nation with these units on the hex, at the start of its turn.
    Army& HumanArmyAt(HexCoord hex, std::initializer_list<UnitTypeId> types) { return NationArmyAt(human_, hex, types); }
    // The same for any nation.
    Army& NationArmyAt(NationId nation, HexCoord hex, std::initializer_list<UnitTypeId> types)
    {
        auto made = std::make_unique<Army>(nation, false, 0);
        Army& army = *made;
        SetUnits(army, types);
        ArmiesManager::Instance()->AddArmy(std::move(made), hex, false);
        if (map_->HasGraphics())
            army.RefreshMapIcon();
        army.StartTurn();
        return army;
    }

    // Armies of the human nation on the map's free hexes, up to the nation's cap.
    void FillArmyCap()
    {
        HexMap& map = *map_->GetHexMap();
        ArmiesManager* armies = ArmiesManager::Instance();
        for (u8 row = 0; row < map.Height() && armies->CanCreateArmy(human_); ++row)
            for (u8 column = 0; column < map.Width() && armies->CanCreateArmy(human_); ++column)
                if (map.IsOnMap(column, row) && map.IsFreeHex({column, row}))
                    HumanArmyAt({column, row}, {UnitTypeId{0}});
    }

    u32 EffectsOf(SoundEffectId id) const { return static_cast<u32>(std::count(effects.begin(), effects.end(), id)); }

    // Real input.
    void MovePointer(Ostrel::Vector2 at)
    {
        i32 px = 0, py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
    }
    static Ostrel::Vector2 MiddleOf(const Sprite* sprite)
    {
        const MenuSprites::Rect r = MenuSprites::QuadRect(sprite);
        return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    }
    // Confirms on the armies management screen by the upper button and answers the card.
    void ConfirmWith(u32 message, bool ok = true)
    {
        ClickButton(BottomMenu::Upper);
        ASSERT_TRUE(Dialog()->IsShown());
        EXPECT_EQ(CardText(), Message(message));
        if (ok)
            Enter();
        else
            Escape();
    }
    void ClickAt(Ostrel::Vector2 at) { RealClick(at.x, at.y); }
    static Ostrel::Vector2 MiddleOf(const ListItem& row) { return {row.x + row.width / 2.0f, row.y + row.height / 2.0f}; }
    void ClickLeftRow(u8 index) { ClickAt(MiddleOf(*Management().LeftArmy()->Units().at(index))); }
    void ClickRightRow(u8 index) { ClickAt(MiddleOf(*Management().RightArmy()->Units().at(index))); }
    // A drag with the right button from one world point to another, a frame for each step.
    void RightDrag(Ostrel::Vector2 from, Ostrel::Vector2 to)
    {
        i32 fx = 0, fy = 0, tx = 0, ty = 0;
        screen->WorldToPixel(from.x, from.y, fx, fy);
        screen->WorldToPixel(to.x, to.y, tx, ty);
        Injector().MouseMove(fx, fy);
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_RIGHT, fx, fy);
        RealFrame();
        Injector().MouseMove((fx + tx) / 2, (fy + ty) / 2);
        RealFrame();
        Injector().MouseMove(tx, ty);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_RIGHT, tx, ty);
        RealFrame();
    }
    void ClickButton(BottomMenu::Slot slot)
    {
        const TexButton* button = BottomMenu::Instance()->Button(slot);
        const Ostrel::Vector2 at = button->NormalSprite()->Shape()->GetPosition();
        RealClick(at.x + button->GetWidth() / 2.0f, at.y + button->GetHeight() / 2.0f);
    }
    void Enter() { RealKey(SDL_SCANCODE_RETURN); }
    void Escape() { RealKey(SDL_SCANCODE_ESCAPE); }
    // The open card's text; empty without one.
    static std::u16string CardText()
    {
        const auto* card = dynamic_cast<BasicTextCard*>(Dialog()->OpenCard());
        return card && card->Text() ? std::u16string(card->Text()->GetText()) : std::u16string();
    }
    static std::u16string Message(u32 id) { return GameTexts::Instance()->MessageText(id); }
    ArmiesManagementScreen& Management() const
    {
        auto* screen = Top<ArmiesManagementScreen>();
        EXPECT_NE(screen, nullptr) << "the armies management screen is on top";
        return *screen;
    }
    // The middle of the hex on screen, in world units.
    static Ostrel::Vector2 MiddleOf(const CampaignNode& hex)
    {
        Ostrel::Vector2 at;
        hex.ScreenPosition(at);
        return at + Ostrel::Vector2{MenuSprites::PlainX(38), MenuSprites::PlainY(44)};
    }
    void ClickHex(HexCoord hex) { ClickAt(MiddleOf(*map_->GetHexMap()->HexAtCoord(hex))); }
    void Screenshot(const std::string& name)
    {
        RealFrame();
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }

    CampaignMapScreen* map_ = nullptr;
    NationId human_ = NoNation;
};
