#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "render/Renderer.h"
#include "support/GlTestScreen.h"
#include "support/ScopedEngine.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

// Start-up hands the asset loader the engine's file system before the renderer exists; shutdown
// clears and deletes it, and the texture cache is empty once the renderer (and its context) is
// gone.
TEST(EngineAssetWiringTest, StartupEnablesTheLoaderAndShutdownEmptiesTheCaches)
{
    testsupport::ScopedEngine started;
    ASSERT_TRUE(started.Started());
    Engine& engine = Engine::Instance();
    ASSERT_NE(engine.assetLoader, nullptr);
    EXPECT_EQ(engine.assetLoader, AssetLoader::Instance());
    EXPECT_EQ(engine.assetLoader->FileSystem(), engine.fileSystem);
    EXPECT_TRUE(engine.assetLoader->IsEnabled());
    ASSERT_NE(engine.renderer, nullptr);

    const std::vector<u8> image = testsupport::MakeTga(1, 1, {{1, 2, 3, 255}});
    RefPtr<BitmapTextureData> texture = AssetsManager<BitmapTextureData>::Instance().LoadFromMemory(
        image.data(), static_cast<u32>(image.size()), "pic/one.tga", nullptr);
    EXPECT_TRUE(texture->IsLoaded());
    texture = nullptr;
    EXPECT_EQ(AssetsManager<BitmapTextureData>::Instance().Count(), 1u);

    Engine::Shutdown();
    EXPECT_EQ(engine.assetLoader, nullptr);
    EXPECT_FALSE(AssetLoader::Exists());
    EXPECT_EQ(AssetsManager<BitmapTextureData>::Instance().Count(), 0u);
}

} // namespace
} // namespace Ostrel
