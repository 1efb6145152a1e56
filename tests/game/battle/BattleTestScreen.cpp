/*
 * Runs a battle as a game state: Load builds the ground, graphics and panels, Activate puts them
 * on screen and fills the field from the setup, and Deactivate and Unload undo those two steps.
 * Load must come before Activate, which uses the objects it makes. Each frame HandleInput passes
 * keys and pointer to the ground and panels, and Update then acts on a turn switch the ground
 * reports. The ground does not hold the screen's phase and side to move: both live here and go
 * along with the calls that need them.
 */
#include "game/battle/BattleTestScreen.h"

#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/ContextMenuManager.h"
#include "ui/UiFeedback.h"

namespace battletest {

namespace {
constexpr AtlasId TileAtlas = 28;
constexpr u8 LayerCount = 10;
constexpr u8 PanelLayer = 8;
constexpr u16 PlainFrame = 0;
} // namespace

// Defined here because the header only declares SpriteGroup, and destroying background_ needs the
// complete type.
BattleTestScreen::~BattleTestScreen() = default;

void BattleTestScreen::Load()
{
    graphics_ = std::make_unique<FactionSpriteCache>();
    FactionSpriteCache::LoadBattleAtlases();
    ground_ = std::make_unique<BattleGround>(setup_.computerSide, setup_.hotSeat);
    panels_ = std::make_unique<BattleInfoPanels>();
}

void BattleTestScreen::Activate()
{
    GLayerManager* layers = GLayerManager::Instance();
    // The layers come first: the menus take their font from the layer manager, and the panels are
    // built on layer 8 of these ten.
    layers->AddLayers(LayerCount);
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::Battle, 255));
    layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
    // Both nations are set before the panels are built from these graphics and before PlaceUnits
    // asks for unit pictures.
    graphics_->SetFirstFaction(setup_.firstNation);
    graphics_->SetSecondFaction(setup_.secondNation);
    graphics_->CreateHitMarks();
    graphics_->CreateCellMarkers();
    panels_->Build(PanelLayer, setup_.firstNation, setup_.secondNation, graphics_.get());
    PaintField();
    ground_->AttachPanels(panels_.get());
    ground_->AttachGraphics(graphics_.get());
    PlaceUnits();
    // The human side (in hot seat side 1) opens the battle.
    sideToMove_ = setup_.hotSeat ? 1 : static_cast<u8>(1 - setup_.computerSide);
    // In hot seat the computer side is kept at the side not moving, so the checks against
    // ComputerSide() let either player act. With side 1 opening, it becomes 0.
    if (setup_.hotSeat)
        ground_->SetComputerSide(static_cast<u8>(1 - sideToMove_));
    ground_->SetSideToMove(sideToMove_);
}

void BattleTestScreen::PaintField()
{
    // Every cell gets plain terrain and a tile first, and the listed cells are painted over it. If
    // a cell is listed twice, the later entry decides its terrain and tile.
    ground_->ForEachCell([](BattleCell& cell) {
        cell.SetTerrain(0);
        cell.SetTileSprite(GAtlasManager::Instance()->MakeSprite(TileAtlas, PlainFrame, 0));
    });
    for (const CellPaint& paint : setup_.terrain) {
        // The result is used without a null check, so the setup may name only cells that exist on
        // the field.
        BattleCell* cell = ground_->CellAt(paint.column, paint.row);
        cell->SetTerrain(paint.terrain);
        cell->SetCourse(paint.river);
        if (paint.river)
            cell->SetCoursePiece(paint.piece);
        cell->SetTileSprite(GAtlasManager::Instance()->MakeSprite(TileAtlas, paint.frame, 0));
    }
}

void BattleTestScreen::PlaceUnits()
{
    for (const UnitPlacement& placement : setup_.units) {
        const UnitValues& v = placement.values;
        auto unit = std::make_unique<BattleUnit>(v.side, placement.unitType, v.unitClass, v.move, v.meleeVsFoot,
                                                 v.meleeVsMounted, v.defence, v.ranged, v.range, v.ammunition,
                                                 v.ignoresTerrain, v.strength, nullptr);
        // The flag 1 picks the first nation's pictures, for side 1; side 0 gets the second
        // nation's.
        unit->SetSprite(graphics_->MakeUnitSprite(placement.unitType, v.side == 1 ? 1 : 0));
        // Ownership passes to the ground here, so the sprite has to be set before the move.
        ground_->PlaceUnit(std::move(unit), *ground_->CellAt(placement.column, placement.row));
    }
}

void BattleTestScreen::Deactivate()
{
    // What stands on the layers is released while the layers still exist. The background sprites
    // are only detached here; background_ keeps them until Unload.
    ContextMenuManager::Instance()->Reset();
    graphics_->ReleaseFirstFaction();
    graphics_->ReleaseSecondFaction();
    graphics_->ReleaseHitMarks();
    graphics_->ReleaseCellMarkers();
    panels_->Release();
    GLayerManager* layers = GLayerManager::Instance();
    layers->ResetLayerAppearances();
    layers->RemoveAllLayers();
    layers->ClearBackground();
}

void BattleTestScreen::Unload()
{
    // The ground goes first because it was given plain pointers to the panels and graphics. The
    // atlases go last, after the objects that draw from them.
    ground_.reset();
    panels_.reset();
    background_.reset();
    graphics_.reset();
    FactionSpriteCache::UnloadBattleAtlases();
}

bool BattleTestScreen::HandleInput()
{
    GInputManager* input = GInputManager::Instance();
    const f32 x = input->pointerPosition.x;
    const f32 y = input->pointerPosition.y;
    if (ground_->BattleOver()) {
        // Once the battle is over, a key or a primary press only leaves the screen; nothing
        // reaches the ground or panels any more.
        if (input->AnyKeyPressed() || input->PrimaryPressed()) {
            phase_ = Leaving;
            GameStateManager::Instance()->Pop(1);
        }
        return true;
    }
    if (ground_->HandleKeys(phase_, sideToMove_))
        return true;
    if (input->KeyPressed(InputCode::Enter)) {
        // The battle screen asks first; here Enter ends the turn at once.
        UiFeedback::PlayEffect(SoundButton2);
        ground_->EndTurn(0);
        return true;
    }
    ground_->HoverAt(x, y, phase_);
    panels_->UpdateTooltip(x, y);
    if (input->PrimaryPressed()) {
        // Press and drag matter only while deploying; in other phases a click counts on release.
        if (phase_ == BattleGround::DeploymentPhase && sideToMove_ != ground_->ComputerSide())
            ground_->ClickAt(phase_, sideToMove_, x, y, 1);
    } else if (input->PrimaryHeld()) {
        if (phase_ == BattleGround::DeploymentPhase && sideToMove_ != ground_->ComputerSide())
            ground_->DragHeldUnit(x, y);
    } else if (input->PrimaryReleased() && !panels_->ReleaseAt(x, y)) {
        // ReleaseAt is asked first, so a release taken by a panel does not also click the cell
        // beneath it.
        ground_->ClickAt(phase_, sideToMove_, x, y, 1);
    }
    if (input->SecondaryReleased() && !input->SecondaryPressed() && !input->SecondaryHeld())
        ground_->ClickAt(phase_, sideToMove_, x, y, 0);
    return true;
}

void BattleTestScreen::Update()
{
    ground_->Update(sideToMove_);
    panels_->UpdateSlides();
    if (ground_->BattleOver())
        return;
    // Phase 2 marks a computer turn waiting to be passed. With computer side 0, a switch from side
    // 1 sets it, and the next Update ends that turn before looking for another switch.
    if (phase_ == 2)
        EndComputerTurn();
    if (ground_->TakeTurnSwitchPending())
        SwitchSide();
}

void BattleTestScreen::SwitchSide()
{
    sideToMove_ = static_cast<u8>(1 - sideToMove_);
    // The computer side moves along before the comparison below, so in hot seat the new side to
    // move never equals it.
    if (setup_.hotSeat)
        ground_->SetComputerSide(static_cast<u8>(1 - sideToMove_));
    ground_->SetSideToMove(sideToMove_);
    phase_ = BattleGround::BattlePhase;
    if (sideToMove_ == ground_->ComputerSide() && !setup_.hotSeat)
        phase_ = 2;
}

void BattleTestScreen::EndComputerTurn()
{
    // Leaving phase 2 first makes each computer turn end just once.
    phase_ = BattleGround::BattlePhase;
    ground_->EndTurn(0);
}

} // namespace battletest
