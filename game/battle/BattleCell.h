#pragma once
// One cell of the 45-cell battleground: its place in the grid and on screen, its painted terrain
// and river course, the deployment-zone marks, the outline and zone-marker drawables, and the
// state the path search leaves in it.
#include "battle/BattleTerrain.h"
#include "core/Types.h"
#include "campaign/CampaignIds.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class BattleGround;
class BattleUnit;
class Sprite;

class BattleCell {
public:
    static constexpr u8 Unreached = 255;
    static constexpr u32 NeighbourCount = 6;

    // A new cell: unreached, empty, terrain 0, scale 1.0, its outline and zone marker made
    // hidden. Creating a cell hands the input back to the players (ComputerTurnFlag = 0).
    explicit BattleCell(BattleGround* owner);
    ~BattleCell();
    BattleCell(const BattleCell&) = delete;
    BattleCell& operator=(const BattleCell&) = delete;

    // Stores the cell's place and puts its drawables there.
    void Place(f32 x, f32 y, u8 row, u8 column);

    BattleGround* Owner() const { return owner_; }
    u8 Row() const { return row_; }
    u8 Column() const { return column_; }
    f32 X() const { return x_; }
    f32 Y() const { return y_; }
    u64 Bit() const { return u64{1} << bitIndex_; }
    // The number of the cell's bit, 0..44.
    u8 BitIndex() const { return bitIndex_; }

    BattleUnit* unit = nullptr;
    // The unit standing here when it is alive (after an automatic resolution the fallen stay on
    // their cells until the battle ends) and shown (the first hot-seat player's units stay hidden
    // while the second deploys); null otherwise. What the panels and the pointer's label describe.
    BattleUnit* LivingUnit() const;

    // Terrain.
    void SetTerrain(BattleTerrainCode code)
    {
        terrain_ = code;
        costIndex_ = static_cast<u8>(TerrainCostIndex(EffectiveTerrain()));
    }
    BattleTerrainCode Terrain() const { return terrain_; }
    void SetCourse(u8 course)
    {
        course_ = course;
        costIndex_ = static_cast<u8>(TerrainCostIndex(EffectiveTerrain()));
    }
    u8 HasCourse() const { return course_; }
    // 5 on a river course, 667 read as 0, else the painted code.
    BattleTerrainCode EffectiveTerrain() const
    {
        if (course_)
            return BattleTerrain::River;
        return terrain_ == BattleTerrain::None ? 0 : terrain_;
    }
    // TerrainCostIndex of the effective terrain, kept for the path search.
    u8 CostIndex() const { return costIndex_; }

    // Neighbours, filled by the battleground once the grid stands: those of the six that exist,
    // in search order (same column below and above, then the column before and the column
    // after).
    std::span<BattleCell* const> Neighbours() const { return {neighbours_.data(), neighbourCount_}; }
    // Null entries (past the grid's edge) are left out.
    void SetNeighbours(const std::array<BattleCell*, NeighbourCount>& neighbours);
    bool HasNeighbour() const { return neighbourCount_ > 0; }

    // Path search state: the cost from the search start and the link back along the found path
    // (the start links to itself).
    u8 steps = Unreached;
    BattleCell* previous = nullptr;

    // Breadth-first distance marks summed over spreads, read as a signed byte.
    u8 searchMark = 0;
    i8 IsMarked() const { return static_cast<i8>(searchMark); }

    // Outline: shown exactly when reachable and not highlighted.
    void SetReachable(u8 reachable);
    u8 Reachable() const { return reachable_; }
    void SetHighlighted(u8 highlighted);
    u8 Highlighted() const { return highlighted_; }
    f32 Scale() const { return scale_; }

    // Deployment zone: the marker is tinted with the nation's player colour (none for 55) and
    // shown exactly when the cell is in a zone.
    void SetDeploymentZone(NationId nation, u8 inZone, u8 zoneSide);
    u8 InZone() const { return inZone_; }
    u8 ZoneSide() const { return zoneSide_; }

    const Sprite* Outline() const { return outline_.get(); }
    const Sprite* ZoneMarker() const { return zoneMarker_.get(); }

    // Drawables of the battlefield. The terrain tile stands at the cell's position, the bridge
    // (course sprite) centred on the tile; each replaces (and deletes) the previous one.
    void SetTileSprite(Sprite* sprite);
    void SetCourseSprite(Sprite* sprite);
    const Sprite* TileSprite() const { return tile_.get(); }
    const Sprite* CourseSprite() const { return courseSprite_.get(); }
    // A river piece has been set on the cell (its picture is the tile).
    void SetCoursePiece(u16 piece);
    void ClearCoursePiece() { coursePieceShown_ = 0; }
    u8 CoursePieceShown() const { return coursePieceShown_; }
    u16 CoursePiece() const { return coursePiece_; }
    // Tile to layer 0, bridge to layer 1, outline and zone marker to layer 2.
    void AttachToLayers();
    // Tile, bridge, outline, zone marker and path markers scaled by s; the cell keeps s.
    void SetScale(f32 scale);

    // Path markers standing on the cell (layer 7), owned by it.
    void AddDecoration(Sprite* sprite);
    void ClearDecorations();
    std::size_t DecorationCount() const { return decorations_.size(); }
    const Sprite* Decoration(std::size_t i) const { return decorations_[i].get(); }

private:
    void RefreshOutline();
    void CentreCourseSprite();

    BattleGround* owner_;
    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    u8 row_ = 0;
    u8 column_ = 0;
    u8 bitIndex_ = 0;
    u8 course_ = 0;
    BattleTerrainCode terrain_ = 0;
    u8 costIndex_ = 0;
    u8 reachable_ = 0;
    u8 highlighted_ = 0;
    f32 scale_ = 1.0f;
    u8 inZone_ = 0;
    u8 zoneSide_ = 0;
    std::array<BattleCell*, NeighbourCount> neighbours_{};
    u8 neighbourCount_ = 0;
    u8 coursePieceShown_ = 0;
    u16 coursePiece_ = 0;
    std::unique_ptr<Sprite> outline_;
    std::unique_ptr<Sprite> zoneMarker_;
    std::unique_ptr<Sprite> tile_;
    std::unique_ptr<Sprite> courseSprite_;
    std::vector<std::unique_ptr<Sprite>> decorations_;
    u8 attached_ = 0;
};
