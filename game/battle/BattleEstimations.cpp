/*
 * Fills a sliding panel that sets two battle units side by side, one text column and one icon for
 * each side. Build creates the texts and icons and leaves them parked and hidden; Update then
 * turns a pair of cells into two ShowUnit calls and shows the result. Texts are indexed by 1 -
 * side but icons by side, and Layout places the icons to match, so the three must change together.
 * Layout sets absolute positions while Move shifts whatever is there.
 */
#include "battle/BattleEstimations.h"

#include "battle/BattleCell.h"
#include "battle/BattleCombat.h"
#include "battle/BattleUnit.h"
#include "battle/FactionSpriteCache.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"

#include <algorithm>

namespace {
constexpr u16 EstimationBackgroundFrame = 0;
constexpr u16 TabIconFrame = 49;
constexpr u32 PanelTitle = 48;
constexpr u32 PlaceholderType = 10;
constexpr u32 MeleeHitsRow = 0;
constexpr u32 RangedHitsRow = 1;
constexpr u32 StrengthRow = 2;
constexpr u32 MeleeRow = 3;
constexpr u32 RangedRow = 4;

// Must agree with the class split MeleeDice uses, or the attack value shown would not be the one
// the dice are counted from.
bool IsMounted(u32 unitClass) { return unitClass == 2 || unitClass == 3; }


void SetDashText(Ostrel::Graphics2D::String2D* text) { text->SetText(u"-"); }
} // namespace

BattleEstimations::BattleEstimations() = default;

BattleEstimations::~BattleEstimations()
{
    // The icons are raw pointers owned by the panel, so they are deleted by hand; the texts are
    // held by RefPtr.
    for (Sprite*& icon : icons_)
        MenuSprites::Delete(icon);
}

void BattleEstimations::Build(u8 layer)
{
    BuildBackground(layer, EstimationBackgroundFrame);
    title_ = AddTitle(GameTexts::Instance()->OtherText(PanelTitle));
    // The placeholders are more than decoration: SetUnitIcon takes the position of a new picture
    // from the icon it replaces. SetCache has to come before Build, since without a cache both
    // icons stay null.
    for (Sprite*& icon : icons_)
        icon = cache_ ? cache_->MakeUnitIcon(PlaceholderType, 0) : nullptr;
    for (auto& column : values_)
        for (auto& value : column) {
            value = AddText(1.0f, 0.0f, 0.0f);
            value->SetLayoutFlags(0);
            SetDashText(value.Get());
        }
    for (Sprite* icon : icons_)
        MenuSprites::AddToLayer(layer_, icon);
    // Needs the texts and icons made above, as it skips texts that are still null.
    Layout(ParkedOffset());
    Hide();
}

void BattleEstimations::AttachTab()
{
    AttachTabAt(MenuSprites::MakeInterfaceSprite(TabIconFrame), anchorY_ + 1.875f * GLayerManager::Instance()->PixelsToWorldY(102));
}

void BattleEstimations::Release()
{
    ReleaseBackground();
    // Texts leave the panel before the references to them are dropped below; a null title_
    // afterwards makes Update hide the panel instead of filling it.
    RemoveText(title_);
    for (const auto& column : values_)
        for (const auto& value : column)
            RemoveText(value);
    for (Sprite*& icon : icons_) {
        MenuSprites::RemoveFromLayer(layer_, icon);
        MenuSprites::Delete(icon);
    }
    for (auto& column : values_)
        for (auto& value : column)
            value = nullptr;
    title_ = nullptr;
}

void BattleEstimations::SetContentVisible(bool on)
{
    if (title_)
        title_->SetVisible(on);
    for (const auto& column : values_)
        for (const auto& value : column)
            if (value)
                value->SetVisible(on);
    for (Sprite* icon : icons_)
        MenuSprites::SetVisible(icon, on);
}

void BattleEstimations::Show() { SetContentVisible(true); }

void BattleEstimations::Hide() { SetContentVisible(false); }

void BattleEstimations::Layout(f32 dx)
{
    GLayerManager* layers = GLayerManager::Instance();
    PlaceBackground(dx);
    const f32 x = anchorX_ + dx;
    // Column c starts at 70 + 170 * c design pixels and row k at 135 + 53 * k, so the ranged
    // attack of column 1 stands at 240, 347 before conversion.
    for (u32 c = 0; c < Columns; ++c)
        for (u32 k = 0; k < Rows; ++k)
            if (values_[c][k])
                values_[c][k]->SetPosition(x + layers->PixelsToWorldX(70) + static_cast<f32>(c) * layers->PixelsToWorldX(170),
                                           anchorY_ + layers->PixelsToWorldY(135) + static_cast<f32>(k) * layers->PixelsToWorldY(53));
    if (title_)
        title_->SetPosition(x, anchorY_ + layers->PixelsToWorldY(20));
    // Both icons stand 22 design pixels down, measured with the horizontal conversion.
    const f32 iconY = anchorY_ + 2.1333334f * layers->PixelsToWorldX(22);
    // Icon 1 goes on the left (factor times 20) and icon 0 on the right (factor times 100),
    // because side 1 writes text column 0.
    MenuSprites::Move(icons_[1], x + 2.1333334f * layers->PixelsToWorldX(20), iconY);
    MenuSprites::Move(icons_[0], x + 2.1333334f * layers->PixelsToWorldX(100), iconY);
}

void BattleEstimations::Move(f32 dx)
{
    MoveBackground(dx);
    for (const auto& column : values_)
        for (const auto& value : column)
            MoveText(value.Get(), dx);
    for (Sprite* icon : icons_) {
        // Icons are moved to absolute positions, so the current corner is read back first and dx
        // added to it.
        const MenuSprites::Rect r = MenuSprites::QuadRect(icon);
        MenuSprites::Move(icon, r.x + dx, r.y);
    }
    MoveText(title_.Get(), dx);
}

void BattleEstimations::SetUnitIcon(const BattleUnit& unit, u8 side)
{
    if (!cache_)
        return;
    // A reference to the array slot, so that assigning the new sprite below replaces the stored
    // pointer.
    Sprite*& icon = icons_[side];
    // Has to be read before the old sprite is deleted; it keeps the picture in place even while
    // the panel is part way through a slide.
    const MenuSprites::Rect old = MenuSprites::QuadRect(icon);
    MenuSprites::RemoveFromLayer(layer_, icon);
    MenuSprites::Delete(icon);
    icon = cache_->MakeUnitIcon(unit.UnitType(), side != 0 ? 1 : 0);
    MenuSprites::Move(icon, old.x, old.y);
    MenuSprites::AddToLayer(layer_, icon);
}

void BattleEstimations::Update(const BattleCell* hovered, const BattleCell* selected)
{
    // When Remember answers false the panel keeps its present contents and visibility.
    if (!Remember(hovered, selected))
        return;
    // Both cells need a living unit before the units are dereferenced below.
    if (!hovered || !hovered->LivingUnit() || !selected || !selected->LivingUnit() || !title_) {
        Hide();
        return;
    }
    const BattleUnit& target = *hovered->unit;
    const BattleUnit& attacker = *selected->unit;
    // Both units' modifiers come from the attacker's cell.
    const BattleTerrainCode terrain = selected->EffectiveTerrain();
    // Both calls pass the same target, so the two columns show numbers or dashes for the same
    // kinds of attack.
    ShowUnit(target, attacker, target, terrain);
    ShowUnit(attacker, target, target, terrain);
    Show();
}

void BattleEstimations::ShowUnit(const BattleUnit& unit, const BattleUnit& other, const BattleUnit& target,
                                 BattleTerrainCode terrain)
{
    // Any non-zero side counts as 1, which keeps the column within 0..1: side 1 gives column 0,
    // side 0 gives column 1.
    const u8 side = unit.Side() != 0 ? 1 : 0;
    const u32 column = 1u - side;
    const TerrainEffects mod = GetTerrainEffects(unit.UnitClass(), terrain);
    auto& rows = values_[column];
    SetUnitIcon(unit, side);
    SetNumber(rows[StrengthRow].Get(), unit.Strength());
    if (target.MeleeTarget()) {
        const bool mounted = IsMounted(other.UnitClass());
        // The opponent's class picks the value. The sum is an int and may fall below zero: 2 with
        // a modifier of -3 gives -1, which is shown as 0.
        const int melee = mounted ? unit.MeleeVsMounted() + mod.meleeVsMounted : unit.MeleeVsFoot() + mod.meleeVsFoot;
        SetNumber(rows[MeleeRow].Get(), std::max(melee, 0));
        SetNumber(rows[MeleeHitsRow].Get(), ExpectedMeleeHits(unit, other));
    } else {
        SetDashText(rows[MeleeRow].Get());
        SetDashText(rows[MeleeHitsRow].Get());
    }
    if (target.RangedTarget()) {
        SetNumber(rows[RangedRow].Get(), std::max(unit.RangedAttack() + mod.ranged, 0));
        SetNumber(rows[RangedHitsRow].Get(), ExpectedMeleeHits(unit, other));
    } else {
        SetDashText(rows[RangedRow].Get());
        SetDashText(rows[RangedHitsRow].Get());
    }
}
