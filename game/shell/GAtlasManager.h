#pragma once
// Every picture of the game comes through here: texture atlases named by a small id, loaded and
// unloaded for the screens, sprites cut from their frames, the world size of a frame, shared
// appearances for the atlases drawn in large numbers, and the screens' full-screen backgrounds.
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "render/Appearance.h"
#include "render/ITexture.h"
#include "scene2d/TextureAtlasData.h"

#include <array>
#include <map>

class Sprite;
class SpriteGroup;

// Atlas ids 0..60; atlas id n is read from "atlas/" + AtlasName(n) + ".atl".
using AtlasId = u8;

// Atlas ids the interface code names; the rest are listed in GAtlasManager::AtlasName.
namespace AtlasIds {
enum : AtlasId {
    Interface = 6,
    Cursors = 7,
    CamBorders = 31,
    CamIcons = 32,
    CamSelection = 33,
    CamUnits = 34,
    FirstArmy = 8, // + the player's index 0..15
    Minimap = 44,
    FirstPicture = 44, // 44..60 are pictures of fixed size
    Last = 60,
};
} // namespace AtlasIds

// Screens by background picture: "bg768/" or "bg600/" + name [+ variant] + ".tex", and the
// same + "B" for the lower part.
using BackgroundId = u8;
namespace BackgroundIds {
enum : BackgroundId {
    Campaign = 1,
    Options = 2,
    Selection = 3,
    SingleBattle = 4,
    Tutorial = 5,
    Main = 6,
    Splash = 7,
    Battle = 8,
    City = 9,
    Diplomacy = 10,
    DiplomacyToo = 11,
    ArmyManagement = 12,
    ArmySpy = 13,
};
} // namespace BackgroundIds

struct AtlasAppearanceEntry {
    AtlasAppearanceEntry(Ostrel::RefPtr<Ostrel::Appearance> appearance, u8 shared)
        : appearance(std::move(appearance)), shared(shared)
    {
    }
    Ostrel::RefPtr<Ostrel::Appearance> appearance;
    u8 shared;
};

class GAtlasManager : public Ostrel::Singleton<GAtlasManager> {
public:
    static constexpr u32 AtlasCount = 61;

    // The atlas's name; null for id 5 and ids above 60.
    static const char* AtlasName(AtlasId id);
    // The background's name; "main" for ids without one.
    static const char* BackgroundName(BackgroundId id);

    GAtlasManager() = default;
    ~GAtlasManager() { UnloadAll(); }
    GAtlasManager(const GAtlasManager&) = delete;
    GAtlasManager& operator=(const GAtlasManager&) = delete;

    // Empties every slot, then loads the interface and cursor atlases.
    void Init();
    // Loads the atlas through the asset cache (a loaded one comes back from the cache) and builds
    // its shared appearance when it has one; id 5 and ids above 60 do nothing.
    void LoadAtlas(AtlasId id);
    void UnloadAtlas(AtlasId id);
    void UnloadAll();
    bool IsLoaded(AtlasId id) const;
    // The slot's atlas; empty when not loaded.
    Ostrel::RefPtr<Ostrel::TextureAtlasData> Atlas(AtlasId id) const;
    Ostrel::RefPtr<Ostrel::ITexture> AtlasTexture(AtlasId id) const;
    // The shared appearance of atlases 7, 27, 28, 31, 32, 33 and 44 once loaded; empty otherwise.
    Ostrel::RefPtr<Ostrel::Appearance> SharedAppearance(AtlasId id) const;
    // A new blended appearance (blend mode 2, source alpha) over the atlas's texture, in the colour,
    // its texture layer modulated or not; untextured while the atlas is not loaded.
    Ostrel::RefPtr<Ostrel::Appearance> MakeAtlasAppearance(AtlasId id, Ostrel::Colour colour, bool modulate) const;
    // The frame's size in world units: from the atlas's frame table for ids below 44 (0 x 0 past
    // its end), fixed design sizes for the pictures 44..60.
    Ostrel::Vector2 FrameSize(AtlasId id, u16 frame) const;
    // The design size (pixels of the 480 x 320 grid) of the campaign pictures 45..60, false for
    // any other id.
    static bool PictureDesignSize(AtlasId id, u16& width, u16& height);
    // A new sprite of the frame at (0, 0), owned by the caller. ownAppearance 0 puts a Minimap
    // frame on the atlas's shared appearance.
    Sprite* MakeSprite(AtlasId id, u16 frame, u8 ownAppearance) const;
    // A group at (0, 0) holding the stretchable panel picture (interface frame 52).
    SpriteGroup* MakePanelBackground() const;
    // The screen's background: a group at the view's top-left corner holding the upper picture
    // (sprite 0) and the lower one beneath it (sprite 1). variant 255 means none.
    SpriteGroup* LoadBackground(BackgroundId id, u8 variant) const;

private:
    void BuildSharedAppearance(AtlasId id);
    // The frame-table size in pixels, converted without further factors.
    Ostrel::Vector2 AtlasFrameSize(AtlasId id, u16 frame) const;

    std::array<Ostrel::RefPtr<Ostrel::TextureAtlasData>, AtlasCount> atlases_;
    std::map<u32, AtlasAppearanceEntry> appearances_;
};
