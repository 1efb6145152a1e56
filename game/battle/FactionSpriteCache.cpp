/*
 * Turns the nations of a battle into army atlases and builds the pictures drawn from them and from
 * the fixed battle atlases. Choosing a faction stores its index and loads its atlas; unit
 * pictures, icons and faction appearances then read that index. Overlays are created or added
 * first, after which the per-frame Update fades hit marks, carries their labels along and places
 * target marks over their units. Overlay sprites belong to this object and leave their layer
 * before they are deleted, while unit pictures and icons go to the caller and no pointer to them
 * is kept.
 */
#include "battle/FactionSpriteCache.h"

#include "battle/BattleCell.h"
#include "battle/BattleSprites.h"
#include "battle/BattleUnit.h"
#include "campaign/Player.h"
#include "campaign/PlayersManager.h"
#include "campaign/UnitTypes.h"
#include "core/WideFormat.h"
#include "render/Material.h"
#include "render/TextureMaterial.h"
#include "shell/FadingImage.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/UiFeedback.h"

#include <algorithm>

namespace {
// A faction's army atlas is this number plus the faction index, so the neutral index 16 gives
// atlas 24.
constexpr AtlasId FirstArmyAtlas = AtlasIds::FirstArmy;
constexpr AtlasId AttackAtlas = 25;
constexpr AtlasId BridgeAtlas = 27;
constexpr AtlasId TileAtlas = 28;
constexpr AtlasId MarkAtlas = 29;
constexpr AtlasId PathAtlas = 30;
constexpr AtlasId PanelAtlas = 26;
// Loading and unloading both walk this one list, so an atlas added here is covered by both.
constexpr AtlasId BattleAtlasIds[] = {BridgeAtlas, TileAtlas, MarkAtlas, AttackAtlas, PathAtlas, PanelAtlas};
constexpr u16 HitFrame = 0;
constexpr u16 MeleeMarkFrame = 1;
constexpr u16 RangedMarkFrame = 2;
constexpr u16 SelectionFrame = 1;
constexpr u16 VictoryFrame = 58;
constexpr u16 DefeatFrame = 11;
constexpr i32 ModulateMode = 1;
// 153 of 255 lets the marks cover the ground at 60 percent.
constexpr u8 MarkAlpha = 153;
constexpr f32 TileDesignWidth = 47.0f;
constexpr f32 TileDesignHeight = 60.0f;
constexpr f32 PanelColumnDesign = 200.0f;
constexpr f32 LabelRisePerMs = 0.00007f;
constexpr f32 BobPerMs = 0.00007f;
constexpr f32 BobDesignHeight = 25.0f;
// Half of what 45 leaves around 20: the mark starts 12.5 design units right of the unit's
// position.
constexpr f32 MarkOffsetDesignX = (45.0f - 20.0f) / 2.0f;
constexpr f32 MarkOffsetDesignY = 10.0f;
constexpr i32 IconBoxWidth = 64;
constexpr i32 IconBoxHeight = 75;
constexpr i32 DamageTextCapacity = 16;

// The order matters: the layer must let go of the sprite while the pointer is still valid, before
// reset deletes it.
void RemoveAndDelete(u8 layer, std::unique_ptr<Sprite>& sprite)
{
    RemoveSpriteFromLayer(layer, sprite.get());
    sprite.reset();
}
} // namespace

// Defined here rather than in the header, which only forward-declares the sprite and fading image
// types that the unique pointers must be able to delete.
FactionSpriteCache::FactionSpriteCache() = default;

// Takes down the overlays only. Faction and battle atlases stay loaded until their own release
// calls are made.
FactionSpriteCache::~FactionSpriteCache()
{
    RemoveAndDelete(OverlayLayer, resultPicture_);
    for (TargetMarkEntry& entry : targetMarks_) {
        RemoveAndDelete(OverlayLayer, entry.ranged);
        RemoveAndDelete(OverlayLayer, entry.melee);
    }
    targetMarks_.clear();
    ReleaseHitMarks();
    ReleaseCellMarkers();
}

u8 FactionSpriteCache::FactionOf(i32 nation)
{
    // A nation without a player would name atlas 7, the cursors: its army is drawn as neutral.
    const i32 index = PlayersManager::Instance()->IndexOfNation(nation);
    // The sign is tested before narrowing, since -1 cast to u8 would become faction 255.
    return index < 0 ? NeutralFaction : static_cast<u8>(index);
}

// Release the current first faction before choosing another: the release call works out its atlas
// from the stored index, which this overwrites.
void FactionSpriteCache::SetFirstFaction(i32 nation)
{
    firstFaction_ = FactionOf(nation);
    GAtlasManager::Instance()->LoadAtlas(static_cast<AtlasId>(FirstArmyAtlas + firstFaction_));
}

void FactionSpriteCache::SetSecondFaction(i32 nation)
{
    secondFaction_ = FactionOf(nation);
    GAtlasManager::Instance()->LoadAtlas(static_cast<AtlasId>(FirstArmyAtlas + secondFaction_));
}

// Replaces the first faction only, so it is paired with ReleaseFirstFaction; the second keeps its
// index.
void FactionSpriteCache::UseNeutralFaction()
{
    firstFaction_ = NeutralFaction;
    GAtlasManager::Instance()->LoadAtlas(static_cast<AtlasId>(FirstArmyAtlas + NeutralFaction));
}

void FactionSpriteCache::ReleaseFirstFaction()
{
    GAtlasManager::Instance()->UnloadAtlas(static_cast<AtlasId>(FirstArmyAtlas + firstFaction_));
}

void FactionSpriteCache::ReleaseSecondFaction()
{
    GAtlasManager::Instance()->UnloadAtlas(static_cast<AtlasId>(FirstArmyAtlas + secondFaction_));
}

// Makes a new sprite on each call. A zero first selects the second faction, whose picture is also
// mirrored.
Sprite* FactionSpriteCache::MakeUnitSprite(u32 unitType, u8 first) const
{
    const u8 faction = first ? firstFaction_ : secondFaction_;
    Sprite* sprite = MakeBattleSprite(static_cast<AtlasId>(FirstArmyAtlas + faction), static_cast<u16>(UnitTypeFrame(unitType)));
    if (const Ostrel::RefPtr<Ostrel::TextureMaterial> layer = sprite->GetTextureMaterial())
        layer->envMode = ModulateMode;
    if (!first) {
        const auto& shape = sprite->Shape();
        const Ostrel::Graphics2D::TextureRect rect = shape->GetTextureRect();
        // Swapping the left and right texture edges mirrors the picture without changing its size
        // or place: edges 0.25 and 0.5 become 0.5 and 0.25.
        shape->SetTextureRect(rect.u1, rect.v0, rect.u0, rect.v1);
    }
    return sprite;
}

Sprite* FactionSpriteCache::MakeUnitIcon(u32 unitType, u8 first) const
{
    const u8 faction = first ? firstFaction_ : secondFaction_;
    Sprite* sprite = MakeBattleSprite(static_cast<AtlasId>(FirstArmyAtlas + faction), static_cast<u16>(UnitTypeFrame(unitType)));
    const auto& shape = sprite->Shape();
    const f32 w = shape->Width();
    const f32 h = shape->Height();
    // An empty picture keeps its size, which avoids dividing by zero.
    if (w > 0.0f && h > 0.0f) {
        const GLayerManager* layers = GLayerManager::Instance();
        // The larger ratio makes the picture cover the box in both directions and keep its
        // proportions. A picture equal to 32 x 50 pixels has ratios 2 and 1.5, so it becomes 64 x
        // 100 and overhangs in height.
        const f32 factor = std::max(layers->PixelsToWorldX(IconBoxWidth) / w, layers->PixelsToWorldY(IconBoxHeight) / h);
        shape->SetSize(w * factor, h * factor);
    }
    return sprite;
}

void FactionSpriteCache::LoadBattleAtlases()
{
    for (AtlasId atlas : BattleAtlasIds)
        GAtlasManager::Instance()->LoadAtlas(atlas);
}

void FactionSpriteCache::UnloadBattleAtlases()
{
    for (AtlasId atlas : BattleAtlasIds)
        GAtlasManager::Instance()->UnloadAtlas(atlas);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::TileAppearance()
{
    return GAtlasManager::Instance()->SharedAppearance(TileAtlas);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::BridgeAppearance()
{
    return GAtlasManager::Instance()->SharedAppearance(BridgeAtlas);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::MakeMarkAppearance()
{
    return GAtlasManager::Instance()->MakeAtlasAppearance(MarkAtlas, {255, 255, 255, MarkAlpha}, true);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::MakeFactionAppearance(u8 faction) const
{
    return GAtlasManager::Instance()->MakeAtlasAppearance(static_cast<AtlasId>(FirstArmyAtlas + faction), BattleColours::White, true);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::MakeFirstFactionAppearance() const
{
    return MakeFactionAppearance(firstFaction_);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::MakeSecondFactionAppearance() const
{
    return MakeFactionAppearance(secondFaction_);
}

Ostrel::RefPtr<Ostrel::Appearance> FactionSpriteCache::MakePathAppearance()
{
    return GAtlasManager::Instance()->MakeAtlasAppearance(PathAtlas, BattleColours::White, false);
}

// Builds both slots in advance, each with a picture, a fading mark over it and a hidden label that
// stays in the overlay layer between hits. Call ReleaseHitMarks before building them again,
// because a mark holds a plain pointer to the picture that would be replaced.
void FactionSpriteCache::CreateHitMarks()
{
    GLayerManager* layers = GLayerManager::Instance();
    for (u32 slot = 0; slot < hitMarks_.size(); ++slot) {
        hitPictures_[slot].reset(MakeBattleSprite(AttackAtlas, HitFrame));
        hitMarks_[slot] = std::make_unique<FadingImage>(hitPictures_[slot].get());
        Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label = new Ostrel::Graphics2D::String2D();
        label->SetFont(layers->MainFont());
        label->SetColour({255, 255, 255, 0});
        label->SetVisible(false);
        layers->AddNode(OverlayLayer, label.Get());
        damageLabels_[slot] = label;
    }
}

// Also works when no marks were created, which the destructor relies on.
void FactionSpriteCache::ReleaseHitMarks()
{
    for (u32 slot = 0; slot < hitMarks_.size(); ++slot) {
        if (hitMarks_[slot] && hitMarks_[slot]->IsShown())
            hitMarks_[slot]->Hide();
        // The mark goes before its picture, to which it was given a plain pointer.
        hitMarks_[slot].reset();
        hitPictures_[slot].reset();
        if (damageLabels_[slot])
            GLayerManager::Instance()->RemoveNode(OverlayLayer, damageLabels_[slot].Get());
        damageLabels_[slot] = nullptr;
    }
}

void FactionSpriteCache::ShowHit(const BattleCell& cell, u8 damage)
{
    if (!hitMarks_[0])
        return;
    // Only slot 0 is tested: a third hit while both marks show takes slot 1 again.
    const u32 slot = hitMarks_[0]->IsShown() ? 1 : 0;
    const auto& shape = hitPictures_[slot]->Shape();
    // Centres the picture on the tile: a picture 27 design units wide on the 47 unit tile starts
    // 10 units in.
    const f32 x = cell.X() + (DesignX(TileDesignWidth) - shape->Width()) / 2.0f;
    const f32 y = cell.Y() + (DesignY(TileDesignHeight) - shape->Height()) / 2.0f;
    shape->SetPosition(x, y);
    hitMarks_[slot]->Show(OverlayLayer, 1, nullptr);
    Ostrel::Graphics2D::String2D& label = *damageLabels_[slot];
    if (damage == 0) {
        // A slot used again must not keep its last damage showing.
        label.SetVisible(false);
        return;
    }
    char16_t text[DamageTextCapacity] = {};
    // The longest text, "-255", fits the buffer with room to spare.
    Ostrel::FormatWideString(text, DamageTextCapacity, u"-%d", static_cast<i32>(damage));
    label.SetText(text);
    label.SetVisible(true);
    label.SetPosition(x, cell.Y());
    // Full alpha again, since the label was created transparent and later takes on the fading
    // picture's alpha.
    label.SetColour({255, 255, 255, 255});
}

// Compares units by address. The returned pointer goes into the vector, so adding or removing an
// entry makes it invalid.
FactionSpriteCache::TargetMarkEntry* FactionSpriteCache::FindMarks(const BattleUnit& unit)
{
    for (TargetMarkEntry& entry : targetMarks_) {
        if (entry.unit == &unit)
            return &entry;
    }
    return nullptr;
}

std::pair<const Sprite*, const Sprite*> FactionSpriteCache::TargetMarks(const BattleUnit& unit) const
{
    for (const TargetMarkEntry& entry : targetMarks_) {
        if (entry.unit == &unit)
            return {entry.ranged.get(), entry.melee.get()};
    }
    return {nullptr, nullptr};
}

// Drops the unit's melee mark and appends a fresh entry, so a unit has one entry holding one mark.
// The mark gets its place at the next Update, which reads the unit's position; remove the marks
// before the unit is destroyed.
void FactionSpriteCache::AddRangedTargetMark(const BattleUnit& unit)
{
    const TargetMarkEntry* entry = FindMarks(unit);
    if (entry && entry->ranged)
        return;
    RemoveTargetMarks(unit);
    TargetMarkEntry added{&unit, std::unique_ptr<Sprite>(MakeBattleSprite(AttackAtlas, RangedMarkFrame)), nullptr};
    AddSpriteToLayer(OverlayLayer, added.ranged.get());
    targetMarks_.push_back(std::move(added));
}

void FactionSpriteCache::AddMeleeTargetMark(const BattleUnit& unit)
{
    TargetMarkEntry* entry = FindMarks(unit);
    if (entry && (entry->ranged || entry->melee))
        return;
    if (!entry) {
        targetMarks_.push_back({&unit, nullptr, nullptr});
        // Fetched again after the insertion, as the earlier search found nothing.
        entry = &targetMarks_.back();
    }
    entry->melee.reset(MakeBattleSprite(AttackAtlas, MeleeMarkFrame));
    AddSpriteToLayer(OverlayLayer, entry->melee.get());
}

void FactionSpriteCache::RemoveTargetMarks(const BattleUnit& unit)
{
    for (auto it = targetMarks_.begin(); it != targetMarks_.end(); ++it) {
        if (it->unit != &unit)
            continue;
        RemoveAndDelete(OverlayLayer, it->ranged);
        RemoveAndDelete(OverlayLayer, it->melee);
        targetMarks_.erase(it);
        // A unit has at most one entry, and the erase has made the iterator invalid, so the loop
        // must end here.
        return;
    }
}

void FactionSpriteCache::CreateCellMarkers()
{
    selectionMarker_.reset(MakeBattleSprite(MarkAtlas, SelectionFrame));
    // Its layer has no appearance of its own: the marker's colour tints its picture.
    if (const Ostrel::RefPtr<Ostrel::TextureMaterial> layer = selectionMarker_->GetTextureMaterial())
        layer->envMode = ModulateMode;
    SetSpriteVisible(selectionMarker_.get(), false);
    AddSpriteToLayer(SelectionLayer, selectionMarker_.get());
}

void FactionSpriteCache::ReleaseCellMarkers()
{
    RemoveAndDelete(SelectionLayer, selectionMarker_);
    // Forgets the cell too, so a marker created later is not taken to be already placed there.
    markedCell_ = nullptr;
}

// The hovered cell plays no part. Use force when the selected cell is unchanged but its unit,
// position or scale is not, as the early return would otherwise keep the old look.
void FactionSpriteCache::UpdateSelectionMarker(const BattleCell*, const BattleCell* selected, u8 force)
{
    if (!selectionMarker_ || (selected == markedCell_ && !force))
        return;
    markedCell_ = selected;
    SetSpriteVisible(selectionMarker_.get(), selected != nullptr);
    if (!selected)
        return;
    const auto& shape = selectionMarker_->Shape();
    shape->SetPosition(selected->X(), selected->Y());
    shape->SetScale(selected->Scale(), selected->Scale());
    // In the colour of the side whose unit stands there, so that a selection reads as one's own.
    if (selected->unit) {
        // A selected cell without a unit skips this and keeps the colour last set.
        Ostrel::Colour colour = PlayerColour(SideFaction(selected->unit->Side()));
        colour.a = 255;
        SetSpriteColour(selectionMarker_.get(), colour);
    }
}

u8 FactionSpriteCache::SideFaction(u8 side) const
{
    return side == 1 ? firstFaction_ : secondFaction_;
}

void FactionSpriteCache::ShowResult(u8 won)
{
    // A second call replaces the earlier picture instead of stacking another on it.
    RemoveAndDelete(OverlayLayer, resultPicture_);
    resultPicture_.reset(MakeBattleSprite(AtlasIds::Interface, won ? VictoryFrame : DefeatFrame));
    const auto& shape = resultPicture_->Shape();
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 w = shape->Width();
    const f32 h = shape->Height();
    // Centres the picture in the view's width less the panel column, and vertically on y = 0. With
    // a view 1000 design units wide and a picture of 400, it starts 200 from the left edge.
    shape->SetPosition(layers->ViewLeft() + (layers->ViewWidth() - DesignX(PanelColumnDesign) - w) / 2.0f, -h / 2.0f);
    AddSpriteToLayer(OverlayLayer, resultPicture_.get());
}

void FactionSpriteCache::Update()
{
    Update(UiFeedback::FrameDelta());
}

// Hit marks advance first so that the labels copy this frame's alpha and vanish in the frame their
// mark ends. The frame time passed in drives the labels and the bobbing, not the fades.
void FactionSpriteCache::Update(f32 frameMs)
{
    for (const std::unique_ptr<FadingImage>& mark : hitMarks_) {
        if (mark && mark->IsShown())
            mark->Update();
    }
    UpdateDamageLabels(frameMs);
    UpdateTargetMarks(frameMs);
}

void FactionSpriteCache::UpdateDamageLabels(f32 frameMs)
{
    for (u32 slot = 0; slot < damageLabels_.size(); ++slot) {
        Ostrel::Graphics2D::String2D* label = damageLabels_[slot].Get();
        if (!label || !label->IsVisible())
            continue;
        // A visible label implies that its mark exists, because both are created and released
        // together.
        if (!hitMarks_[slot]->IsShown()) {
            label->SetVisible(false);
            continue;
        }
        label->SetColour({255, 255, 255, SpriteColour(hitPictures_[slot].get()).a});
        // The step scales with the frame time, so the speed does not depend on the frame rate: 100
        // ms lifts the label by 0.007.
        label->Move(0.0f, -frameMs * LabelRisePerMs);
    }
}

void FactionSpriteCache::UpdateTargetMarks(f32 frameMs)
{
    if (targetMarks_.empty())
        return;
    const f32 top = DesignY(BobDesignHeight);
    // One offset serves all marks, so they bob in step; it stands still while no unit is marked.
    bob_.Advance(frameMs, BobPerMs, top);
    const f32 dx = DesignX(MarkOffsetDesignX);
    const f32 dy = DesignY(MarkOffsetDesignY) + bob_.offset;
    for (const TargetMarkEntry& entry : targetMarks_) {
        for (const Sprite* mark : {entry.ranged.get(), entry.melee.get()}) {
            // The unit's position is read anew each frame, so a mark follows a unit that moves.
            if (mark)
                mark->Shape()->SetPosition(entry.unit->PositionX() + dx, entry.unit->PositionY() - dy);
        }
    }
}
