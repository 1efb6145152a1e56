// The battlefield's frame: the selection marker and overlays, the units' red pulse, the victory
// check after a death, the turn switch request and the two animation players; the end of the
// battle with its result picture; the path markers and the attached graphics and panels.
#include "battle/BattleGround.h"

#include "battle/BattleCombat.h"
#include "battle/BattleSprites.h"
#include "battle/ComputerTurnFlag.h"
#include "battle/FactionSpriteCache.h"
#include "campaign/Army.h"
#include "campaign/IRankingCounters.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/Sprite.h"
#include "ui/HotAreaRegistry.h"
#include "ui/UiFeedback.h"

#include <cmath>

namespace {
constexpr AtlasId PathAtlas = 30;
constexpr u16 PathArrowFrame = 3;
constexpr u16 PlainMarkerFrame = 7;
constexpr f32 TileDesignWidth = 47.0f;
constexpr f32 TileDesignHeight = 60.0f;
constexpr f32 Degrees = 57.29578f;
constexpr u8 TileLayer = 0;
constexpr u8 CourseLayer = 1;
constexpr u8 MarkLayer = 2;
constexpr u8 FirstSideLayer = 4;
constexpr u8 SecondSideLayer = 5;
constexpr u8 PathLayer = 7;
} // namespace

// The corner at minus half the sprite's size puts the marker's middle on its position, and that
// position is the cell's own plus half a tile, scaled by the cell. Markers of any size thus sit
// centred on the tile.
void BattleGround::PlacePathMarker(BattleCell& cell, u8 arrow, const BattleCell* previous)
{
    Sprite* marker = MakeBattleSprite(PathAtlas, arrow ? PathArrowFrame : PlainMarkerFrame);
    const auto& shape = marker->Shape();
    const f32 scale = cell.Scale();
    const f32 cx = cell.X() + DesignX(TileDesignWidth) / 2.0f * scale;
    const f32 cy = cell.Y() + DesignY(TileDesignHeight) / 2.0f * scale;
    shape->SetCorner(-shape->Width() / 2.0f, -shape->Height() / 2.0f);
    shape->SetPosition(cx, cy);
    // The angle runs from the previous cell to this one, turned to degrees and shifted by half a
    // turn. A step straight right gives atan2(0, positive) = 0, so -180; a step towards larger y
    // gives 90 - 180 = -90. An arrow without a previous cell keeps its unturned picture.
    if (arrow && previous)
        shape->SetRotation(std::atan2(cell.Y() - previous->Y(), cell.X() - previous->X()) * Degrees - 180.0f);
    cell.AddDecoration(marker);
}

void BattleGround::ClearPathMarkers()
{
    ForEachCell([](BattleCell& cell) { cell.ClearDecorations(); });
}

void BattleGround::AttachPanels(BattleInfoPanels* panels)
{
    ForEachCell([](BattleCell& cell) { cell.AttachToLayers(); });
    // Unhighlight needs the cell still held in hovered_, so it runs before the hover moves to cell
    // (0, 0).
    Unhighlight(hovered_);
    hovered_ = CellAt(0, 0);
    Highlight(hovered_);
    panels_ = panels;
}

void BattleGround::AttachGraphics(FactionSpriteCache* hud)
{
    hud_ = hud;
    // A null hud only detaches: the pointer is cleared first, which turns the Hud calls below into
    // no-ops, and the layers keep the appearances they had.
    if (!hud)
        return;
    GLayerManager* layers = GLayerManager::Instance();
    layers->SetLayerAppearance(TileLayer, FactionSpriteCache::TileAppearance(), 1);
    layers->SetLayerAppearance(CourseLayer, FactionSpriteCache::BridgeAppearance(), 1);
    layers->SetLayerAppearance(MarkLayer, FactionSpriteCache::MakeMarkAppearance(), 0);
    layers->SetLayerAppearance(FirstSideLayer, hud->MakeFirstFactionAppearance(), 0);
    layers->SetLayerAppearance(SecondSideLayer, hud->MakeSecondFactionAppearance(), 0);
    layers->SetLayerAppearance(PathLayer, FactionSpriteCache::MakePathAppearance(), 1);
}

void BattleGround::HudShowDamage(const BattleUnit& unit, u8 hits)
{
    if (hud_ && unit.Cell())
        hud_->ShowHit(*unit.Cell(), hits);
}

void BattleGround::HudShowRangedMark(const BattleUnit& unit)
{
    if (hud_)
        hud_->AddRangedTargetMark(unit);
}

void BattleGround::HudShowMeleeMark(const BattleUnit& unit)
{
    if (hud_)
        hud_->AddMeleeTargetMark(unit);
}

void BattleGround::HudDropMarks(const BattleUnit& unit)
{
    if (hud_)
        hud_->RemoveTargetMarks(unit);
}

void BattleGround::Update(u8 sideToMove)
{
    Update(sideToMove, UiFeedback::FrameDelta());
}

// The order within a frame matters: survivors are counted first, then a reported death is judged,
// then the turn request is passed on, and the animations advance last. A death reported during
// those last two calls is therefore judged on the next frame.
void BattleGround::Update(u8 sideToMove, f32 frameMs)
{
    if (hud_) {
        hud_->UpdateSelectionMarker(hovered_, selected_, 0);
        hud_->Update();
    }
    // Any unit whose side is not secondArmySide_ counts for otherAlive, so one pass over the units
    // answers for both armies.
    bool secondAlive = false;
    bool otherAlive = false;
    for (const std::unique_ptr<BattleUnit>& unit : units_) {
        unit->UpdateFlash();
        if (unit->IsAlive())
            (unit->Side() == secondArmySide_ ? secondAlive : otherAlive) = true;
    }
    // Survivors matter only after a death, so an army that starts empty does not end the battle by
    // itself. If both armies are empty, the first branch wins and the second army is the victor.
    if (unitDied_) {
        // The result is told from the viewpoint of the player at the screen, which is the second
        // army only in a hot seat game on its turn. If the first army falls then, EndBattle gets
        // 1; if it falls on the first army's turn, or outside hot seat, it gets 0.
        const bool secondMoves = sideToMove == secondArmySide_ && hotSeat_;
        if (!otherAlive) {
            ResetUnitMarks();
            winningSide_ = secondArmySide_;
            EndBattle(secondMoves ? 1 : 0);
            battleOver_ = 1;
            ComputerTurnFlag = 0;
        } else if (!secondAlive) {
            ResetUnitMarks();
            // Sides are numbered 0 and 1, so 1 minus the second army's side is the first army's.
            winningSide_ = static_cast<u8>(1 - secondArmySide_);
            EndBattle(secondMoves ? 0 : 1);
            battleOver_ = 1;
            ComputerTurnFlag = 0;
        }
        unitDied_ = 0;
    }
    // The request is handed over once: clearing turnEnding_ keeps the next frame from raising
    // turnSwitchPending_ again.
    if (turnEnding_) {
        turnSwitchPending_ = 1;
        turnEnding_ = 0;
    }
    movement_.Update(frameMs);
    projectile_.Update(frameMs);
}

// Here won means that the viewing player won, not a particular side; the winning side itself is
// kept by Update in winningSide_. Each call adds one to a ranking counter, so it must run once per
// battle.
void BattleGround::EndBattle(u8 won)
{
    IRankingCounters::Get()->AddToCounter(won ? RankingCounters::BattlesWon : RankingCounters::BattlesLost, 1);
    GSoundManager* sound = GSoundManager::Instance();
    sound->StopMusic();
    UiFeedback::PlayEffect(won ? SoundVictory : SoundDefeat);
    sound->StopWalkLoop();
    if (hud_)
        hud_->ShowResult(won);
    ComputerTurnFlag = 0;
    HotAreaRegistry* hotAreas = HotAreaRegistry::Instance();
    hotAreas->switching = 0;
    hotAreas->hoverTime = 0.0f;
}

void BattleGround::WriteBackResults(Army* firstArmy, Army* secondArmy)
{
    for (const std::unique_ptr<BattleUnit>& unit : units_) {
        if (unit->IsAlive()) {
            unit->WriteBack();
            continue;
        }
        // A dead unit leaves the army it came from. Without that army or a source unit there is
        // nothing to remove, and the unit is skipped.
        Army* army = unit->Side() == secondArmySide_ ? secondArmy : firstArmy;
        if (army && unit->Source())
            army->RemoveUnit(unit->Source(), true, true);
    }
    // Units that found no place on the field return as they came.
    for (const std::unique_ptr<BattleUnit>& unit : offField_)
        unit->WriteBack();
}
