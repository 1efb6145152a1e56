#include <epoxy/gl.h>

#include "scene2d/TileMap.h"

#include "render/TexturedArrays.h"

#include <new>

namespace Ostrel::Graphics2D {
namespace {
// Every cell is drawn from these: four corners (z 0) and their texture coordinates.
f32 cellPositions[12];
f32 cellTexCoords[8];
} // namespace

TileMap::~TileMap()
{
    FreeGrid();
}

bool TileMap::AllocateGrid(u32 columns, u32 rows, u32 tileWidth, u32 tileHeight)
{
    FreeGrid();
    if (CellCount(columns, rows) > MaxCells)
        return false;
    columns_ = columns;
    rows_ = rows;
    tileWidth_ = tileWidth;
    tileHeight_ = tileHeight;
    allocated_ = 1;
    return true;
}

void TileMap::FreeGrid()
{
    cells_.clear();
    allocated_ = 0;
}

bool TileMap::SetTile(u32 row, u32 column, std::unique_ptr<Tile> tile)
{
    if (!allocated_ || row >= rows_ || column >= columns_)
        return false;
    if (tile)
        cells_[CellIndex(row, column)] = std::move(tile);
    else
        cells_.erase(CellIndex(row, column));
    return true;
}

const Tile* TileMap::TileAt(u32 row, u32 column) const
{
    if (!allocated_ || row >= rows_ || column >= columns_)
        return nullptr;
    const auto cell = cells_.find(CellIndex(row, column));
    return cell == cells_.end() ? nullptr : cell->second.get();
}

void TileMap::CellCorners(u32 row, u32 column, f32 (&corners)[8]) const
{
    const f32 width = static_cast<f32>(tileWidth_);
    const f32 height = static_cast<f32>(tileHeight_);
    const f32 left = static_cast<f32>(column) * width;
    const f32 right = static_cast<f32>(column + 1) * width;
    const f32 top = static_cast<f32>(row) * height;
    const f32 bottom = static_cast<f32>(row + 1) * height;
    const f32 values[8] = {left, top, right, top, right, bottom, left, bottom};
    for (int i = 0; i < 8; ++i)
        corners[i] = values[i];
}

void TileMap::Render(u8 /*useOwnAppearance*/, u8 /*useOwnMaterial*/)
{
    if (!IsVisible())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const auto& [index, tile] : cells_)
        DrawCell(*tile, static_cast<u32>(index / columns_), static_cast<u32>(index % columns_));
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// The tile's texture rectangle covers the cell once; images are stored with their top row at
// t = 1, so the top corners take 1 - v0 and the bottom ones 1 - v1.
void TileMap::DrawCell(const Tile& tile, u32 row, u32 column)
{
    f32 corners[8];
    CellCorners(row, column, corners);
    for (int i = 0; i < 4; ++i) {
        cellPositions[3 * i] = corners[2 * i];
        cellPositions[3 * i + 1] = corners[2 * i + 1];
        cellPositions[3 * i + 2] = 0.0f;
    }
    const TextureRect& t = tile.textureRect;
    const f32 texCoords[8] = {t.u0, 1.0f - t.v0, t.u1, 1.0f - t.v0, t.u1, 1.0f - t.v1, t.u0, 1.0f - t.v1};
    for (int i = 0; i < 8; ++i)
        cellTexCoords[i] = texCoords[i];

    ITexture* texture = tile.texture.Get();
    if (texture) {
        texture->Bind(0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Filtering at the cell's edges stays within the picture instead of fading into the
        // border colour, so each cell shows its picture exactly once.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    DrawTexturedArrays(GL_QUADS, cellPositions, 3, cellTexCoords, 4);
    if (texture)
        texture->Unbind();
}

} // namespace Ostrel::Graphics2D
