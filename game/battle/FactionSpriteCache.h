#pragma once
// The battle graphics: the two factions whose unit atlases draw the two sides, unit pictures and
// icons from those atlases, the battle atlases and the shared appearances the battlefield's layers
// draw with, and the battle's overlays: two fading hit marks with damage labels, bobbing target
// marks over enemy units, the selection marker and the picture shown when the battle ends.
// Outside battles the same object makes unit pictures and icons for a faction.
#include "campaign/IUnitPictures.h"
#include "core/RefPtr.h"
#include "core/Types.h"
#include "render/Appearance.h"
#include "scene2d/String2D.h"
#include "ui/BobbingOffset.h"

#include <array>
#include <memory>
#include <vector>

class BattleCell;
class BattleUnit;
class FadingImage;
class Sprite;

class FactionSpriteCache : public IUnitPictures {
public:
    // The faction of armies that belong to no player (atlas 24).
    static constexpr u8 NeutralFaction = 16;
    static constexpr u8 OverlayLayer = 9;
    static constexpr u8 SelectionLayer = 3;

    FactionSpriteCache();
    ~FactionSpriteCache();
    FactionSpriteCache(const FactionSpriteCache&) = delete;
    FactionSpriteCache& operator=(const FactionSpriteCache&) = delete;

    // The faction is the nation's player index, whose army atlas is loaded; a nation without a
    // player (a neutral army) is drawn as the neutral faction.
    void SetFirstFaction(i32 nation);
    void SetSecondFaction(i32 nation);
    void UseNeutralFaction();
    void ReleaseFirstFaction();
    void ReleaseSecondFaction();
    u8 FirstFaction() const { return firstFaction_; }
    u8 SecondFaction() const { return secondFaction_; }
    // The faction that draws a side's units: side 1 the first, side 0 the second.
    u8 SideFaction(u8 side) const;

    // A unit picture tinted by its material colour; first: from the first faction's atlas, else
    // from the second's, mirrored left to right.
    Sprite* MakeUnitSprite(u32 unitType, u8 first) const override;
    // The same picture, neither tinted nor mirrored, sized to cover a 64 x 75 pixel box.
    Sprite* MakeUnitIcon(u32 unitType, u8 first) const;

    // The battle's atlases: bridges 27, tiles 28, marks 29, attack marks 25, paths 30.
    static void LoadBattleAtlases();
    static void UnloadBattleAtlases();

    // Appearances of the battlefield's layers 0, 1, 2, 4, 5 and 7.
    static Ostrel::RefPtr<Ostrel::Appearance> TileAppearance();
    static Ostrel::RefPtr<Ostrel::Appearance> BridgeAppearance();
    static Ostrel::RefPtr<Ostrel::Appearance> MakeMarkAppearance();
    Ostrel::RefPtr<Ostrel::Appearance> MakeFirstFactionAppearance() const;
    Ostrel::RefPtr<Ostrel::Appearance> MakeSecondFactionAppearance() const;
    static Ostrel::RefPtr<Ostrel::Appearance> MakePathAppearance();

    // Hit marks: the first free of two fading marks (the second when both show) over the cell,
    // with the damage as "-n" beside it; a hit of 0 shows no label.
    void CreateHitMarks();
    void ReleaseHitMarks();
    void ShowHit(const BattleCell& cell, u8 damage);

    // Target marks over a unit: a ranged mark replaces a melee mark, a melee mark never joins
    // either.
    void AddRangedTargetMark(const BattleUnit& unit);
    void AddMeleeTargetMark(const BattleUnit& unit);
    void RemoveTargetMarks(const BattleUnit& unit);

    // The selection marker on the selected cell, in the player colour of the unit standing there;
    // it stays as it is while the same cell stays selected, unless forced.
    void CreateCellMarkers();
    void ReleaseCellMarkers();
    void UpdateSelectionMarker(const BattleCell* hovered, const BattleCell* selected, u8 force);

    // The victory (interface frame 58) or defeat (frame 11) picture, centred left of the panels.
    void ShowResult(u8 won);

    // Per frame: fades, damage labels rising and fading with their marks, the target marks'
    // bobbing.
    void Update();
    void Update(f32 frameMs);

    // Battle map tiles (atlas 28) and bridges (atlas 27), as new sprites or null, and the frames
    // they show (NoFrame for none). The pickers draw one game random number for a terrain or river
    // piece with several looks.
    static constexpr u16 NoFrame = 0xFFFF;
    Sprite* PickTileSprite(u32 terrain) const;
    u16 PickTileFrame(u32 terrain) const;
    // The first look of a terrain, without a draw (the terrain panel's picture).
    Sprite* BaseTileSprite(u32 terrain) const;
    u16 BaseTileFrame(u32 terrain) const;
    // The river piece 0..8; pieces above 8 have no picture.
    Sprite* PickCourseSprite(u16 piece) const;
    u16 PickCourseFrame(u16 piece) const;
    static Sprite* BridgeSprite(u16 piece);
    static u16 BridgeFrame(u16 piece);
    // The tile pickers' set of looks: 0 the first, 1 the second.
    void SetTerrainVariant(u8 variant) { terrainVariant_ = variant; }
    u8 TerrainVariant() const { return terrainVariant_; }

    // For the battlefield and the tests.
    const FadingImage* HitMark(u32 slot) const { return hitMarks_[slot].get(); }
    const Sprite* HitPicture(u32 slot) const { return hitPictures_[slot].get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& DamageLabel(u32 slot) const { return damageLabels_[slot]; }
    // The unit's (ranged, melee) marks; nulls when it has none.
    std::pair<const Sprite*, const Sprite*> TargetMarks(const BattleUnit& unit) const;
    std::size_t MarkedUnitCount() const { return targetMarks_.size(); }
    const Sprite* SelectionMarker() const { return selectionMarker_.get(); }
    const BattleCell* MarkedCell() const { return markedCell_; }
    const Sprite* ResultPicture() const { return resultPicture_.get(); }
    f32 BobOffset() const { return bob_.offset; }

private:
    struct TargetMarkEntry {
        const BattleUnit* unit;
        std::unique_ptr<Sprite> ranged;
        std::unique_ptr<Sprite> melee;
    };
    static u8 FactionOf(i32 nation);
    TargetMarkEntry* FindMarks(const BattleUnit& unit);
    Ostrel::RefPtr<Ostrel::Appearance> MakeFactionAppearance(u8 faction) const;
    void UpdateDamageLabels(f32 frameMs);
    void UpdateTargetMarks(f32 frameMs);

    u8 firstFaction_ = NeutralFaction;
    u8 secondFaction_ = NeutralFaction;
    u8 terrainVariant_ = 1;
    std::unique_ptr<Sprite> resultPicture_;
    std::array<std::unique_ptr<Sprite>, 2> hitPictures_;
    std::array<std::unique_ptr<FadingImage>, 2> hitMarks_;
    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, 2> damageLabels_;
    // In the order the marks were made, so that every run updates them alike.
    std::vector<TargetMarkEntry> targetMarks_;
    BobbingOffset bob_;
    const BattleCell* markedCell_ = nullptr;
    std::unique_ptr<Sprite> selectionMarker_;
};
