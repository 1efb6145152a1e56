#pragma once
// A 2D component that draws a rectangular grid of equally sized textured tiles. Cell (row r,
// column c) covers x from c x tile width to (c + 1) x tile width and y from r x tile height to
// (r + 1) x tile height in the component's own coordinates. Tile maps are built by scene files.
#include "core/RefPtr.h"
#include "render/ITexture.h"
#include "scene2d/IComponent2D.h"
#include "scene2d/IShape2D.h"

#include <map>
#include <memory>

namespace Ostrel::Graphics2D {

// What one cell shows: a texture (empty when its file could not be loaded) and the part of it
// that covers the cell. The three values travel with the tile; drawing does not use them.
class Tile {
public:
    Tile() = default;
    Tile(const Tile&) = default;
    Tile& operator=(const Tile&) = default;
    virtual ~Tile() = default;

    RefPtr<ITexture> texture;
    TextureRect textureRect;
    u32 values[3] = {0, 32, 16};
};

class TileMap : public IComponent2D {
    OSTREL_OBJECT_TYPE(TileMap, IComponent2D)

    // Grids of more cells than this count as an allocation failure.
    static constexpr u64 MaxCells = u64{1} << 22;
    // The cells a grid of that size counts as (a row of zero columns counts as one, so that a
    // grid of billions of empty rows is refused too).
    static constexpr u64 CellCount(u32 columns, u32 rows) { return u64{rows} * (columns == 0 ? 1 : columns); }

    TileMap() = default;
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;
    ~TileMap() override;

    // Frees the old grid, then makes rows x columns empty cells of the given size. False (and no
    // grid) when the grid has more than MaxCells cells. Only the cells given a tile take memory,
    // so a grid costs what is put in it, not what its size claims.
    bool AllocateGrid(u32 columns, u32 rows, u32 tileWidth, u32 tileHeight);
    // Deletes every tile and the grid.
    void FreeGrid();

    // Puts the tile in the cell, deleting the tile that was there. False (the tile is dropped)
    // for a cell outside the grid.
    bool SetTile(u32 row, u32 column, std::unique_ptr<Tile> tile);
    // The cell's tile; null for an empty cell or one outside the grid.
    const Tile* TileAt(u32 row, u32 column) const;

    u32 Columns() const { return columns_; }
    u32 Rows() const { return rows_; }
    u32 TileWidth() const { return tileWidth_; }
    u32 TileHeight() const { return tileHeight_; }
    bool IsAllocated() const { return allocated_ != 0; }

    // The corners of a cell's quad in drawing order: top-left, top-right, bottom-right,
    // bottom-left, as x, y pairs.
    void CellCorners(u32 row, u32 column, f32 (&corners)[8]) const;

    // Draws every non-empty cell, row by row, with blending and modulated texturing; never the
    // bounds outline. Both arguments are ignored.
    void Render(u8 useOwnAppearance, u8 useOwnMaterial) override;

private:
    void DrawCell(const Tile& tile, u32 row, u32 column);
    u64 CellIndex(u32 row, u32 column) const { return u64{row} * columns_ + column; }

    std::map<u64, std::unique_ptr<Tile>> cells_; // the cells holding a tile, row by row
    u32 columns_ = 0;
    u32 rows_ = 0;
    u32 tileWidth_ = 0;
    u32 tileHeight_ = 0;
    u8 allocated_ = 0;
};

} // namespace Ostrel::Graphics2D
