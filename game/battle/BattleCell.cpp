/*
 * Keeps a cell's sprites in step with its state and with the drawing layers. The cell owns the
 * sprites and hands the layers plain pointers, so a sprite leaves its layer before it is replaced
 * or destroyed. AttachToLayers sets attached_, and from then on the tile and course setters also
 * update the layers. Position and scale are stored in the cell so that a tile or bridge set later
 * can take them over.
 */
#include "battle/BattleCell.h"

#include "battle/BattleGround.h"
#include "battle/BattleSprites.h"
#include "battle/BattleUnit.h"
#include "battle/ComputerTurnFlag.h"
#include "campaign/Player.h"
#include "campaign/PlayersManager.h"
#include "shell/Sprite.h"

#include <bit>

BattleCell::BattleCell(BattleGround* owner)
    : owner_(owner),
      outline_(MakeBattleSprite(BattleAtlases::Marks, BattleAtlases::OutlineFrame)),
      zoneMarker_(MakeBattleSprite(BattleAtlases::Marks, BattleAtlases::ZoneMarkerFrame))
{
    SetSpriteColour(outline_.get(), BattleColours::Outline);
    SetSpriteVisible(outline_.get(), false);
    SetSpriteVisible(zoneMarker_.get(), false);
    ComputerTurnFlag = 0;
}

namespace {
constexpr u8 TileLayer = 0;
constexpr u8 CourseLayer = 1;
constexpr u8 MarkLayer = 2;
constexpr u8 PathLayer = 7;
} // namespace

BattleCell::~BattleCell()
{
    // Path markers are put on their layer whether or not the cell is attached, so they are taken
    // off outside the check below.
    ClearDecorations();
    // The unique_ptr members delete their sprites after this body, so the layers must let go of
    // them here.
    if (attached_) {
        RemoveSpriteFromLayer(TileLayer, tile_.get());
        RemoveSpriteFromLayer(CourseLayer, courseSprite_.get());
        RemoveSpriteFromLayer(MarkLayer, outline_.get());
        RemoveSpriteFromLayer(MarkLayer, zoneMarker_.get());
    }
}

void BattleCell::Place(f32 x, f32 y, u8 row, u8 column)
{
    x_ = x;
    y_ = y;
    row_ = row;
    column_ = column;
    // The mask has one bit set, and its number is kept: a mask of 8 gives 3, from which Bit()
    // rebuilds 8.
    bitIndex_ = static_cast<u8>(std::countr_zero(BattleCellBit(row, column)));
    outline_->Shape()->SetPosition(x, y);
    zoneMarker_->Shape()->SetPosition(x, y);
    if (tile_)
        tile_->Shape()->SetPosition(x, y);
    CentreCourseSprite();
}

// A bridge 60 wide on a tile 100 wide starts 20 to the right of x_. Without a tile the size counts
// as 0 and the bridge is centred on the point (x_, y_) itself.
void BattleCell::CentreCourseSprite()
{
    if (!courseSprite_)
        return;
    const auto& course = courseSprite_->Shape();
    const f32 tileWidth = tile_ ? tile_->Shape()->Width() : 0.0f;
    const f32 tileHeight = tile_ ? tile_->Shape()->Height() : 0.0f;
    course->SetPosition(x_ + (tileWidth - course->Width()) / 2.0f, y_ + (tileHeight - course->Height()) / 2.0f);
}

void BattleCell::SetTileSprite(Sprite* sprite)
{
    // Must come before the reset, which deletes the old tile.
    if (attached_)
        RemoveSpriteFromLayer(TileLayer, tile_.get());
    tile_.reset(sprite);
    if (tile_) {
        tile_->Shape()->SetPosition(x_, y_);
        tile_->Shape()->SetScale(scale_, scale_);
    }
    if (attached_)
        AddSpriteToLayer(TileLayer, tile_.get());
    // The new tile may differ in size, which moves the centre the bridge stands on.
    CentreCourseSprite();
}

void BattleCell::SetCourseSprite(Sprite* sprite)
{
    if (attached_)
        RemoveSpriteFromLayer(CourseLayer, courseSprite_.get());
    courseSprite_.reset(sprite);
    if (courseSprite_)
        courseSprite_->Shape()->SetScale(scale_, scale_);
    CentreCourseSprite();
    if (attached_)
        AddSpriteToLayer(CourseLayer, courseSprite_.get());
}

// The flag is kept apart from the number because 0 is a valid piece. ClearCoursePiece drops only
// the flag, so the old number remains readable.
void BattleCell::SetCoursePiece(u16 piece)
{
    coursePieceShown_ = 1;
    coursePiece_ = piece;
}

void BattleCell::AttachToLayers()
{
    AddSpriteToLayer(TileLayer, tile_.get());
    AddSpriteToLayer(CourseLayer, courseSprite_.get());
    AddSpriteToLayer(MarkLayer, outline_.get());
    AddSpriteToLayer(MarkLayer, zoneMarker_.get());
    attached_ = 1;
}

void BattleCell::SetScale(f32 scale)
{
    // Remembered for tiles and bridges that are set later.
    scale_ = scale;
    for (Sprite* sprite : {tile_.get(), courseSprite_.get(), outline_.get(), zoneMarker_.get()}) {
        if (sprite)
            sprite->Shape()->SetScale(scale, scale);
    }
    for (const std::unique_ptr<Sprite>& marker : decorations_)
        marker->Shape()->SetScale(scale, scale);
}

// Takes ownership of the sprite, which lives until ClearDecorations or the end of the cell.
void BattleCell::AddDecoration(Sprite* sprite)
{
    decorations_.emplace_back(sprite);
    AddSpriteToLayer(PathLayer, sprite);
}

void BattleCell::ClearDecorations()
{
    for (const std::unique_ptr<Sprite>& marker : decorations_)
        RemoveSpriteFromLayer(PathLayer, marker.get());
    decorations_.clear();
}

BattleUnit* BattleCell::LivingUnit() const
{
    return unit && unit->IsAlive() && !unit->Hidden() ? unit : nullptr;
}

// Packs the existing neighbours to the front in their given order: with only the third entry null,
// the fourth moves to index 2 and the count is 5. Entries beyond the count may be stale, but
// Neighbours() does not expose them.
void BattleCell::SetNeighbours(const std::array<BattleCell*, NeighbourCount>& neighbours)
{
    neighbourCount_ = 0;
    for (BattleCell* n : neighbours) {
        if (n)
            neighbours_[neighbourCount_++] = n;
    }
}

void BattleCell::SetReachable(u8 reachable)
{
    reachable_ = reachable;
    RefreshOutline();
}

void BattleCell::SetHighlighted(u8 highlighted)
{
    highlighted_ = highlighted;
    RefreshOutline();
}

// The single place that decides the outline's visibility. Both setters call it, so they can come
// in either order; removing the highlight from a reachable cell brings its outline back.
void BattleCell::RefreshOutline()
{
    SetSpriteVisible(outline_.get(), reachable_ && !highlighted_);
}

void BattleCell::SetDeploymentZone(NationId nation, u8 inZone, u8 zoneSide)
{
    inZone_ = inZone;
    zoneSide_ = zoneSide;
    // Without a nation the marker keeps its earlier colour, while its visibility still follows
    // inZone.
    if (nation != NoNation) {
        const i32 index = PlayersManager::Instance()->IndexOfNation(nation);
        // A nation that is not among the players has a negative index and is passed on as 255.
        SetSpriteColour(zoneMarker_.get(), PlayerColour(static_cast<u8>(index < 0 ? 255 : index)));
        if (const Ostrel::RefPtr<Ostrel::Material> material = zoneMarker_->GetMaterial())
            material->blend = 1;
    }
    SetSpriteVisible(zoneMarker_.get(), inZone != 0);
}
