#pragma once
// Paints the shared world picture that lies behind the campaign maps, one 512 x 512 tile at a
// time, from the world terrain model: every kind of land has its own look (plains, woods, hills,
// desert, marsh, and sea for the land that cannot be entered), the kinds blend softly into each
// other and a pale shore runs along the sea. No hex grid: campaigns lay their grids differently
// over the picture.
#include "databuild/Canvas.h"
#include "databuild/WorldTerrain.h"

namespace databuild {

constexpr int WorldTileSize = 512;

// The typical colour of a kind of land (0..5) in the picture.
Rgba WorldTerrainColour(u8 kind);

// The tile at tile column and row (from the top left) of the picture.
Canvas PaintWorldTile(const WorldTerrain& world, u32 column, u32 row);

} // namespace databuild
