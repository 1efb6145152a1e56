/*
 * Runs the two info panels and an optional choice list through the life of a game state. Load
 * brings in the atlases and makes the panels, Activate builds them on the layers, and Deactivate
 * and Unload undo this in reverse. On each input the pointer's cell goes through Describe to the
 * panel that fits the list, and Update moves both panels along.
 */
#include "CityPanelsTestScreen.h"

#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"

namespace citypanels {

namespace {
constexpr AtlasId BuildingAtlas = 0;
constexpr AtlasId IconAtlas = 1;
} // namespace

CityPanelsTestScreen::~CityPanelsTestScreen() = default;

void CityPanelsTestScreen::Load()
{
    GAtlasManager::Instance()->LoadAtlas(IconAtlas);
    GAtlasManager::Instance()->LoadAtlas(BuildingAtlas);
    building_ = std::make_unique<BuildingStats>(city_);
    unit_ = std::make_unique<CityUnitStats>(city_);
}

void CityPanelsTestScreen::Unload()
{
    building_.reset();
    unit_.reset();
    GAtlasManager::Instance()->UnloadAtlas(BuildingAtlas);
    GAtlasManager::Instance()->UnloadAtlas(IconAtlas);
}

void CityPanelsTestScreen::Activate()
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(LayerCount);
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::City, 255));
    layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    // The unit panel loads the army atlas that the list's pictures come from.
    building_->Build(PanelLayer);
    unit_->Build(PanelLayer);
    // Without a mode there is no list, and HandleInput then ignores the pointer.
    if (!mode_)
        return;
    list_ = std::make_unique<UnitListPanel>(city_, *mode_);
    list_->Build(PanelLayer);
    // The list starts with a selected cell, so its panel slides in before the pointer moves.
    Describe(list_->SelectedId());
}

void CityPanelsTestScreen::Deactivate()
{
    if (list_)
        list_->Close();
    list_.reset();
    building_->Release();
    unit_->Release();
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveAllLayers();
    layers->ClearBackground();
    background_.reset();
}

void CityPanelsTestScreen::Describe(u8 id)
{
    // Hovering reports the same cell on each frame; without this check the slide would be started
    // again each time.
    if (described_ == id)
        return;
    described_ = id;
    if (list_->IsBuildingList()) {
        building_->ShowBuildingType(id);
        building_->StartShowing();
    } else {
        unit_->ShowUnitType(id);
        unit_->StartShowing();
    }
}

bool CityPanelsTestScreen::HandleInput()
{
    if (!list_)
        return true;
    GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    // A release counts as a click and skips the hover, so it never changes the described cell.
    if (input->PrimaryReleased()) {
        lastClick_ = list_->ClickAt(at.x, at.y);
        return true;
    }
    const u8 hovered = list_->HoverAt(at.x, at.y);
    if (hovered != UnitListPanel::NoCell)
        Describe(hovered);
    return true;
}

void CityPanelsTestScreen::Update()
{
    building_->UpdateSlide();
    unit_->UpdateSlide();
}

} // namespace citypanels
