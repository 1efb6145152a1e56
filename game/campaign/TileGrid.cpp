/*
 * Keeps the textures and sprites of a grid of picture tiles. LoadTileTexture fills a tile's
 * texture; TileAt hands out its sprite, made with whatever texture the tile holds at that moment,
 * without loading one. A sprite made before its texture is therefore bare, and TileAt replaces it
 * once the texture is there.
 */
#include "campaign/TileGrid.h"

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <cstdio>

namespace {
constexpr i32 TilePixels = 512;

bool HasTexture(const Sprite& sprite)
{
    const auto layer = sprite.GetTextureMaterial();
    return layer && layer->texture;
}
} // namespace

// Defaulted here because the header only forward-declares Sprite, and unique_ptr needs the full
// type to delete it.
TileEntry::TileEntry() = default;
TileEntry::~TileEntry() = default;
TileEntry::TileEntry(TileEntry&&) noexcept = default;
TileEntry& TileEntry::operator=(TileEntry&&) noexcept = default;

TileGrid::TileGrid(u8 columns, u8 rows, std::string directory)
    : entries_(columns), columns_(columns), rows_(rows), directory_(std::move(directory))
{
    for (std::vector<TileEntry>& column : entries_)
        column.resize(rows);
}

// Without a layer manager there is no layer to leave, and the members just free themselves.
TileGrid::~TileGrid()
{
    if (GLayerManager::Exists())
        ReleaseAll();
}

void TileGrid::LoadTileTexture(u8 i, u8 j)
{
    TileEntry& entry = Entry(i, j);
    if (entry.texture)
        return;
    const std::string path = directory_ + "/" + entry.name + ".tex";
    Ostrel::RefPtr<Ostrel::BitmapTextureData> texture = Ostrel::AssetLoader::Instance()->Load<Ostrel::BitmapTextureData>(path);
    if (texture && texture->IsLoaded()) {
        entry.texture = texture;
        return;
    }
    if (!entry.missingLogged)
        std::fprintf(stderr, "WARNING (Campaign): the world picture tile \"%s\" cannot be read; drawn untextured\n",
                     path.c_str());
    // Only the warning is limited to once: the texture stays null, so a later call tries the file
    // again.
    entry.missingLogged = true;
}

Sprite* TileGrid::TileAt(u8 i, u8 j)
{
    TileEntry& entry = Entry(i, j);
    if (!entry.sprite || !HasTexture(*entry.sprite))
        MakeTileSprite(i, j);
    return entry.sprite.get();
}

void TileGrid::MakeTileSprite(u8 i, u8 j)
{
    TileEntry& entry = Entry(i, j);
    GLayerManager* layers = GLayerManager::Instance();
    if (entry.sprite) {
        // A new sprite would be just as bare, so the old one stays.
        if (!entry.texture)
            return;
        // The shape leaves the layer before its sprite is deleted; a pointer from an earlier
        // TileAt is not valid after this.
        layers->RemoveNodeRef(Layer, entry.sprite->Shape());
        entry.sprite.reset();
    }
    entry.sprite = std::make_unique<Sprite>(entry.texture, 0.0f, 0.0f, 1.0f, 1.0f, layers->PixelsToWorldX(TilePixels),
                                            layers->PixelsToWorldY(TilePixels));
    layers->AddNodeRef(Layer, entry.sprite->Shape());
}

void TileGrid::ReleaseTile(u8 i, u8 j)
{
    TileEntry& entry = Entry(i, j);
    if (entry.sprite) {
        GLayerManager::Instance()->RemoveNodeRef(Layer, entry.sprite->Shape());
        entry.sprite.reset();
    }
    entry.texture = nullptr;
}

void TileGrid::ReleaseAll()
{
    for (u8 i = 0; i < columns_; ++i)
        for (u8 j = 0; j < rows_; ++j)
            ReleaseTile(i, j);
}
