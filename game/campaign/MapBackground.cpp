#include "campaign/MapBackground.h"

#include "campaign/GameModeSettings.h"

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
    const u32 rest = offset == 0 ? span : span + offset - MapBackground::TileSize;
    return static_cast<u8>((offset > 0 ? 1 : 0) + rest / MapBackground::TileSize +
                           (rest % MapBackground::TileSize > 0 ? 1 : 0));
}

} // namespace

u16 MapBackground::WindowOffsetX(u32 campaignId)
{
    return campaignId < Offsets.size() ? Offsets[campaignId].x : 0;
}

u16 MapBackground::WindowOffsetY(u32 campaignId)
{
    return campaignId < Offsets.size() ? Offsets[campaignId].y : 0;
}

MapBackground::MapBackground(u8 mapWidth, u8 mapHeight, u16 viewWidth, u16 viewHeight)
{
    const u32 campaign = GameModeSettings::Instance()->CampaignId();
    const u32 width = std::max<u32>(HexesWidth(mapWidth), viewWidth) + RightMargin;
    const u32 height = std::max<u32>(HexesHeight(mapHeight), viewHeight);
    windowWidth_ = static_cast<u16>(width);
    windowHeight_ = static_cast<u16>(height);
    const u16 x = WindowOffsetX(campaign);
    const u16 y = WindowOffsetY(campaign);
    firstColumn_ = x / TileSize;
    firstRow_ = y / TileSize;
    columns_ = TileCount(width, x % TileSize);
    rows_ = TileCount(height, y % TileSize);
}

std::string MapBackground::TileName(u8 i, u8 j) const
{
    return "mapa_" + std::to_string((firstRow_ + j) * TilesPerRow + (firstColumn_ + i) + 1);
}
