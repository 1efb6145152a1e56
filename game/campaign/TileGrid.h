#pragma once
// The tiles of a campaign's window of the world picture: per tile its file name, its texture
// (loaded on demand) and its sprite on layer 0 (made lazily). A tile missing from the package is
// drawn untextured and logged once.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "render/ITexture.h"

#include <memory>
#include <string>
#include <vector>

class Sprite;

struct TileEntry {
    TileEntry();
    ~TileEntry();
    TileEntry(TileEntry&&) noexcept;
    TileEntry& operator=(TileEntry&&) noexcept;

    std::string name;
    std::unique_ptr<Sprite> sprite;
    Ostrel::RefPtr<Ostrel::ITexture> texture;
    bool missingLogged = false;
};

class TileGrid {
public:
    static constexpr u8 Layer = 0;

    TileGrid(u8 columns, u8 rows, std::string directory);
    ~TileGrid();
    TileGrid(const TileGrid&) = delete;
    TileGrid& operator=(const TileGrid&) = delete;

    u8 Columns() const { return columns_; }
    u8 Rows() const { return rows_; }
    const std::string& Directory() const { return directory_; }
    TileEntry& Entry(u8 i, u8 j) { return entries_[i][j]; }

    // Reads directory/name.tex unless the tile holds its texture already.
    void LoadTileTexture(u8 i, u8 j);
    // The tile's sprite, made first when it has none or has none on a texture.
    Sprite* TileAt(u8 i, u8 j);
    // A new sprite of 512 x 512 pixels on the texture (untextured without one), on layer 0.
    void MakeTileSprite(u8 i, u8 j);
    // The sprite leaves layer 0 and is deleted; the texture is released.
    void ReleaseTile(u8 i, u8 j);
    void ReleaseAll();

private:
    std::vector<std::vector<TileEntry>> entries_;
    u8 columns_;
    u8 rows_;
    std::string directory_;
};
