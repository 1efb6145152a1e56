#pragma once
// The window of the shared world picture that a campaign shows behind its hexes: where it lies in
// the picture, how large it is, and the grid of picture tiles that covers it, drawn on layer 0
// and moved with the map's scrolling. The picture is cut into square tiles of 512 pixels, seven to
// a row, numbered from 1 at the top left ("Main/mapa_<n>.tex"); its rows count down from the top.
#include "campaign/TileGrid.h"
#include "core/Types.h"

#include <array>
#include <memory>
#include <string>

// Where a campaign's window lies in the world picture and which tiles cover it.
struct MapWindow {
    u16 width = 0;  // pixels
    u16 height = 0;
    u16 firstColumn = 0; // tile column and row of the window's corner
    u16 firstRow = 0;
    u16 offsetX = 0; // the corner's position inside that tile
    u16 offsetY = 0;
    u8 columns = 0; // tiles covering the window
    u8 rows = 0;
};

class MapBackground {
public:
    static constexpr u16 TileSize = 512;
    static constexpr u16 TilesPerRow = 7;
    static constexpr u16 PictureSize = TileSize * TilesPerRow;
    // Extra picture width to the right of the last hex column.
    static constexpr u16 RightMargin = 184;

    // The window of a map of width x height hexes for the current campaign, at least as large as
    // the renderer's view.
    MapBackground(u8 mapWidth, u8 mapHeight);
    // The same for a view of viewWidth x viewHeight pixels.
    MapBackground(u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight);
    ~MapBackground();
    MapBackground(const MapBackground&) = delete;
    MapBackground& operator=(const MapBackground&) = delete;

    // The window of a campaign's map of width x height hexes, at least as large as the view.
    static MapWindow WindowOf(u32 campaignId, u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight);
    // The same for a window whose corner lies at pixel (x, y) of the picture.
    static MapWindow WindowAt(u16 x, u16 y, u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight);
    // "mapa_" and the number of the picture tile at a tile column and row (from the top left).
    static std::string TileFileName(u32 column, u32 row);
    // The window's corner in the picture for a campaign (pixels; rows counted from the top edge).
    static u16 WindowOffsetX(u32 campaignId);
    static u16 WindowOffsetY(u32 campaignId);
    // The picture width and height a map needs before the view minimum is applied.
    static u32 HexesWidth(u8 mapWidth) { return 75u * mapWidth + 37u; }
    static u32 HexesHeight(u8 mapHeight) { return 66u * mapHeight + 16u; }

    u16 WindowWidth() const { return windowWidth_; }
    u16 WindowHeight() const { return windowHeight_; }
    u8 TileColumns() const { return columns_; }
    u8 TileRows() const { return rows_; }
    // "mapa_" and the picture tile's number of grid entry (i, j).
    std::string TileName(u8 i, u8 j) const;
    u16 FirstTileColumn() const { return firstColumn_; }
    u16 FirstTileRow() const { return firstRow_; }
    u16 TileOffsetX() const { return offsetX_; }
    u16 TileOffsetY() const { return offsetY_; }

    // Drawing. The view origin is the scroll position in pixels from the window's corner.
    void SetViewOrigin(u16 x, u16 y);
    // Pixel position of the view's corner in the tile grid (scroll + tile offset).
    i32 ViewOriginX() const { return viewX_; }
    i32 ViewOriginY() const { return viewY_; }
    // The whole grid becomes the visible range; coming from the released state, every tile's
    // texture is loaded.
    void UpdateVisibleTiles();
    void Refresh() { UpdateVisibleTiles(); }
    // Every visible tile's sprite at its place for the view origin.
    void PositionTiles();
    // Sprites and textures released; the next Refresh loads them again.
    void ReleaseTiles();
    // First column, first row, last column, last row; all 0 when released.
    const std::array<u8, 4>& VisibleRange() const { return visible_; }
    TileGrid& Tiles() { return *tiles_; }

private:
    u16 windowWidth_ = 0;
    u16 windowHeight_ = 0;
    u16 firstColumn_ = 0;
    u16 firstRow_ = 0;
    u8 columns_ = 0;
    u8 rows_ = 0;
    u16 offsetX_ = 0;
    u16 offsetY_ = 0;
    i32 viewX_ = 0;
    i32 viewY_ = 0;
    std::array<u8, 4> visible_{};
    std::unique_ptr<TileGrid> tiles_;
};
