#pragma once
// The window of the shared world picture that a campaign shows behind its hexes: where it lies in
// the picture and how large it is. The picture is cut into square tiles, seven to a row; the
// tiles themselves are drawn by the map screens.
#include "core/Types.h"

#include <string>

class MapBackground {
public:
    static constexpr u16 TileSize = 512;
    static constexpr u16 TilesPerRow = 7;
    static constexpr u16 PictureSize = TileSize * TilesPerRow;
    // Extra picture width to the right of the last hex column.
    static constexpr u16 RightMargin = 184;

    // The window of a map of width x height hexes for the current campaign, at least as large as
    // a view of viewWidth x viewHeight pixels.
    MapBackground(u8 mapWidth, u8 mapHeight, u16 viewWidth = 1024, u16 viewHeight = 768);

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

private:
    u16 windowWidth_ = 0;
    u16 windowHeight_ = 0;
    u16 firstColumn_ = 0;
    u16 firstRow_ = 0;
    u8 columns_ = 0;
    u8 rows_ = 0;
};
