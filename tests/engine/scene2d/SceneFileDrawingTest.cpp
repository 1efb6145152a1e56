/*
 * Loads scene files the way the engine does and checks the pixels they produce. The fixture packs
 * the scene files and tiny pictures into one package in a temporary folder, makes that the working
 * folder and points the global asset loader at it. Scenes loaded through the fixture are
 * remembered and queued in that order for each frame, and the tests then read colours at world
 * positions. Since loader and caches are shared by the whole program, the fixture puts them back
 * when a test ends.
 */
#include "engine/files/PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"
#include "render/AssetCaches.h"
#include "render/AssetLoader.h"
#include "scene2d/Scene2D.h"
#include "scene2d/TileMap.h"
#include "support/GlTestScreen.h"
#include "support/SceneBuilders.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;
using testsupport::NearColour;

namespace {

// Differs from the picture colours and from black, so a pixel that nothing drew on can be told
// from one drawn wrongly.
const Colour Clear{20, 30, 40, 255};
const Colour Red{255, 0, 0, 255};
const Colour Green{0, 255, 0, 255};
const Colour Blue{0, 0, 255, 255};
const Colour Yellow{255, 255, 0, 255};

// Throws on a missing file, so the test fails with the file's name and not later on an odd scene.
std::string Fixture(const std::string& name)
{
    const std::optional<std::vector<u8>> bytes = testsupport::ReadFileBytes(std::string(VELTRUM_FIXTURES) + "/" + name);
    if (!bytes)
        throw std::runtime_error("missing fixture " + name);
    return AsText(*bytes);
}

// The picture is for looking at. The checks read the frame itself and not this file.
void SaveFrame(const testsupport::GlTestScreen& screen, const std::string& name)
{
    testsupport::WritePngArtifact(name + ".png", screen.Width(), screen.Height(),
                                  [&](i32 x, i32 y) { return screen.FramePixel(x, y); });
}

std::string Picture(u32 width, u32 height, const std::vector<Colour>& pixels)
{
    return AsText(testsupport::MakeTga(width, height, pixels));
}

// The "scene" package, holding the two scene files of the fixtures and the pictures they use,
// written into a temporary working folder that the asset loader reads through the engine's file
// system.
class SceneFromPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen_ = std::make_unique<testsupport::GlTestScreen>(256, 192);
        ASSERT_TRUE(screen_->Ready());
        std::vector<PackageEntrySpec> entries;
        auto add = [&](const std::string& path, std::string bytes) {
            entries.push_back({PackageKeyOf(path), std::move(bytes)});
        };
        add("scene/tiles.xml", Fixture("scene/tiles.xml"));
        add("scene/panels.xml", Fixture("scene/panels.xml"));
        add("scene/red.tga", Picture(1, 1, {Red}));
        add("scene/green.tga", Picture(1, 1, {Green}));
        // Rows run from the top, so this picture is blue above yellow. Unlike the pictures of one
        // colour it shows whether a texture is upright, turned over or repeated.
        add("scene/updown.tga", Picture(2, 2, {Blue, Blue, Yellow, Yellow}));
        // The package is named after the first part of the asset paths and lies directly in the
        // folder that becomes the working folder next, which is how a path such as scene/red.tga
        // leads to it.
        testsupport::WriteFileBytes(folder_ / "scene", MakePackage(entries));
        inFolder_ = std::make_unique<testsupport::ScopedCurrentFolder>(folder_.Path());
        AssetLoader* loader = AssetLoader::Instance();
        loader->SetFileSystem(&fileSystem_);
        loader->SetEnabled(true);
    }
    // The order matters. Scenes and cached assets are let go while the screen they were drawn on
    // still exists, the loader forgets the file system before that member is destroyed, and the
    // working folder is left before the temporary folder goes.
    void TearDown() override
    {
        scenes_.clear();
        AssetCaches::ClearAll();
        AssetLoader::Instance()->SetFileSystem(nullptr);
        AssetLoader::Instance()->SetEnabled(false);
        inFolder_.reset();
        screen_.reset();
    }

    // A scene that loads is also added to those drawn by DrawFrame, so loading the same path twice
    // here would draw it twice. Tests that only want the asset ask the loader directly.
    RefPtr<Scene2D> LoadScene(const std::string& path)
    {
        RefPtr<Scene2D> scene = AssetLoader::Instance()->Load<Scene2D>(path);
        if (scene)
            scenes_.push_back(scene);
        return scene;
    }
    void DrawFrame()
    {
        Renderer& renderer = screen_->Renderer();
        // Copies four components starting at r, which relies on them lying next to each other in
        // the colour.
        std::copy_n(&Clear.r, 4, renderer.clearColor);
        renderer.Clear();
        for (const RefPtr<Scene2D>& scene : scenes_)
            renderer.Queue2D(scene.Get());
        renderer.EndFrame();
    }
    Colour At(f32 worldX, f32 worldY) const
    {
        i32 x = 0, y = 0;
        screen_->WorldToPixel(worldX, worldY, x, y);
        return screen_->FramePixel(x, y);
    }
    // The pixel at the fractions (fx, fy) of the tile map's cell.
    Colour Cell(u32 row, u32 column, f32 fx = 0.5f, f32 fy = 0.5f) const
    {
        // The map's corner is at (-0.3, -0.2) and its cells measure 0.2, with y growing downwards
        // on the screen. Row 0, column 2 at fractions (0.5, 0.1) is therefore the point (0.2,
        // -0.18), near the top of that cell.
        return At(-0.3f + 0.2f * (static_cast<f32>(column) + fx), -0.2f + 0.2f * (static_cast<f32>(row) + fy));
    }

    std::unique_ptr<testsupport::GlTestScreen> screen_;
    testsupport::TempFolder folder_;
    std::unique_ptr<testsupport::ScopedCurrentFolder> inFolder_;
    CompressedFilesystemManager fileSystem_;
    std::vector<RefPtr<Scene2D>> scenes_;
};

} // namespace

TEST_F(SceneFromPackage, ATileMapDrawsEachCellsPictureOnceAndNoOutline)
{
    RefPtr<Scene2D> scene = LoadScene("scene/tiles.xml");
    ASSERT_TRUE(scene && scene->IsLoaded());
    EXPECT_TRUE(fileSystem_.IsRegistered("scene"));
    // The same object must come back. It is asked of the loader and not of LoadScene, so the scene
    // is not queued a second time.
    EXPECT_EQ(AssetLoader::Instance()->Load<Scene2D>("scene/tiles.xml"), scene) << "scenes are cached assets";
    ASSERT_EQ(scene->Components().size(), 1u);
    const auto* map = ObjectCast<TileMap>(scene->Components().front().Get());
    ASSERT_NE(map, nullptr);
    // The tile itself exists although its picture could not be found: a missing texture does not
    // remove the instance from its cell.
    ASSERT_NE(map->TileAt(1, 2), nullptr);
    EXPECT_FALSE(map->TileAt(1, 2)->texture) << "its picture is not in the package";
    EXPECT_TRUE(map->DrawsBounds());

    DrawFrame();
    SaveFrame(*screen_, "scene_tilemap");
    EXPECT_TRUE(NearColour(Cell(0, 0), Red));
    EXPECT_TRUE(NearColour(Cell(0, 1), Green));
    // The picture's top row at the top of the cell, shown once over the whole cell.
    EXPECT_TRUE(NearColour(Cell(0, 2, 0.5f, 0.1f), Blue));
    EXPECT_TRUE(NearColour(Cell(0, 2, 0.5f, 0.9f), Yellow));
    EXPECT_TRUE(NearColour(Cell(1, 0), Clear)) << "an empty cell draws nothing";
    EXPECT_TRUE(NearColour(Cell(1, 1), Green)) << "the second instance for a cell replaced the first";
    EXPECT_TRUE(NearColour(At(0.0f, 0.3f), Clear)) << "nothing below the map";
    // The map's box outline would run along its edges, through the empty cell.
    i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The searched area runs just past the left and bottom edges of cell (1, 0), which is empty,
    // so a white outline there could not be hidden under a tile. The map reports that it draws its
    // bounds, and still no white pixel may appear.
    screen_->WorldToPixel(-0.32f, 0.0f, x0, y0);
    screen_->WorldToPixel(-0.1f, 0.22f, x1, y1);
    EXPECT_EQ(testsupport::CountFramePixels(*screen_, x0, y0, x1, y1, {255, 255, 255, 255}), 0);
}

TEST_F(SceneFromPackage, PanelsTakeTheirAppearancesAndTextureCoordinatesFromTheLibrary)
{
    RefPtr<Scene2D> tiles = LoadScene("scene/tiles.xml");
    RefPtr<Scene2D> panels = LoadScene("scene/panels.xml");
    ASSERT_TRUE(tiles && panels && panels->IsLoaded());
    ASSERT_EQ(panels->Components().size(), 4u);

    DrawFrame();
    SaveFrame(*screen_, "scene_panels");
    EXPECT_TRUE(NearColour(At(-0.5f, -0.35f), Red));
    // Blue above yellow is the picture upright. The panel further down shows yellow above blue,
    // from the same picture with other texture coordinates.
    EXPECT_TRUE(NearColour(At(0.45f, -0.4f), Blue));
    EXPECT_TRUE(NearColour(At(0.45f, -0.3f), Yellow));
    EXPECT_TRUE(NearColour(At(0.45f, 0.3f), Yellow)) << "texture coordinates turn the picture over";
    EXPECT_TRUE(NearColour(At(0.45f, 0.4f), Blue));
    // All four panels are in the scene, so the hidden one is skipped in drawing and not in
    // loading.
    EXPECT_TRUE(NearColour(At(-0.5f, 0.35f), Clear)) << "the hidden panel";
    EXPECT_TRUE(NearColour(Cell(0, 0), Red)) << "the tile map still draws under its own scene";
}

TEST_F(SceneFromPackage, AMissingOrMalformedSceneFileLoadsNothing)
{
    EXPECT_FALSE(LoadScene("scene/nothing.xml"));
    // A file that exists but holds no scene still gives an object, unloaded and without
    // components, whereas a missing file gives null. Callers therefore have to ask IsLoaded as
    // well as test the pointer.
    RefPtr<Scene2D> picture = AssetLoader::Instance()->Load<Scene2D>("scene/red.tga");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->IsLoaded());
    EXPECT_TRUE(picture->Components().empty());
}
