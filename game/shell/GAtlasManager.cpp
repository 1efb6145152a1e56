/*
 * Keeps one slot per atlas id and cuts new sprites and world sizes from the loaded atlases.
 * LoadAtlas fills a slot and, for the ids in SharedKinds, also files an appearance under the same
 * id; unloading drops both. MakeSprite reads these two stores, so an atlas has to be loaded before
 * its frames can be shown. Sizes come from the atlas's frame table below id 44 and from fixed
 * design sizes from there on. Backgrounds bypass the slots and go straight to the asset loader.
 */
#include "shell/GAtlasManager.h"

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "render/Material.h"
#include "render/TextureMaterial.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"

#include <cstdio>
#include <string>

using Ostrel::RefPtr;
using Ostrel::Vector2;

namespace {
// The position is the atlas id, so entries cannot be moved or removed: Army0 must stay at 8 to
// match FirstArmy, and the null keeps id 5 as a hole.
constexpr const char* AtlasNames[GAtlasManager::AtlasCount] = {
    "CityBuildings", "CityIcons", "CityBG", "ArmySpy", "ArmyManagement", nullptr, "Interface", "Cursors",
    "Army0", "Army1", "Army2", "Army3", "Army4", "Army5", "Army6", "Army7",
    "Army8", "Army9", "Army10", "Army11", "Army12", "Army13", "Army14", "Army15",
    "ArmyNeutral", "BattleAttack", "BattleBG", "BattleBridge", "BattleHex", "BattleMark", "BattlePath", "CamBorders",
    "CamIcons", "CamSelection", "CamUnits", "Tribute", "Diplomacy", "MenuCampaign", "MenuCredits", "MenuMain",
    "MenuOptions", "MenuSingleBattle", "MenuTutorial", "MenuSelection", "Minimap", "Assyria", "AssyriaLarge", "Babylon",
    "BabylonLarge", "Quelmar", "QuelmarLarge", "Hitties", "Los", "Macedonia", "MacedoniaLarge", "Main",
    "Peace", "PersianLarge", "Persians", "Seacontrol", "Victory",
};

// Indexed by background id; 0 and 6 share one picture, as do 10 and 11.
constexpr const char* BackgroundNames[] = {
    "main", "campaign", "options", "selection", "single_battle", "tutorial", "main", "splash",
    "battle", "city", "diplomacy", "diplomacy", "army_management", "army_spy",
};

// Atlases whose frames are drawn in large numbers through one shared appearance.
struct SharedAppearanceKind {
    AtlasId id;
    i32 envMode; // 0 replace, 1 modulate
    // MakeSprite uses the appearance only when this is 1 and the id is at least FirstPicture,
    // which of the ids listed below leaves the Minimap.
    u8 shared;
};
constexpr SharedAppearanceKind SharedKinds[] = {
    {7, 0, 1}, {27, 0, 1}, {28, 0, 1}, {31, 0, 1}, {32, 1, 0}, {33, 1, 0}, {44, 0, 1},
};

// Design sizes (480 x 320 grid) of the fixed pictures 45..60; the Minimap's marks are 44.
struct DesignSize {
    u16 w;
    u16 h;
};
// Indexed by id - 45, one entry for each id up to 60; id 52 takes entry 7, which is 215 x 208.
constexpr DesignSize PictureSizes[] = {
    {242, 208}, {256, 156}, {256, 173}, {256, 157}, {241, 208}, {217, 208}, {256, 128}, {215, 208},
    {209, 208}, {186, 208}, {215, 208}, {240, 208}, {256, 164}, {151, 208}, {256, 186}, {256, 187},
};
constexpr u16 LastMinimapArmyFrame = 16;
// One design pixel in screen pixels of a 1024-wide, 768-high screen.
constexpr f32 DesignScaleX = 2.133333444595337f;
constexpr f32 DesignScaleY = 1.875f;

// The interface and city-icon atlases' textures are 1024 and 512 pixels square; their frames are
// cut half a texel inside so that filtering never picks up a neighbour.
f32 HalfTexelInset(AtlasId id)
{
    if (id == AtlasIds::Interface)
        return 0.5f / 1024.0f;
    if (id == AtlasIds::CamIcons)
        return 0.5f / 512.0f;
    return 0.0f;
}

const SharedAppearanceKind* FindSharedKind(AtlasId id)
{
    for (const SharedAppearanceKind& kind : SharedKinds)
        if (kind.id == id)
            return &kind;
    return nullptr;
}

bool IsValidAtlas(AtlasId id)
{
    return id < GAtlasManager::AtlasCount && AtlasNames[id] != nullptr;
}

// The id must have passed IsValidAtlas, since a null name cannot be appended to a string.
std::string AtlasFile(AtlasId id)
{
    return std::string("atlas/") + AtlasNames[id] + ".atl";
}

RefPtr<Ostrel::ITexture> LoadBitmap(const std::string& name)
{
    return Ostrel::AssetLoader::Instance()->Load<Ostrel::BitmapTextureData>(name);
}
} // namespace

const char* GAtlasManager::AtlasName(AtlasId id)
{
    return id < AtlasCount ? AtlasNames[id] : nullptr;
}

const char* GAtlasManager::BackgroundName(BackgroundId id)
{
    return id < std::size(BackgroundNames) ? BackgroundNames[id] : "main";
}

void GAtlasManager::Init()
{
    for (RefPtr<Ostrel::TextureAtlasData>& slot : atlases_)
        slot = nullptr;
    LoadAtlas(AtlasIds::Interface);
    LoadAtlas(AtlasIds::Cursors);
}

void GAtlasManager::LoadAtlas(AtlasId id)
{
    if (!IsValidAtlas(id))
        return;
    atlases_[id] = Ostrel::AssetLoader::Instance()->Load<Ostrel::TextureAtlasData>(AtlasFile(id));
    // The slot is filled first because the appearance takes its texture from there. An appearance
    // that already exists is kept, so loading again does not replace one that sprites may be
    // using.
    if (atlases_[id] && FindSharedKind(id) && appearances_.count(id) == 0)
        BuildSharedAppearance(id);
}

void GAtlasManager::BuildSharedAppearance(AtlasId id)
{
    // Not null here: LoadAtlas has already found the id in the table.
    const SharedAppearanceKind* kind = FindSharedKind(id);
    appearances_.emplace(id, AtlasAppearanceEntry(MakeAtlasAppearance(id, {255, 255, 255, 255}, kind->envMode == 1),
                                                  kind->shared));
}

RefPtr<Ostrel::Appearance> GAtlasManager::MakeAtlasAppearance(AtlasId id, Ostrel::Colour colour, bool modulate) const
{
    constexpr i32 ModulateMode = 1;
    RefPtr<Ostrel::Appearance> appearance = new Ostrel::Appearance();
    RefPtr<Ostrel::Material> material = new Ostrel::Material();
    material->blend = 1;
    material->blendMode = 2;
    material->background = colour;
    appearance->material = material;
    // An atlas that failed to parse keeps its slot but has no texture to file.
    if (RefPtr<Ostrel::ITexture> texture = AtlasTexture(id)) {
        RefPtr<Ostrel::TextureMaterial> layer = new Ostrel::TextureMaterial(texture);
        if (modulate)
            layer->envMode = ModulateMode;
        appearance->textureMaterials[texture->LayerKey()] = layer;
    }
    return appearance;
}

// Slot and appearance go together; if the appearance stayed, the next LoadAtlas would find it and
// not build one over the newly loaded texture.
void GAtlasManager::UnloadAtlas(AtlasId id)
{
    if (id >= AtlasCount)
        return;
    atlases_[id] = nullptr;
    appearances_.erase(id);
}

void GAtlasManager::UnloadAll()
{
    for (RefPtr<Ostrel::TextureAtlasData>& slot : atlases_)
        slot = nullptr;
    appearances_.clear();
}

bool GAtlasManager::IsLoaded(AtlasId id) const
{
    return id < AtlasCount && atlases_[id];
}

RefPtr<Ostrel::TextureAtlasData> GAtlasManager::Atlas(AtlasId id) const
{
    return id < AtlasCount ? atlases_[id] : nullptr;
}

// Null both for an atlas that is not loaded and for a loaded one without a texture.
RefPtr<Ostrel::ITexture> GAtlasManager::AtlasTexture(AtlasId id) const
{
    const RefPtr<Ostrel::TextureAtlasData> atlas = Atlas(id);
    return atlas ? atlas->Texture() : nullptr;
}

RefPtr<Ostrel::Appearance> GAtlasManager::SharedAppearance(AtlasId id) const
{
    const auto entry = appearances_.find(id);
    return entry == appearances_.end() ? nullptr : entry->second.appearance;
}

Vector2 GAtlasManager::AtlasFrameSize(AtlasId id, u16 frame) const
{
    const RefPtr<Ostrel::TextureAtlasData> atlas = Atlas(id);
    if (!atlas)
        return {};
    const Ostrel::AtlasFrame& size = atlas->Frame(frame);
    const GLayerManager* layers = GLayerManager::Instance();
    return {layers->PixelsToWorldX(static_cast<i32>(size.width)), layers->PixelsToWorldY(static_cast<i32>(size.height))};
}

// From id 44 on the atlas is not consulted, so these sizes are available before it is loaded.
// Minimap frames up to 16 are 8 x 8 design pixels and later ones 8 x 9.
Vector2 GAtlasManager::FrameSize(AtlasId id, u16 frame) const
{
    if (id < AtlasIds::FirstPicture)
        return AtlasFrameSize(id, frame);
    if (id > AtlasIds::Last)
        return {};
    DesignSize size{8, static_cast<u16>(frame > LastMinimapArmyFrame ? 9 : 8)};
    // The Minimap itself must not get here, as its index would be -1.
    if (id > AtlasIds::Minimap)
        size = PictureSizes[id - AtlasIds::Minimap - 1];
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 width = layers->PixelsToWorldX(size.w) * DesignScaleX;
    const f32 height = layers->PixelsToWorldY(size.h) * DesignScaleY;
    return {width, height};
}

// On false, width and height are left untouched. The Minimap is refused because its size depends
// on the frame.
bool GAtlasManager::PictureDesignSize(AtlasId id, u16& width, u16& height)
{
    if (id <= AtlasIds::Minimap || id > AtlasIds::Last)
        return false;
    width = PictureSizes[id - AtlasIds::Minimap - 1].w;
    height = PictureSizes[id - AtlasIds::Minimap - 1].h;
    return true;
}

Sprite* GAtlasManager::MakeSprite(AtlasId id, u16 frame, u8 ownAppearance) const
{
    const RefPtr<Ostrel::TextureAtlasData> atlas = Atlas(id);
    if (!atlas) {
        // Callers use the result without a null check, so a missing atlas still yields a sprite,
        // without a texture and with zero size.
        std::fprintf(stderr, "Atlas %u is not loaded: frame %u has no picture\n", static_cast<unsigned>(id),
                     static_cast<unsigned>(frame));
        return new Sprite(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    const Ostrel::AtlasRegion& region = atlas->Region(frame);
    const Vector2 size = FrameSize(id, frame);
    if (id < AtlasIds::FirstPicture) {
        // Pulls all four edges inwards: an interface frame from u 0.25 to 0.5 is sampled from
        // about 0.2505 to 0.4995. Sprites from these lower ids ignore ownAppearance.
        const f32 d = HalfTexelInset(id);
        return new Sprite(atlas->Texture(), region.u0 + d, region.v0 + d, region.u1 - d, region.v1 - d, size.x, size.y);
    }
    const auto entry = appearances_.find(id);
    // Sprites made here hold one common appearance, so a colour set through it would show on all
    // of them; a caller that wants to tint a single sprite passes a non-zero ownAppearance.
    if (ownAppearance == 0 && entry != appearances_.end() && entry->second.shared == 1)
        return new Sprite(region.u0, region.v0, region.u1, region.v1, size.x, size.y, entry->second.appearance);
    return new Sprite(atlas->Texture(), region.u0, region.v0, region.u1, region.v1, size.x, size.y);
}

// The new group belongs to the caller, which stretches it to the size it needs, as UnitListPanel
// does.
SpriteGroup* GAtlasManager::MakePanelBackground() const
{
    constexpr u16 PanelFrame = 52;
    auto* group = new SpriteGroup(0.0f, 0.0f);
    group->AddAt(MakeSprite(AtlasIds::Interface, PanelFrame, 0), 0.0f, 0.0f);
    return group;
}

SpriteGroup* GAtlasManager::LoadBackground(BackgroundId id, u8 variant) const
{
    constexpr u8 NoVariant = 255;
    const GLayerManager* layers = GLayerManager::Instance();
    auto* group = new SpriteGroup(layers->ViewLeft(), layers->ViewTopEdge());
    // Any height other than 768 uses the smaller set, whose lower picture is 128 rows high instead
    // of 256.
    const bool tall = static_cast<i32>(ScreenHeight()) == 768;
    std::string base = std::string(tall ? "bg768/" : "bg600/") + BackgroundName(id);
    // The variant goes before the B of the lower part: background 9 with variant 2 on a 768-high
    // screen reads bg768/city2.tex and bg768/city2B.tex.
    if (variant != NoVariant)
        base += std::to_string(variant);
    const RefPtr<Ostrel::ITexture> upper = LoadBitmap(base + ".tex");
    const RefPtr<Ostrel::ITexture> lower = LoadBitmap(base + "B.tex");
    const f32 width = layers->PixelsToWorldX(1024);
    // The upper picture has to be added first, since AddBelow places the second one beneath it;
    // 512 and 256 rows together fill the 768.
    group->AddBelow(new Sprite(upper, 0.0f, 0.0f, 1.0f, 1.0f, width, layers->PixelsToWorldY(512)));
    group->AddBelow(new Sprite(lower, 0.0f, 0.0f, 1.0f, 1.0f, width, layers->PixelsToWorldY(tall ? 256 : 128)));
    return group;
}
