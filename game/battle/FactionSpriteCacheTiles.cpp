// The battle map's tile, river and bridge pictures. Most terrains have several looks, drawn at
// random; the terrain variant chooses between two sets of looks for plain and forest ground.
#include "battle/FactionSpriteCache.h"

#include "core/GameRandom.h"
#include "shell/GAtlasManager.h"

namespace {
constexpr AtlasId TileAtlas = 28;
constexpr AtlasId BridgeAtlas = 27;
constexpr u16 NoLookFrame = 46;
constexpr u16 LastCoursePiece = 8;
// The river pieces' frames: piece p of a set is its start + p; the straight piece 0 also has the
// look before the start.
constexpr u16 CourseSetStart[2] = {35, 45};

// A terrain's looks in each set: frames first .. first + count - 1.
struct TileLooks {
    u16 first[2];
    u16 count[2];
};

TileLooks LooksOf(u32 terrain)
{
    switch (terrain) {
    case 0: return {{0, 22}, {3, 5}};
    case 1:
    case 8: return {{8, 8}, {6, 6}};
    case 2:
    case 9: return {{3, 14}, {5, 8}};
    case 3:
    case 10: return {{54, 54}, {10, 10}};
    case 4:
    case 11: return {{27, 27}, {7, 7}};
    default: return {{NoLookFrame, NoLookFrame}, {1, 1}};
    }
}

Sprite* SpriteOf(AtlasId atlas, u16 frame)
{
    return frame == FactionSpriteCache::NoFrame ? nullptr : GAtlasManager::Instance()->MakeSprite(atlas, frame, 0);
}
} // namespace

u16 FactionSpriteCache::PickTileFrame(u32 terrain) const
{
    const TileLooks looks = LooksOf(terrain);
    const u8 set = terrainVariant_ ? 1 : 0;
    if (looks.count[set] == 1)
        return looks.first[set];
    return static_cast<u16>(looks.first[set] + GameRandom::Next() % looks.count[set]);
}

u16 FactionSpriteCache::BaseTileFrame(u32 terrain) const
{
    return LooksOf(terrain).first[terrainVariant_ ? 1 : 0];
}

u16 FactionSpriteCache::PickCourseFrame(u16 piece) const
{
    if (piece > LastCoursePiece)
        return NoFrame;
    const u16 start = CourseSetStart[terrainVariant_ ? 1 : 0];
    if (piece != 0)
        return static_cast<u16>(start + piece);
    return (GameRandom::Next() & 1) ? static_cast<u16>(start - 1) : start;
}

u16 FactionSpriteCache::BridgeFrame(u16 piece)
{
    if (piece > LastCoursePiece)
        return NoFrame;
    return piece <= 2 ? 0 : piece <= 4 ? 1 : 2;
}

Sprite* FactionSpriteCache::PickTileSprite(u32 terrain) const
{
    return SpriteOf(TileAtlas, PickTileFrame(terrain));
}

Sprite* FactionSpriteCache::BaseTileSprite(u32 terrain) const
{
    return SpriteOf(TileAtlas, BaseTileFrame(terrain));
}

Sprite* FactionSpriteCache::PickCourseSprite(u16 piece) const
{
    return SpriteOf(TileAtlas, PickCourseFrame(piece));
}

Sprite* FactionSpriteCache::BridgeSprite(u16 piece)
{
    return SpriteOf(BridgeAtlas, BridgeFrame(piece));
}
