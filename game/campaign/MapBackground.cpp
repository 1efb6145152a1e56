/*
 * Works out which tiles of the world picture cover a campaign's window, then loads and places
 * their sprites. The constructor looks up the window's corner by campaign id, lets WindowAt turn
 * it into tile numbers and counts, and names the grid's entries without loading them.
 * SetViewOrigin stores the scroll position and loads the textures if the grid is in its released
 * state. PositionTiles places the sprites from that stored origin, so it has to run afterwards.
 */
#include "campaign/MapBackground.h"

#include "campaign/GameModeSettings.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>
#include <array>

namespace {

struct WindowOffset {
    u16 x;
    u16 y;
};

constexpr std::array<WindowOffset, GameModeSettings::CampaignCount> Offsets = {{
    {1820, 656}, {1370, 926}, {456, 923}, {38, 595}, {0, 0},        // 0..4
    {13, 0},     {1483, 332}, {87, 660},  {12, 657}, {959, 460},    // 5..9
    {1820, 656}, {1370, 926}, {456, 923}, {1483, 332}, {38, 595},   // 10..14
    {2661, 1061}, {1634, 730}, {1485, 1517}, {82, 1848}, {160, 531}, // 15..19
    {0, 1},      {1634, 730}, {1485, 1517}, {82, 1848}, {160, 531}, // 20..24
    {0, 1},      {2661, 1061}, {1478, 1517}, {1485, 1517},          // 25..28
}};

// The tiles a span of pixels starting offset pixels into its first tile covers.
u8 TileCount(u32 span, u32 offset)
{
    // With span 1000 and offset 100 the first tile takes 412 pixels and 588 remain: 1 + 1 + 1 = 3
    // tiles. The arithmetic is unsigned, so a nonzero offset needs span + offset of at least 512.
    const u32 rest = offset == 0 ? span : span + offset - MapBackground::TileSize;
    return static_cast<u8>((offset > 0 ? 1 : 0) + rest / MapBackground::TileSize +
                           (rest % MapBackground::TileSize > 0 ? 1 : 0));
}

} // namespace

u16 MapBackground::WindowOffsetX(u32 campaignId)
{
    // An id past the table gets 0, the picture's left edge.
    return campaignId < Offsets.size() ? Offsets[campaignId].x : 0;
}

u16 MapBackground::WindowOffsetY(u32 campaignId)
{
    return campaignId < Offsets.size() ? Offsets[campaignId].y : 0;
}

MapBackground::MapBackground(u8 mapWidth, u8 mapHeight)
    : MapBackground(mapWidth, mapHeight, static_cast<u16>(ScreenWidth()), static_cast<u16>(ScreenHeight()))
{
}

MapBackground::~MapBackground() = default;

MapWindow MapBackground::WindowOf(u32 campaignId, u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight)
{
    return WindowAt(WindowOffsetX(campaignId), WindowOffsetY(campaignId), mapWidth, mapHeight, viewWidth, viewHeight);
}

MapWindow MapBackground::WindowAt(u16 x, u16 y, u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight)
{
    MapWindow window;
    // The margin is added after the maximum: 20 columns need 1537 pixels, a view of 1920 wins, and
    // the width is 2104.
    window.width = static_cast<u16>(std::max<u32>(HexesWidth(mapWidth), viewWidth) + RightMargin);
    window.height = static_cast<u16>(std::max<u32>(HexesHeight(mapHeight), viewHeight));
    // For x = 1820 this is column 3, with 1820 - 1536 = 284 left for offsetX.
    window.firstColumn = x / TileSize;
    window.firstRow = y / TileSize;
    window.offsetX = x % TileSize;
    window.offsetY = y % TileSize;
    window.columns = TileCount(window.width, window.offsetX);
    window.rows = TileCount(window.height, window.offsetY);
    return window;
}

// Column 3, row 1 gives 1 * 7 + 3 + 1 = 11, so mapa_11.
std::string MapBackground::TileFileName(u32 column, u32 row) { return "mapa_" + std::to_string(row * TilesPerRow + column + 1); }

MapBackground::MapBackground(u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight)
{
    const MapWindow window = WindowOf(GameModeSettings::Instance()->CampaignId(), mapWidth, mapHeight, viewWidth, viewHeight);
    windowWidth_ = window.width;
    windowHeight_ = window.height;
    firstColumn_ = window.firstColumn;
    firstRow_ = window.firstRow;
    offsetX_ = window.offsetX;
    offsetY_ = window.offsetY;
    columns_ = window.columns;
    rows_ = window.rows;
    tiles_ = std::make_unique<TileGrid>(columns_, rows_, "Main");
    for (u8 i = 0; i < columns_; ++i)
        for (u8 j = 0; j < rows_; ++j)
            tiles_->Entry(i, j).name = TileName(i, j);
}

void MapBackground::SetViewOrigin(u16 x, u16 y)
{
    viewX_ = x + offsetX_;
    viewY_ = y + offsetY_;
    UpdateVisibleTiles();
}

void MapBackground::UpdateVisibleTiles()
{
    const std::array<u8, 4> range = {0, 0, static_cast<u8>(columns_ - 1), static_cast<u8>(rows_ - 1)};
    // Equal first and last indices mean released; once a grid of several tiles is loaded, later
    // scrolling loads nothing more.
    if (visible_[0] == visible_[2] && visible_[1] == visible_[3])
        for (u8 i = range[0]; i <= range[2] && i < columns_; ++i)
            for (u8 j = range[1]; j <= range[3] && j < rows_; ++j)
                tiles_->LoadTileTexture(i, j);
    visible_ = range;
}

void MapBackground::PositionTiles()
{
    const GLayerManager* layers = GLayerManager::Instance();
    // With viewX_ at 284, column 0 starts 284 pixels left of the view's edge and column 1 starts
    // 228 pixels right of it.
    for (u8 i = visible_[0]; i <= visible_[2] && i < columns_; ++i)
        for (u8 j = visible_[1]; j <= visible_[3] && j < rows_; ++j)
            tiles_->TileAt(i, j)->Shape()->SetPosition(layers->ViewLeft() + layers->PixelsToWorldX(TileSize * i - viewX_),
                                                       layers->ViewTopEdge() + layers->PixelsToWorldY(TileSize * j - viewY_));
}

void MapBackground::ReleaseTiles()
{
    tiles_->ReleaseAll();
    visible_ = {0, 0, 0, 0};
}

std::string MapBackground::TileName(u8 i, u8 j) const { return TileFileName(firstColumn_ + i, firstRow_ + j); }
