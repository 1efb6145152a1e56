/*
 * Checks how BitmapTextureData behaves when loaded through AssetLoader: the GL texture it creates,
 * what a failed decode leaves behind, and when the cache lets go. The fixture puts one good and
 * one broken picture in a memory file system and points the loader at it, so a Load runs from
 * those bytes to a texture in a real GL context. The loader, the asset cache and the GL context
 * are shared state, which is why their order of destruction matters.
 */
#include <epoxy/gl.h>

#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "support/GlTestScreen.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>
#include <memory>

namespace Ostrel {
namespace {

// Leaves texture 0 bound rather than the previous texture, so a test must bind again before it
// checks a binding.
GLint LevelParameter(GLuint texture, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

class BitmapTextureTest : public ::testing::Test {
protected:
    BitmapTextureTest()
    {
        // A 3 x 5 picture: sizes that are not powers of two stay as they are.
        files.AddFile("pic/good.tga", testsupport::MakeTga(3, 5, std::vector<Colour>(15, {1, 2, 3, 255})));
        files.AddFile("pic/broken.tga", "this is no picture at all");
        loader.SetFileSystem(&files);
        loader.SetEnabled(true);
    }
    // This body runs before the members are destroyed, so the loader goes while the file system it
    // points to still exists.
    ~BitmapTextureTest() override { AssetLoader::DeleteInstance(); }

    // Held by pointer so that a test can end the context early. As the first member it is
    // otherwise destroyed last.
    std::unique_ptr<testsupport::GlTestScreen> screen = std::make_unique<testsupport::GlTestScreen>();
    testsupport::MemoryFilesystem files;
    AssetLoader& loader = *AssetLoader::Instance();
};

TEST_F(BitmapTextureTest, LoadsAnImageAtItsOwnSize)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<BitmapTextureData> texture = loader.Load<BitmapTextureData>("pic/good.tga");
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->LayerKey(), 14u);
    ASSERT_NE(texture->GLName(), ITexture::NoTexture);
    EXPECT_TRUE(glIsTexture(texture->GLName()));
    EXPECT_EQ(LevelParameter(texture->GLName(), GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(LevelParameter(texture->GLName(), GL_TEXTURE_HEIGHT), 5);

    texture->Bind(0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<u32>(bound), texture->GLName());
    texture->Unbind();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    // The name is copied first because Unload resets GLName to NoTexture, and glIsTexture needs
    // the old number.
    const GLuint name = texture->GLName();
    texture->Unload();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(texture->GLName(), ITexture::NoTexture);
}

TEST_F(BitmapTextureTest, AnImageThatDoesNotDecodeIsReportedAsFailed)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<BitmapTextureData> texture = loader.Load<BitmapTextureData>("pic/broken.tga");
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_EQ(texture->GLName(), ITexture::NoTexture);
    // The caller still gets an object for a failed load, but the cache does not keep it.
    EXPECT_FALSE(AssetsManager<BitmapTextureData>::Instance().Find("pic/broken.tga"));

    RefPtr<BitmapTextureData> direct = new BitmapTextureData();
    const u8 garbage[4] = {1, 2, 3, 4};
    EXPECT_FALSE(direct->Load(garbage, sizeof garbage, nullptr));
    EXPECT_FALSE(direct->Load(nullptr, 0, nullptr));
    EXPECT_EQ(direct->GLName(), ITexture::NoTexture);
}

TEST_F(BitmapTextureTest, TheCachesAreEmptiedBeforeTheContextGoes)
{
    ASSERT_TRUE(screen->Ready());
    RefPtr<BitmapTextureData> held = loader.Load<BitmapTextureData>("pic/good.tga");
    // Dropping the handle leaves a count of 1, so the cache holds the texture without help from
    // its users.
    held = nullptr;
    EXPECT_EQ(AssetsManager<BitmapTextureData>::Instance().Count(), 1u);

    screen.reset();
    EXPECT_EQ(AssetsManager<BitmapTextureData>::Instance().Count(), 0u);
}

} // namespace
} // namespace Ostrel
