// The campaign map screen's side menu and minimap: made with the campaign, built on every
// Activate, released on every Deactivate, refreshed every frame and offered the pointer first.
#include "screens/CampaignMapScreen.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "screens/ActionPositionInteractionMode.h"
#include "screens/ArmyInteractionMode.h"
#include "screens/AttackPositionInteractionMode.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMenu.h"
#include "screens/CampaignMinimap.h"
#include "screens/DiplomacyScreen.h"
#include "screens/IFrontEnd.h"
#include "shell/GInputManager.h"
#include "ui/ContextMenuManager.h"
#include "ui/GameStateManager.h"
#include "ui/MenuSprites.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"

namespace {
// Button texts of the six commands.
constexpr u32 EndTurnLabel = 4;
constexpr u32 DiplomacyLabel = 26;
constexpr u32 StatusLabel = 97;
constexpr u32 OptionsLabel = 59;
constexpr u32 SaveLabel = 2;
constexpr u32 ExitLabel = 3;
} // namespace

void CampaignMapScreen::CreatePanels()
{
    menu_ = std::make_unique<CampaignMenu>(*this);
    minimap_ = std::make_unique<CampaignMinimap>(hexMap_.get(), background_.get(), scroller_.get(), objectives_.get());
}

void CampaignMapScreen::BuildPanels()
{
    if (minimap_)
        minimap_->Build(CampaignMapLayer::Minimap, CampaignMapLayer::MinimapMarks, false);
    if (!menu_)
        return;
    menu_->AttachToLayer(CampaignMapLayer::SideMenu);
    const GameTexts* texts = GameTexts::Instance();
    menu_->SetEndTurnButton(texts->ButtonText(EndTurnLabel), [this] { AskEndTurn(); });
    if (!GameModeSettings::Instance()->SpecialRules())
        menu_->SetDiplomacyButton(texts->ButtonText(DiplomacyLabel), [this] { OpenDiplomacyScreen(); });
    menu_->SetStatusButton(texts->ButtonText(StatusLabel), [this] { ShowBriefing(); });
    menu_->SetOptionsButton(texts->ButtonText(OptionsLabel), [this] { OpenOptionsScreen(); });
    menu_->SetSaveButton(texts->ButtonText(SaveLabel), [this] { SaveNow(); });
    menu_->SetExitButton(texts->ButtonText(ExitLabel), [this] { AskLeaveCampaign(); });
    RefreshTurnInfo();
    // Menus opened on the map stay clear of the side menu and its buttons.
    if (const Sprite* panel = menu_->Panel()) {
        const MenuSprites::Rect area = MenuSprites::QuadRect(panel);
        ContextMenuManager::Instance()->KeepOut(area.x, area.y, area.w, area.h);
    }
}

void CampaignMapScreen::ReleasePanels()
{
    if (menu_ && menu_->IsAttached())
        menu_->ReleaseGraphics();
    if (minimap_ && minimap_->IsBuilt())
        minimap_->Dismantle();
}

void CampaignMapScreen::UpdatePanels()
{
    if (!active_)
        return;
    RefreshTurnInfo();
    if (minimap_ && minimap_->IsBuilt())
        minimap_->Update();
}

void CampaignMapScreen::RefreshTurnInfo()
{
    // During a computer's turn the texts keep the last human player's values.
    if (!menu_ || !menu_->IsAttached() || !current_ || !objectives_ ||
        !PlayersManager::Instance()->IsHumanNation(current_->NationId()))
        return;
    menu_->SetTurnInfo(objectives_->CurrentYear(), current_->NationId());
}

bool CampaignMapScreen::HandlePanelInput()
{
    const GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    // The minimap follows the left button held or released over it (the press itself belongs to
    // the map), and not while a hex is being chosen for an army or an attack.
    const bool button = input->PrimaryHeld() || input->PrimaryReleased();
    if (minimap_ && button && !ChoosingHex() && minimap_->Contains(at.x, at.y) &&
        minimap_->HandlePointer(input->pressPosition.x, input->pressPosition.y))
        return true;
    return menu_ && menu_->HandleInput(input->pressPosition.x, input->pressPosition.y);
}

std::vector<MenuSprites::Rect> CampaignMapScreen::PanelAreas() const
{
    std::vector<MenuSprites::Rect> areas;
    if (menu_ && menu_->Panel())
        areas.push_back(MenuSprites::QuadRect(menu_->Panel()));
    if (minimap_ && minimap_->Picture()) {
        const Ostrel::Vector2 at = minimap_->Position();
        const auto& picture = minimap_->Picture()->Shape();
        areas.push_back({at.x, at.y, picture->Width() * minimap_->Scale().x, picture->Height() * minimap_->Scale().y});
    }
    return areas;
}

bool CampaignMapScreen::ChoosingHex() const
{
    if (!interactions_)
        return false;
    const CampaignInteractionMode* current = &interactions_->Current();
    return current == &interactions_->ArmyMode() || current == &interactions_->ActionPosition() ||
           current == &interactions_->AttackPosition();
}

bool CampaignMapScreen::PanelsAtRest() const
{
    // The hover panel gives way while the pointer is on the side menu or works the minimap.
    const GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    const bool minimapWorked = minimap_ && (input->PrimaryPressed() || input->PrimaryHeld()) && minimap_->Contains(at.x, at.y);
    return !minimapWorked && !(menu_ && menu_->IsPointerOverPanel());
}

void CampaignMapScreen::OpenOptionsScreen()
{
    if (IGameState* options = IFrontEnd::Get()->MakeCampaignOptionsScreen())
        GameStateManager::Instance()->Push(options);
}

void CampaignMapScreen::OpenDiplomacyScreen()
{
    if (current_)
        GameStateManager::Instance()->Push(new DiplomacyScreen(current_, objectives_.get(), minimap_.get()));
}
