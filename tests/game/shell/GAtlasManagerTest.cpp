/*
 * Tests how atlases are loaded, shared and cut into sprites, and which background pictures a
 * screen gets. Atlas and texture files are built in a memory filesystem that is plugged into the
 * asset loader singleton, so no data folder is needed. Sizes are compared in world units, where
 * 768 pixels of a 768-pixel-high screen make one unit. The background tests need no OpenGL and add
 * no pictures; they check which paths are asked for and where the quads stand.
 */
#include "render/AssetCaches.h"
#include "render/AssetLoader.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "support/GlTestScreen.h"
#include "support/HeadlessRenderer.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>

#include <cstring>

using Ostrel::RefPtr;

namespace {

// An atlas whose regions are shown uncut, in contrast to the interface and the map icons.
constexpr AtlasId CamSelectionAtlas = 33;

// Part of a texture in fractions of its size, from the upper left (u0, v0) to the lower right (u1,
// v1).
struct Region {
    f32 u0, v0, u1, v1;
};
// The size in pixels at which a frame is shown. It is stored apart from the region and need not
// match the texels the region covers.
struct FrameSize {
    u32 width, height;
};

// Appends the lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<u8>& out, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

// Writes the float's bit pattern, not its rounded value: 0.5 is 0x3F000000 and becomes 00 00 00
// 3F.
void PutF32(std::vector<u8>& out, f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// An atlas file: regions and frame sizes in index order over the texture file.
std::vector<u8> AtlasFile(const std::string& texture, const std::vector<Region>& regions,
                          const std::vector<FrameSize>& frames)
{
    // The file opens with a four-byte tag, the number of regions and the texture's path; the
    // region records follow.
    std::vector<u8> out{'a', 't', 'l', 0};
    PutU32(out, static_cast<u32>(regions.size()));
    // The path has a single length byte before it and no terminator, so it must be shorter than
    // 256 characters.
    out.push_back(static_cast<u8>(texture.size()));
    out.insert(out.end(), texture.begin(), texture.end());
    for (u32 i = 0; i < regions.size(); ++i) {
        // Each region record carries its own index before the four coordinates, 20 bytes in all.
        PutU32(out, i);
        for (f32 value : {regions[i].u0, regions[i].v0, regions[i].u1, regions[i].v1})
            PutF32(out, value);
    }
    // A second tag opens the frame table, which has its own count, so it may hold more or fewer
    // entries than the regions.
    out.insert(out.end(), {'i', 'd', 'i', 0});
    PutU32(out, static_cast<u32>(frames.size()));
    for (u32 i = 0; i < frames.size(); ++i) {
        PutU32(out, i);
        PutU32(out, frames[i].width);
        PutU32(out, frames[i].height);
    }
    return out;
}

// The asset loader reading from memory.
class MemoryAssets {
public:
    MemoryAssets()
    {
        Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
        // The loader keeps using this filesystem until the destructor detaches it, so a
        // MemoryAssets has to outlive all loading done in its test.
        loader->SetFileSystem(&files);
        loader->SetEnabled(true);
    }
    ~MemoryAssets()
    {
        // The managers that hold atlases go first, then the cached assets, and last the loader is
        // detached from files, which is destroyed right after this body.
        GAtlasManager::DeleteInstance();
        GLayerManager::DeleteInstance();
        Ostrel::AssetCaches::ClearAll();
        Ostrel::AssetLoader* loader = Ostrel::AssetLoader::Instance();
        loader->SetFileSystem(nullptr);
        loader->SetEnabled(false);
    }
    testsupport::MemoryFilesystem files;
};

// Atlases in memory on a 1024 x 768 OpenGL screen: the interface atlas with a quarter-texture
// frame, the cursors, the minimap, a campaign picture and the map icons.
class GAtlasManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen_.Ready());
        // Sixteen pixels fill the 4 x 4 texture with one colour; the tests look at coordinates and
        // sizes, not at the picture.
        std::vector<Ostrel::Colour> pixels(16, Ostrel::Colour{200, 100, 50, 255});
        assets_.files.AddFile("atlas/t.tga", testsupport::MakeTga(4, 4, pixels));
        // Two neighbouring quarters of the texture. Frame 1 starts at u 0.5, which lets the tests
        // tell a shifted left edge from an untouched one.
        const std::vector<Region> regions{{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.0f, 1.0f, 0.5f}};
        const std::vector<FrameSize> frames{{64, 32}, {46, 46}};
        // The atlases share the same contents, so differences between their sprites come from the
        // manager's rules for each atlas.
        for (const char* name : {"Interface", "Cursors", "Minimap", "Assyria", "CamIcons", "CamSelection"})
            assets_.files.AddFile(std::string("atlas/") + name + ".atl", AtlasFile("atlas/t.tga", regions, frames));
    }
    GAtlasManager* atlases() { return GAtlasManager::Instance(); }
    // The expected world size of n pixels on this screen: 64 pixels give 64 / 768, about 0.083.
    static f32 Pixels(u32 n) { return static_cast<f32>(n) / 768.0f; }

    // Declared before assets_ and so destroyed after it: the textures are released while the
    // OpenGL screen still exists.
    testsupport::GlTestScreen screen_{1024, 768};
    MemoryAssets assets_;
};

TEST_F(GAtlasManagerTest, InitLoadsTheInterfaceAndTheCursors)
{
    atlases()->Init();
    EXPECT_TRUE(atlases()->IsLoaded(AtlasIds::Interface));
    EXPECT_TRUE(atlases()->IsLoaded(AtlasIds::Cursors));
    EXPECT_FALSE(atlases()->IsLoaded(AtlasIds::Minimap));
    EXPECT_TRUE(atlases()->SharedAppearance(AtlasIds::Cursors));
    // The interface is loaded, yet unlike the cursors it has no shared appearance.
    EXPECT_FALSE(atlases()->SharedAppearance(AtlasIds::Interface));
    EXPECT_TRUE(atlases()->AtlasTexture(AtlasIds::Interface)->IsLoaded());
    atlases()->UnloadAll();
    EXPECT_FALSE(atlases()->IsLoaded(AtlasIds::Interface));
    EXPECT_FALSE(atlases()->SharedAppearance(AtlasIds::Cursors));
}

TEST_F(GAtlasManagerTest, IdsWithoutAnAtlasChangeNothing)
{
    // Neither id has an atlas name. The loop then goes through the whole range, to show that the
    // calls did not load some other atlas instead.
    atlases()->LoadAtlas(5);
    atlases()->LoadAtlas(61);
    atlases()->UnloadAtlas(61);
    for (AtlasId id = 0; id < GAtlasManager::AtlasCount; ++id)
        EXPECT_FALSE(atlases()->IsLoaded(id)) << int(id);
    EXPECT_FALSE(atlases()->IsLoaded(61));
    EXPECT_EQ(GAtlasManager::AtlasName(5), nullptr);
    EXPECT_EQ(GAtlasManager::AtlasName(61), nullptr);
}

TEST_F(GAtlasManagerTest, TheSharedAppearanceIsMadeOnceAndAgainAfterAnUnload)
{
    atlases()->LoadAtlas(AtlasIds::Cursors);
    // Holding this reference keeps the first appearance alive after the unload, so a new one
    // cannot get the same address and the comparison further down is sound.
    const RefPtr<Ostrel::Appearance> first = atlases()->SharedAppearance(AtlasIds::Cursors);
    // Loading an atlas that is already loaded must keep the appearance, since existing sprites may
    // be using it.
    atlases()->LoadAtlas(AtlasIds::Cursors);
    EXPECT_EQ(atlases()->SharedAppearance(AtlasIds::Cursors), first);
    ASSERT_TRUE(first->material);
    EXPECT_EQ(first->material->blend, 1);
    EXPECT_EQ(first->material->blendMode, 2);
    const RefPtr<Ostrel::ITexture> texture = atlases()->AtlasTexture(AtlasIds::Cursors);
    // The appearance stores its texture materials under the texture's layer key; at() throws if
    // the atlas texture has no entry there.
    const auto* layer = dynamic_cast<Ostrel::TextureMaterial*>(first->textureMaterials.at(texture->LayerKey()).Get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->envMode, 0); // replace

    atlases()->UnloadAtlas(AtlasIds::Cursors);
    EXPECT_FALSE(atlases()->IsLoaded(AtlasIds::Cursors));
    EXPECT_FALSE(atlases()->SharedAppearance(AtlasIds::Cursors));
    atlases()->LoadAtlas(AtlasIds::Cursors);
    EXPECT_TRUE(atlases()->SharedAppearance(AtlasIds::Cursors));
    EXPECT_NE(atlases()->SharedAppearance(AtlasIds::Cursors), first);

    // The map icons' appearance modulates its texture by the sprites' colours.
    atlases()->LoadAtlas(AtlasIds::CamIcons);
    const RefPtr<Ostrel::Appearance> icons = atlases()->SharedAppearance(AtlasIds::CamIcons);
    ASSERT_TRUE(icons);
    EXPECT_EQ(dynamic_cast<Ostrel::TextureMaterial*>(icons->textureMaterials.begin()->second.Get())->envMode, 1);
}

TEST_F(GAtlasManagerTest, FrameSizesComeFromTheFrameTableOrTheFixedPictureSizes)
{
    atlases()->LoadAtlas(AtlasIds::Interface);
    EXPECT_EQ(atlases()->FrameSize(AtlasIds::Interface, 0), Ostrel::Vector2(Pixels(64), Pixels(32)));
    // The table has only frames 0 and 1; an index past its end gives a zero size, not an error.
    EXPECT_EQ(atlases()->FrameSize(AtlasIds::Interface, 2), Ostrel::Vector2(0.0f, 0.0f));

    GLayerManager* layers = GLayerManager::Instance();
    // Minimap sizes are fixed pixel sizes times a factor for each axis. The two-entry frame table
    // has no part in them: frame 16 is 8 x 8 before scaling and frame 17 is 8 x 9.
    const f32 eight = layers->PixelsToWorldX(8) * 2.133333444595337f;
    EXPECT_EQ(atlases()->FrameSize(AtlasIds::Minimap, 16), Ostrel::Vector2(eight, layers->PixelsToWorldY(8) * 1.875f));
    EXPECT_EQ(atlases()->FrameSize(AtlasIds::Minimap, 17), Ostrel::Vector2(eight, layers->PixelsToWorldY(9) * 1.875f));
    // Pictures do not need their atlas loaded, and every frame has the picture's size.
    for (u16 frame : {0, 7}) {
        const Ostrel::Vector2 size = atlases()->FrameSize(45, frame);
        // 242 x 208 pixels become about 0.672 x 0.508 world units.
        EXPECT_FLOAT_EQ(size.x, 242.0f / 768.0f * 2.133333444595337f);
        EXPECT_FLOAT_EQ(size.y, 208.0f / 768.0f * 1.875f);
    }
    EXPECT_FLOAT_EQ(atlases()->FrameSize(60, 0).y, 187.0f / 768.0f * 1.875f);
}

TEST_F(GAtlasManagerTest, InterfaceSpritesAreCutHalfATexelInside)
{
    atlases()->LoadAtlas(AtlasIds::Interface);
    atlases()->LoadAtlas(AtlasIds::CamIcons);
    atlases()->LoadAtlas(CamSelectionAtlas);
    // The caller owns the sprite that MakeSprite returns, so each test deletes what it made.
    Sprite* sprite = atlases()->MakeSprite(AtlasIds::Interface, 0, 0);
    const auto& rect = sprite->Shape()->GetTextureRect();
    // The inset is 0.5 / 1024 = 0.00048828125, and it moves every edge inwards: the left edge from
    // 0 to 0.000488, the right one from 0.5 to 0.499512. It does not follow from the 4 x 4 texture
    // used here.
    EXPECT_EQ(rect.u0, 0.00048828125f);
    EXPECT_EQ(rect.v0, 0.00048828125f);
    EXPECT_EQ(rect.u1, 0.49951171875f);
    EXPECT_EQ(rect.v1, 0.49951171875f);
    EXPECT_EQ(sprite->Shape()->Width(), Pixels(64));
    EXPECT_EQ(sprite->GetTextureMaterial()->texture, atlases()->AtlasTexture(AtlasIds::Interface));
    EXPECT_EQ(sprite->Shape()->GetPosition(), Ostrel::Vector2(0.0f, 0.0f));
    delete sprite;

    sprite = atlases()->MakeSprite(AtlasIds::CamIcons, 1, 0);
    // The map icons have a larger inset, 0.5 / 512, which moves the left edge from 0.5 to
    // 0.5009765625.
    EXPECT_EQ(sprite->Shape()->GetTextureRect().u0, 0.5f + 0.5f / 512.0f);
    delete sprite;
    // Other atlases show the region as it is.
    sprite = atlases()->MakeSprite(CamSelectionAtlas, 1, 0);
    EXPECT_EQ(sprite->Shape()->GetTextureRect().u0, 0.5f);
    EXPECT_EQ(sprite->Shape()->Height(), Pixels(46));
    delete sprite;
}

TEST_F(GAtlasManagerTest, MinimapSpritesShareTheAtlasAppearanceUnlessAskedForTheirOwn)
{
    atlases()->LoadAtlas(AtlasIds::Minimap);
    atlases()->LoadAtlas(45);
    // The last argument decides about the appearance: 0 takes the atlas's shared one, 1 gives the
    // sprite its own.
    Sprite* shared = atlases()->MakeSprite(AtlasIds::Minimap, 1, 0);
    Sprite* own = atlases()->MakeSprite(AtlasIds::Minimap, 1, 1);
    Sprite* picture = atlases()->MakeSprite(45, 0, 0);
    EXPECT_EQ(shared->Shape()->GetAppearance(), atlases()->SharedAppearance(AtlasIds::Minimap));
    // A sprite on the shared appearance reports no material, so a caller that wants to change one
    // has to ask for the sprite's own.
    EXPECT_FALSE(shared->GetMaterial());
    EXPECT_EQ(shared->Shape()->GetTextureRect().u0, 0.5f);
    EXPECT_EQ(shared->Shape()->Width(), atlases()->FrameSize(AtlasIds::Minimap, 1).x);
    EXPECT_NE(own->Shape()->GetAppearance(), atlases()->SharedAppearance(AtlasIds::Minimap));
    EXPECT_TRUE(own->GetMaterial());
    EXPECT_TRUE(picture->GetTextureMaterial());
    EXPECT_EQ(picture->Shape()->Height(), atlases()->FrameSize(45, 0).y);
    delete shared;
    delete own;
    delete picture;
}

TEST_F(GAtlasManagerTest, SpritesOfAnAtlasThatIsNotLoadedShowNothing)
{
    // The caller still gets a sprite to place and delete; it is merely empty and has no width.
    Sprite* sprite = atlases()->MakeSprite(AtlasIds::Interface, 3, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->GetTextureMaterial());
    EXPECT_EQ(sprite->Shape()->Width(), 0.0f);
    delete sprite;
    EXPECT_EQ(atlases()->FrameSize(AtlasIds::Interface, 0), Ostrel::Vector2(0.0f, 0.0f));
}

TEST_F(GAtlasManagerTest, ThePanelBackgroundIsOneInterfaceFrameAtTheOrigin)
{
    atlases()->LoadAtlas(AtlasIds::Interface);
    SpriteGroup* panel = atlases()->MakePanelBackground();
    ASSERT_EQ(panel->Count(), 1u);
    EXPECT_EQ(panel->SpriteAt(0)->Shape()->GetPosition(), Ostrel::Vector2(0.0f, 0.0f));
    EXPECT_EQ(panel->Width(), panel->SpriteAt(0)->Shape()->Width());
    delete panel;
}

// One window height and screen with the two pictures expected for them. lowerPixels is the height
// of the lower quad: 512 + 256 fills 768 exactly, while at 600 the quads reach 512 + 128 = 640,
// past the window's lower edge.
struct BackgroundCase {
    f32 height;
    BackgroundId id;
    u8 variant;
    const char* upper;
    const char* lower;
    i32 lowerPixels;
};

// Has no fixture of its own, because the window height differs from case to case and the renderer
// is made in the test.
class GAtlasManagerBackground : public testing::TestWithParam<BackgroundCase> {};

TEST_P(GAtlasManagerBackground, LoadsTheScreensPicturesForTheWindowHeight)
{
    const BackgroundCase& c = GetParam();
    // Declared before the assets, so it is still there when their destructor deletes the managers.
    testsupport::HeadlessRenderer renderer(1024, c.height);
    MemoryAssets assets;
    SpriteGroup* group = GAtlasManager::Instance()->LoadBackground(c.id, c.variant);
    // The picture is not in the filesystem; the count records the attempt, which is enough to
    // check the path.
    EXPECT_EQ(assets.files.OpenCount(c.upper), 1u);
    EXPECT_EQ(assets.files.OpenCount(c.lower), 1u);
    GLayerManager* layers = GLayerManager::Instance();
    ASSERT_EQ(group->Count(), 2u);
    const auto& upper = *group->SpriteAt(0)->Shape();
    const auto& lower = *group->SpriteAt(1)->Shape();
    EXPECT_EQ(upper.GetPosition(), Ostrel::Vector2(layers->ViewLeft(), layers->ViewTopEdge()));
    EXPECT_EQ(upper.Width(), layers->PixelsToWorldX(1024));
    EXPECT_EQ(upper.Height(), layers->PixelsToWorldY(512));
    // The lower picture starts exactly where the upper one ends, without a gap or an overlap.
    EXPECT_EQ(lower.GetPosition().y, layers->ViewTopEdge() + upper.Height());
    EXPECT_EQ(lower.Height(), layers->PixelsToWorldY(c.lowerPixels));
    // Missing pictures leave white quads.
    EXPECT_FALSE(group->SpriteAt(0)->GetTextureMaterial());
    delete group;
}

// Ids 10 and 11 share their pictures, and the unknown id 200 falls back to those of id 0. Variant
// 2 adds its digit to the file name, while 255 leaves the name without one. The window height
// picks the folder and the lower height.
INSTANTIATE_TEST_SUITE_P(
    Cases, GAtlasManagerBackground,
    testing::Values(BackgroundCase{768, 10, 255, "bg768/diplomacy.tex", "bg768/diplomacyB.tex", 256},
                    BackgroundCase{768, 11, 255, "bg768/diplomacy.tex", "bg768/diplomacyB.tex", 256},
                    BackgroundCase{600, 3, 2, "bg600/selection2.tex", "bg600/selection2B.tex", 128},
                    BackgroundCase{768, 0, 255, "bg768/main.tex", "bg768/mainB.tex", 256},
                    BackgroundCase{600, 12, 255, "bg600/army_management.tex", "bg600/army_managementB.tex", 128},
                    BackgroundCase{768, 200, 255, "bg768/main.tex", "bg768/mainB.tex", 256}));

} // namespace
