/*
 * Takes a city through the life of a screen. Load and Unload handle the atlases; Activate prepares
 * layers, menus and background, then attaches the panels and has the city create its sprites and
 * texts. Deactivate releases the city's share before the layers go. HandleInput passes a primary
 * release on as a click and everything else as a hover, and keeps the answer for OverBuilding.
 */
#include "CityTestScreen.h"

#include "campaign/City.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/SpriteGroup.h"
#include "ui/ContextMenuManager.h"

namespace citytest {

namespace {
constexpr AtlasId BuildingAtlas = 0;
constexpr AtlasId WallAtlas = 2;
constexpr u8 DefaultCursor = 10;
} // namespace

CityTestScreen::~CityTestScreen() = default;

void CityTestScreen::Load() { GAtlasManager::Instance()->LoadAtlas(BuildingAtlas); }

// The city loads the wall atlas itself when it has walls.
void CityTestScreen::Unload()
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    atlases->UnloadAtlas(BuildingAtlas);
    if (atlases->IsLoaded(WallAtlas))
        atlases->UnloadAtlas(WallAtlas);
}

void CityTestScreen::Activate()
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(LayerCount);
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::City, 255));
    layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    city_->AttachPanels(&panels_);
    city_->CreateScreenSprites();
    city_->BuildScreenTexts();
    city_->UpdateInfoTexts();
    city_->ShowSelectedBuildingLabel();
}

void CityTestScreen::Deactivate()
{
    ContextMenuManager::Instance()->Reset();
    city_->ClearScreenTexts();
    city_->ReleaseScreenSprites();
    city_->AttachPanels(nullptr);
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveAllLayers();
    // The background sprites belong to background_, so the layer manager drops them before the
    // reset destroys the group.
    layers->ClearBackground();
    background_.reset();
}

bool CityTestScreen::HandleInput()
{
    GInputManager* input = GInputManager::Instance();
    const Ostrel::Vector2 at = input->pointerPosition;
    if (input->PrimaryReleased())
        overBuilding_ = city_->ClickBuildings(at.x, at.y, restricted_, true);
    else
        overBuilding_ = city_->HoverBuildings(at.x, at.y);
    // Over a building the cursor is left as the city's handling set it.
    if (!overBuilding_)
        input->SetCursor(DefaultCursor);
    return true;
}

} // namespace citytest
