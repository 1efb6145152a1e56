/*
 * Shows what one terrain does to the unit classes as a grid of numbers indexed [class][row]. Build
 * creates the texts and leaves them parked. Update reads one effects record per class for the
 * hovered cell, then writes and colours that column. Layout places everything from the anchor,
 * while Move only shifts it from where it stands.
 */
#include "battle/BattleTerrainInfo.h"

#include "battle/BattleCell.h"
#include "battle/BattleTerrain.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"

namespace {
constexpr u16 TerrainBackgroundFrame = 1;
constexpr u32 TitleText = 49;
// The same number as TitleText by coincidence: this one picks a sprite frame, the other a text.
constexpr u16 TabIconFrame = 49;

// Maps a grid row to its field, so the order of the initialiser is the order of the rows on
// screen. The row must be below Rows; it is not checked.
i8 Field(const TerrainEffects& e, u32 row)
{
    const i8 fields[BattleTerrainInfo::Rows] = {e.moveCost, e.meleeVsFoot, e.meleeVsMounted, e.defence, e.ranged, e.range};
    return fields[row];
}
} // namespace

BattleTerrainInfo::BattleTerrainInfo() = default;

BattleTerrainInfo::~BattleTerrainInfo() = default;

void BattleTerrainInfo::Build(u8 layer)
{
    GLayerManager* layers = GLayerManager::Instance();
    BuildBackground(layer, TerrainBackgroundFrame);
    title_ = AddTitle(GameTexts::Instance()->OtherText(TitleText));
    // Until a cell is pointed at the table has no terrain to tell of: a dash marks each value.
    for (auto& column : grid_)
        for (auto& value : column) {
            value = AddText(0.9f, layers->PixelsToWorldX(48), layers->PixelsToWorldY(46));
            value->SetText(u"-");
        }
    // Last, because Layout skips texts that do not exist yet.
    Layout(ParkedOffset());
}

void BattleTerrainInfo::AttachTab() { AttachTabAt(MenuSprites::MakeInterfaceSprite(TabIconFrame), anchorY_); }

void BattleTerrainInfo::Release()
{
    ReleaseBackground();
    for (const auto& column : grid_)
        for (const auto& value : column)
            RemoveText(value);
    RemoveText(title_);
    title_ = nullptr;
}

void BattleTerrainInfo::SetVisible(bool on)
{
    MenuSprites::SetVisible(background_, on);
    if (title_)
        title_->SetVisible(on);
    for (const auto& column : grid_)
        for (const auto& value : column)
            if (value)
                value->SetVisible(on);
}

void BattleTerrainInfo::Show() { SetVisible(true); }

void BattleTerrainInfo::Hide() { SetVisible(false); }

// Positions are worked out afresh from the anchor, so repeated calls do not add up. Column 2, row
// 3 lies 76 + 2 * 48 = 172 pixels right of the anchor and 108 + 3 * 46 = 246 below it.
void BattleTerrainInfo::Layout(f32 dx)
{
    GLayerManager* layers = GLayerManager::Instance();
    PlaceBackground(dx);
    const f32 x = anchorX_ + dx;
    if (title_)
        title_->SetPosition(x, anchorY_ + layers->PixelsToWorldY(20));
    for (u32 c = 0; c < Columns; ++c)
        for (u32 f = 0; f < Rows; ++f)
            if (grid_[c][f])
                grid_[c][f]->SetPosition(x + layers->PixelsToWorldX(76) + static_cast<f32>(c) * layers->PixelsToWorldX(48),
                                         anchorY_ + layers->PixelsToWorldY(108) + static_cast<f32>(f) * layers->PixelsToWorldY(46));
}

void BattleTerrainInfo::Move(f32 dx)
{
    MoveBackground(dx);
    MoveText(title_.Get(), dx);
    for (const auto& column : grid_)
        for (const auto& value : column)
            MoveText(value.Get(), dx);
}

void BattleTerrainInfo::Update(const BattleCell* hovered, const BattleCell* other)
{
    if (!Remember(hovered, other))
        return;
    // From here on hovered must not be null.
    const BattleTerrainCode terrain = hovered->EffectiveTerrain();
    for (u32 c = 0; c < Columns; ++c) {
        const TerrainEffects record = GetTerrainEffects(c, terrain);
        for (u32 f = 0; f < Rows; ++f) {
            const i8 value = Field(record, f);
            // The move cost is an unsigned byte kept in an i8: a stored -1 reads 255 here, while a
            // defence of -1 stays -1. The colour below still goes by the signed value.
            const int shown = f == 0 ? static_cast<int>(static_cast<u8>(value)) : static_cast<int>(value);
            if (!grid_[c][f])
                continue;
            SetNumber(grid_[c][f].Get(), shown);
            grid_[c][f]->SetColour(ModifierColour(value));
        }
    }
    Show();
}
