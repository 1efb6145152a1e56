/*
 * Shows the values of the unit under the pointer, or of the other cell's unit when the hovered
 * cell has no living one. Build makes the texts, icon and experience markers once; each Update
 * with new cells rewrites the texts, makes a new icon and puts the markers back over it. The
 * sprites are raw pointers owned by the panel, so each must leave its layer before it is deleted.
 * The sprite cache has to be set before Build for the panel to get an icon.
 */
#include "battle/BattleUnitStats.h"

#include "battle/BattleCell.h"
#include "battle/BattleUnit.h"
#include "battle/FactionSpriteCache.h"
#include "campaign/UnitLite.h"
#include "campaign/UnitTypes.h"
#include "scene2d/String2D.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"

namespace {
constexpr u16 UnitBackgroundFrame = 2;
constexpr u16 ExperienceMarkFrame = 46;
constexpr u32 PanelTitle = 47;
constexpr u32 PlaceholderType = 10;

} // namespace

BattleUnitStats::BattleUnitStats() = default;

// Only deletes; taking the sprites off their layer is Release's work, which must come first if the
// panel was built.
BattleUnitStats::~BattleUnitStats()
{
    MenuSprites::Delete(icon_);
    for (Sprite*& marker : markers_)
        MenuSprites::Delete(marker);
}

void BattleUnitStats::Build(u8 layer)
{
    GLayerManager* layers = GLayerManager::Instance();
    BuildBackground(layer, UnitBackgroundFrame);
    texts_.assign(TextCount, nullptr);
    // Counts down from TextCount - 1 to 0; testing before the decrement keeps the unsigned index
    // from wrapping.
    for (u32 i = TextCount; i-- > 0;)
        texts_[i] = AddText(1.0f, layers->PixelsToWorldX(30) / 0.7f, layers->PixelsToWorldY(40) / 0.7f);
    for (Sprite*& marker : markers_) {
        marker = MenuSprites::MakeInterfaceSprite(ExperienceMarkFrame);
        MenuSprites::AddToLayer(layer_, marker);
    }
    icon_ = cache_ ? cache_->MakeUnitIcon(PlaceholderType, 1) : nullptr;
    MenuSprites::AddToLayer(layer_, icon_);
    // The loop made an ordinary text in the title's slot; it is swapped for a real title, so that
    // the array has no gap.
    RemoveText(texts_[TitleText]);
    texts_[TitleText] = AddTitle(GameTexts::Instance()->OtherText(PanelTitle));
    for (u32 i : {NameText, ClassText}) {
        texts_[i]->SetScale(0.7f, 0.7f);
        // Boxes are given unscaled, so dividing by the 0.7 scale leaves 225 by 34 pixels on
        // screen.
        texts_[i]->SetBox(layers->PixelsToWorldX(225) / 0.7f, layers->PixelsToWorldY(34) / 0.7f);
    }
    Layout(ParkedOffset());
    Hide();
}

void BattleUnitStats::AttachTab()
{
    Sprite* icon = cache_ ? cache_->MakeUnitSprite(PlaceholderType, 1) : MenuSprites::MakeInterfaceSprite(49);
    // 1.875 * 51 puts the tab about 96 pixels below the anchor.
    AttachTabAt(icon, anchorY_ + 1.875f * GLayerManager::Instance()->PixelsToWorldY(51));
}

void BattleUnitStats::Release()
{
    shown_ = nullptr;
    ReleaseBackground();
    // Each sprite leaves the layer before it is deleted.
    MenuSprites::RemoveFromLayer(layer_, icon_);
    MenuSprites::Delete(icon_);
    // The cache is forgotten too, so it must be set again before another Build.
    cache_ = nullptr;
    for (const auto& text : texts_)
        RemoveText(text);
    texts_.clear();
    for (Sprite*& marker : markers_) {
        MenuSprites::RemoveFromLayer(layer_, marker);
        MenuSprites::Delete(marker);
    }
}

// The markers are left alone, since how many of them are seen depends on the unit's level, which
// Update applies.
void BattleUnitStats::Show()
{
    for (const auto& text : texts_)
        text->SetVisible(true);
    MenuSprites::SetVisible(icon_, true);
}

void BattleUnitStats::Hide()
{
    for (const auto& text : texts_)
        text->SetVisible(false);
    MenuSprites::SetVisible(icon_, false);
    for (Sprite* marker : markers_)
        MenuSprites::SetVisible(marker, false);
}

void BattleUnitStats::Layout(f32 dx)
{
    GLayerManager* layers = GLayerManager::Instance();
    PlaceBackground(dx);
    const f32 x = anchorX_ + dx;
    const f32 y = anchorY_;
    // False before Build and after Release, when the texts cannot be indexed.
    if (texts_.size() == TextCount) {
        texts_[TitleText]->SetPosition(x, y + layers->PixelsToWorldY(20));
        texts_[NameText]->SetPosition(x + layers->PixelsToWorldX(90), y + layers->PixelsToWorldY(106));
        texts_[ClassText]->SetPosition(x + layers->PixelsToWorldX(90), y + layers->PixelsToWorldY(67));
        // Eight values in two columns, filled row by row. Value 5, the ranged attack, falls in
        // column 1, row 2: 94 + 158 = 252 pixels right of the anchor and 155 + 2 * 55 = 265 below
        // it.
        for (u32 j = 0; j < 8; ++j)
            texts_[FirstValue + j]->SetPosition(x + layers->PixelsToWorldX(94) + static_cast<f32>(j % 2) * layers->PixelsToWorldX(158),
                                                y + layers->PixelsToWorldY(155) + static_cast<f32>(j / 2) * layers->PixelsToWorldY(55));
    }
    const f32 iconX = x + layers->PixelsToWorldX(21);
    const f32 iconY = y + layers->PixelsToWorldY(66);
    MenuSprites::Move(icon_, iconX, iconY);
    for (u32 k = 0; k < markers_.size(); ++k)
        MenuSprites::Move(markers_[k], iconX, iconY + static_cast<f32>(k) * layers->PixelsToWorldY(20));
}

// Sprites have their current place read back and shifted, so a slide goes on from wherever the
// panel is; only x changes.
void BattleUnitStats::Move(f32 dx)
{
    MoveBackground(dx);
    for (Sprite* sprite : {icon_, markers_[0], markers_[1]}) {
        const MenuSprites::Rect r = MenuSprites::QuadRect(sprite);
        MenuSprites::Move(sprite, r.x + dx, r.y);
    }
    for (const auto& text : texts_)
        MoveText(text.Get(), dx);
}

void BattleUnitStats::Update(const BattleCell* hovered, const BattleCell* other)
{
    if (!Remember(hovered, other))
        return;
    // The hovered cell's unit comes first. When it has none, the other cell's unit is shown, and
    // the terrain passed to ShowValues is still the hovered cell's: its melee and ranged values
    // then read as if it stood there.
    const BattleUnit* unit = hovered->LivingUnit() ? hovered->LivingUnit() : (other ? other->LivingUnit() : nullptr);
    // Stays null when the texts are not built, so the code below may index them freely.
    shown_ = texts_.size() == TextCount ? unit : nullptr;
    if (!shown_) {
        Hide();
        return;
    }
    const GameTexts* names = GameTexts::Instance();
    const char16_t* name = names->UnitName(static_cast<u8>(unit->UnitType()));
    const char16_t* className = names->UnitClassName(static_cast<u8>(UnitTypeClass(static_cast<i32>(unit->UnitType()))));
    texts_[TitleText]->SetText(names->OtherText(PanelTitle));
    texts_[NameText]->SetText(name ? name : u"");
    texts_[ClassText]->SetText(className ? className : u"");
    ShowValues(*unit, hovered->EffectiveTerrain());
    // Must precede the marker loop: the new icon is added on top of the layer, and the markers are
    // taken out and added again to lie over it.
    ReplaceIcon(*unit);
    // A unit without a campaign source counts as level 0 and shows no marker. Level 1 shows the
    // first marker, level 2 the second as well.
    const u8 level = unit->Source() ? unit->Source()->Level() : 0;
    for (u32 k = 0; k < markers_.size(); ++k) {
        MenuSprites::RemoveFromLayer(layer_, markers_[k]);
        MenuSprites::SetVisible(markers_[k], level >= k + 1);
        MenuSprites::AddToLayer(layer_, markers_[k]);
    }
    if (cache_ && tab_->Background())
        tab_->ReplaceIcon(cache_->MakeUnitSprite(unit->UnitType(), 1));
    Show();
}

// Each row pairs a number with the modifier that colours it. Melee 4 on terrain with -1 is written
// as 3 in the colour for -1. The moves row is coloured by the terrain's move cost, which is not
// added to the number.
void BattleUnitStats::ShowValues(const BattleUnit& unit, BattleTerrainCode terrain)
{
    const TerrainEffects record = GetTerrainEffects(unit.UnitClass(), terrain);
    struct Row {
        int value;
        // Points into the local record, so the rows must not outlive it; null leaves the text's
        // colour as it was.
        const i8* modifier;
    };
    const Row rows[8] = {
        {unit.MeleeVsFoot() + record.meleeVsFoot, &record.meleeVsFoot},
        {unit.MeleeVsMounted() + record.meleeVsMounted, &record.meleeVsMounted},
        {static_cast<u8>(unit.Strength()), nullptr},
        {unit.Defence(), nullptr},
        {unit.RemainingMoves(), &record.moveCost},
        {unit.RangedAttack() + record.ranged, &record.ranged},
        {unit.EffectiveRange(BattleTerrain::Unassigned) + record.range, &record.range},
        {unit.Ammunition(), nullptr},
    };
    for (u32 j = 0; j < 8; ++j) {
        Ostrel::Graphics2D::String2D* text = texts_[FirstValue + j].Get();
        SetNumber(text, rows[j].value);
        if (rows[j].modifier)
            text->SetColour(ModifierColour(*rows[j].modifier));
    }
}

void BattleUnitStats::ReplaceIcon(const BattleUnit& unit)
{
    if (!cache_)
        return;
    // The place is read before the old icon is deleted, because the panel may be parked or sliding
    // and the new sprite has to appear exactly there.
    const MenuSprites::Rect old = MenuSprites::QuadRect(icon_);
    MenuSprites::RemoveFromLayer(layer_, icon_);
    MenuSprites::Delete(icon_);
    // Any side other than 0 uses picture set 1.
    icon_ = cache_->MakeUnitIcon(unit.UnitType(), unit.Side() != 0 ? 1 : 0);
    MenuSprites::AddToLayer(layer_, icon_);
    MenuSprites::Move(icon_, old.x, old.y);
}
