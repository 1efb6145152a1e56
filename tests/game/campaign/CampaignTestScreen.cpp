/*
 * Drives a campaign map screen through the game-state calls: loading builds the model and picks
 * the human's nation, activating adds the layers and graphics, and each frame turns input into
 * scrolling, army selection or a march. The selected army is the shared state: a click sets or
 * clears it, and its reachable hexes are lit on the map, so the next click is read against those
 * lit hexes. Graphics need a loaded campaign, and the layers must exist before they are built.
 */
#include "CampaignTestScreen.h"

#include "screens/ArmyCommandsImpl.h"
#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "core/Engine.h"
#include "render/Renderer.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"

#include <algorithm>

namespace campaigntest {

namespace {
// Behind the world picture, seen only past its edges: a dark land colour.
constexpr u8 LandColour[4] = {46, 64, 40, 255};
} // namespace

CampaignTestScreen::CampaignTestScreen(Ostrel::FilesystemManager& files, u32 campaign, u8 nationChoice)
    : files_(files), campaignId_(campaign), nationChoice_(nationChoice)
{
}

// Defined here because the header only forward-declares CampaignMapScreen, and the unique_ptr
// needs the complete type to delete it.
CampaignTestScreen::~CampaignTestScreen() = default;

void CampaignTestScreen::Load()
{
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetCampaignId(campaignId_);
    campaign_ = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(campaignId_));
    if (!campaign_->LoadCampaign(files_)) {
        error_ = campaign_->Error();
        return;
    }
    // The choice indexes the campaign's nation list unchecked, so it must be in range. A failed
    // load returns above, leaving the error text set and no human player assigned.
    const NationId nation = GameModeSettings::CampaignNations(campaignId_)[nationChoice_];
    campaign_->SetHumanPlayers(PlayersManager::Instance()->PlayerByNation(nation), nullptr, false, true);
    SettleView();
}

u8 CampaignTestScreen::ListLayer() { return CampaignMapLayer::Count; }

void CampaignTestScreen::Activate()
{
    // The extra layer is the one ListLayer() names: its index equals the map layer count, just
    // past the map's own.
    GLayerManager::Instance()->AddLayers(CampaignMapLayer::Count + 1);
    campaign_->BuildGraphics();
}

void CampaignTestScreen::Deactivate()
{
    // Rows and map graphics are released while their layers still exist; the layers go last.
    rows_.Release();
    campaign_->ReleaseGraphics();
    GLayerManager* layers = GLayerManager::Instance();
    layers->ResetLayerAppearances();
    layers->RemoveAllLayers();
}

void CampaignTestScreen::Unload()
{
    // The pointer doesn't own the army, so it is dropped before the campaign goes.
    army_ = nullptr;
    campaign_.reset();
}

void CampaignTestScreen::LookAt(CampaignNode* hex)
{
    campaign_->Scroller()->ScrollTo(hex->position, nullptr, true);
    SettleView();
}

void CampaignTestScreen::SettleView()
{
    // The test screen shows a hex at once: the view's glide is taken to its end here.
    MapScroller* scroller = campaign_->Scroller();
    // The step cap ends the loop even if the scroller never reports that it has stopped.
    for (int step = 0; step < 1000 && scroller->IsMoving(); ++step)
        scroller->Update(false);
}

void CampaignTestScreen::ScrollBy(i32 dx, i32 dy)
{
    HexMap* map = campaign_->GetHexMap();
    const MapBackground* picture = campaign_->Background();
    if (!map || !picture)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    // A picture narrower than the view would give a negative limit; zero pins the camera at the
    // left edge and keeps the clamp's bounds in order.
    const f32 right = std::max(0.0f, layers->PixelsToWorldX(picture->WindowWidth()) - layers->ViewWidth());
    const f32 bottom = std::max(0.0f, layers->PixelsToWorldY(picture->WindowHeight()) - layers->ViewHeight());
    const Ostrel::Vector2 origin = map->CameraOrigin();
    map->SetCameraOrigin({std::clamp(origin.x + layers->PixelsToWorldX(dx), 0.0f, right),
                          std::clamp(origin.y + layers->PixelsToWorldY(dy), 0.0f, bottom)});
}

void CampaignTestScreen::ScrollByInput()
{
    const GInputManager* input = GInputManager::Instance();
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 zoneX = layers->PixelsToWorldX(EdgeZone);
    const f32 zoneY = layers->PixelsToWorldY(EdgeZone);
    const Ostrel::Vector2 p = input->pointerPosition;
    const bool left = input->KeyHeld(InputCode::Left) || input->KeyPressed(InputCode::Left) || p.x < layers->ViewLeft() + zoneX;
    const bool right = input->KeyHeld(InputCode::Right) || input->KeyPressed(InputCode::Right) || p.x > layers->ViewRight() - zoneX;
    const bool up = input->KeyHeld(InputCode::Up) || input->KeyPressed(InputCode::Up) || p.y < layers->ViewTopEdge() + zoneY;
    const bool down = input->KeyHeld(InputCode::Down) || input->KeyPressed(InputCode::Down) || p.y > layers->ViewBottomEdge() - zoneY;
    // Opposite directions cancel: left and right together give 16 - 16 = 0, while right with up
    // gives (16, -16).
    const i32 dx = (right ? ScrollStep : 0) - (left ? ScrollStep : 0);
    const i32 dy = (down ? ScrollStep : 0) - (up ? ScrollStep : 0);
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy);
}

bool CampaignTestScreen::HandleInput()
{
    const GInputManager* input = GInputManager::Instance();
    HexMap* map = campaign_->GetHexMap();
    if (!map)
        return false;
    // Scrolling comes first, so the hex lookup below uses the camera's new origin.
    ScrollByInput();
    CampaignNode* hex = map->HexAtScreenPoint(input->pointerPosition.x, input->pointerPosition.y);
    if (army_ && hex && hex->HasFlag(CampaignNodeFlag::Highlighted)) {
        const HexCoord from = army_->Position();
        map->PreviewPathTo(&from, &hex->coord);
    }
    // Clicks are dropped while actions are still queued, so no new order or selection starts in
    // the middle of them.
    if (input->PrimaryReleased() && !campaign_->HasQueuedActions())
        ClickAt(hex);
    return true;
}

void CampaignTestScreen::ClickAt(CampaignNode* hex)
{
    if (!hex)
        return;
    HexMap* map = campaign_->GetHexMap();
    // A lit hex that holds an army is no destination; it falls through and is treated as a fresh
    // selection. After a move the army stays selected.
    if (army_ && hex->HasFlag(CampaignNodeFlag::Highlighted) && !hex->army) {
        campaign_->Commands()->MoveArmyWithin(map, army_, &hex->coord, map->Highlighted());
        map->ClearPath();
        campaign_->SelectHex(hex);
        return;
    }
    map->ClearHighlights();
    army_ = nullptr;
    rows_.Release();
    const Player* player = campaign_->CurrentPlayer();
    if (hex->army && player && hex->army->Owner() == player->NationId())
        SelectArmy(hex);
    campaign_->SelectHex(hex);
}

void CampaignTestScreen::SelectArmy(CampaignNode* hex)
{
    army_ = hex->army;
    ArmiesManager::Instance()->SetCurrentArmy(army_);
    HexMap* map = campaign_->GetHexMap();
    // Held in a local so the cost rules outlive the search that borrows them.
    const std::unique_ptr<ArmyMovementCostAlg> costs = MakeMovementCostAlg(map, army_);
    ReachSet steps;
    campaign_->Commands()->FindReachable(steps, army_, costs.get());
    map->PathExplorer()->Reset();
    map->HighlightReachable(std::move(steps), hex);
    rows_.Show(army_, CitiesManager::Instance()->FirstCityOf(campaign_->CurrentPlayer()), ListLayer());
}

void CampaignTestScreen::Update()
{
    campaign_->Update();
    campaign_->UpdateView();
}

void CampaignTestScreen::Draw()
{
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        std::copy(std::begin(LandColour), std::end(LandColour), renderer->clearColor);
    DrawLayers();
}

} // namespace campaigntest
