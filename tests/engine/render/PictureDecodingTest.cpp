/*
 * Checks pictures that workers decode ahead of time and hand over later. The workers read a
 * package on disk in the working folder, while the taker passes the bytes it has itself, and a
 * picture is given out only if those match. The early tests use a PictureDecoding object of their
 * own; the later ones go through the static Begin, TakeBegun and End, which share one decoding per
 * process. The last test runs the whole path through AssetLoader and textures.
 */
#include "engine/files/PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "render/PictureDecoding.h"
#include "support/GlTestScreen.h"
#include "support/MemoryFilesystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace Ostrel {
namespace {

using testsupport::MakeTga;

// The width is widened before the multiplication so the pixel count is not computed in 32 bits.
// The file is returned as text because packages and the memory file system are filled with strings
// here.
std::string Picture(u32 width, u32 height, Colour colour)
{
    return AsText(MakeTga(width, height, std::vector<Colour>(static_cast<std::size_t>(width) * height, colour)));
}

// A package "pic" in a fresh working folder, read by the workers' file systems of their own.
class PictureDecodingTest : public ::testing::Test {
protected:
    // An entry's name is the package name and the file name run together: "picgood.tga" is what
    // the tests ask for as "pic/good.tga".
    PictureDecodingTest()
    {
        testsupport::WriteFileBytes(folder / "pic", MakePackage({{"picgood.tga", good},
                                                                 {"pichalf.tga", half},
                                                                 {"picbroken.tga", "this is no picture at all"}}));
    }
    // Ends a decoding that a test left running. The body runs before the members are destroyed, so
    // the package folder is still there at that point.
    ~PictureDecodingTest() override { PictureDecoding::End(); }

    // Returns a copy. Passing its data() straight into a call is fine, since the temporary lives
    // until the full expression ends.
    static std::vector<u8> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    const std::string good = Picture(3, 5, {1, 2, 3, 255});
    const std::string half = Picture(4, 2, {10, 20, 30, 128}); // with see-through pixels
    testsupport::TempFolder folder;
    // Declared after the folder because it needs its path, and so destroyed before it.
    testsupport::ScopedCurrentFolder current{folder.Path()};
};

TEST_F(PictureDecodingTest, APictureDecodedAheadIsTheOneDecodedInPlaceHandedOutOnce)
{
    PictureDecoding decoding("", {"pic/good.tga", "pic/half.tga"});
    for (const auto& [name, bytes] : {std::pair{"pic/good.tga", good}, std::pair{"pic/half.tga", half}}) {
        const std::optional<DecodedPicture> ahead = decoding.Take(name, Bytes(bytes).data(), bytes.size());
        const std::optional<DecodedPicture> inPlace = DecodePicture(Bytes(bytes).data(), bytes.size());
        ASSERT_TRUE(ahead && inPlace) << name;
        EXPECT_EQ(ahead->image.width, inPlace->image.width);
        EXPECT_EQ(ahead->image.height, inPlace->image.height);
        EXPECT_EQ(ahead->image.channels, inPlace->image.channels);
        EXPECT_EQ(ahead->image.bytes, inPlace->image.bytes);
        EXPECT_EQ(ahead->opaque, inPlace->opaque);
        // The two decodes are separate objects, so only the presence of coverage is compared, not
        // the pointers.
        EXPECT_EQ(ahead->coverage != nullptr, inPlace->coverage != nullptr);
        EXPECT_FALSE(decoding.Take(name, Bytes(bytes).data(), bytes.size())) << "handed out twice: " << name;
    }
    EXPECT_EQ(decoding.Untaken(), 0u);
}

TEST_F(PictureDecodingTest, NothingIsHandedOutForOtherBytesOrAPictureThatFailedAhead)
{
    const std::string other = Picture(3, 5, {9, 9, 9, 255});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"pic/good.tga", other},                       // the file changed since it was read ahead
        {"pic/good.tga", good.substr(0, good.size() - 1)}, // read shorter
        {"pic/broken.tga", "this is no picture at all"}, // did not decode
        {"pic/missing.tga", good},                     // could not be read
        {"pic/unasked.tga", good},                     // never asked for
    };
    PictureDecoding decoding("", {"pic/good.tga", "pic/good.tga", "pic/broken.tga", "pic/missing.tga"});
    // Four names were asked for, but the repeated one counts once. The broken and missing pictures
    // count as well, since they wait to be taken like the others.
    EXPECT_EQ(decoding.Untaken(), 3u);
    for (const Case& item : cases)
        EXPECT_FALSE(decoding.Take(item.name, Bytes(item.bytes).data(), item.bytes.size())) << item.name;
    // A refused Take still uses up its picture: all three names were asked for above and none is
    // left. The name never requested changes nothing.
    EXPECT_EQ(decoding.Untaken(), 0u);
}

TEST_F(PictureDecodingTest, ADamagedPackageIsReportedOnlyWhereItsFileIsUsed)
{
    testsupport::WriteFileText(folder / "bad", "not a package");
    ::testing::internal::CaptureStderr();
    {
        PictureDecoding decoding("", {"bad/picture.tga"});
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    CompressedFilesystemManager files;
    std::vector<u8> bytes;
    ::testing::internal::CaptureStderr();
    // The same damaged package, now read directly, must fail and be named in the error output.
    EXPECT_NE(FilesystemManager::ReadWholeFile(files, "bad/picture.tga", &bytes), FileResult::Ok);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Package \"bad\" rejected"), std::string::npos);
}

TEST_F(PictureDecodingTest, AWorkerNobodyTookIsWaitedForWhenTheDecodingEnds)
{
    PictureDecoding::Begin("", {"pic/good.tga", "pic/half.tga"});
    PictureDecoding::Begin("", {"pic/broken.tga"}); // one decoding a process
    PictureDecoding::End();
    // After End nothing is handed out, even for a requested name with matching bytes.
    EXPECT_FALSE(PictureDecoding::TakeBegun("pic/good.tga", Bytes(good).data(), good.size()));

    PictureDecoding::Begin("", {"pic/half.tga"});
    // The test's fixture ends it again, with its worker never taken.
}

// Through the loader: a texture takes the picture decoded ahead of it; one whose file no longer
// matches, or that fails to decode, loads (or fails) from its own bytes as without the workers.
TEST_F(PictureDecodingTest, TexturesTakeTheirPicturesAndOthersLoadAsBefore)
{
    testsupport::GlTestScreen screen;
    ASSERT_TRUE(screen.Ready());
    testsupport::MemoryFilesystem files;
    files.AddFile("pic/good.tga", good);
    // The workers read the 4 x 2 picture from the package on disk, while the loader sees this 6 x
    // 7 one. That difference is what makes the bytes disagree.
    files.AddFile("pic/half.tga", Picture(6, 7, {1, 1, 1, 255})); // changed since read ahead
    files.AddFile("pic/broken.tga", "this is no picture at all");
    AssetLoader& loader = *AssetLoader::Instance();
    loader.SetFileSystem(&files);
    loader.SetEnabled(true);
    // Must come before the first Load, or there would be nothing decoded ahead to take.
    PictureDecoding::Begin("", {"pic/good.tga", "pic/half.tga", "pic/broken.tga"});

    // (The sizes are the same whichever way a picture came: the hand-over itself is observed.)
    RefPtr<BitmapTextureData> taken = loader.Load<BitmapTextureData>("pic/good.tga");
    ASSERT_TRUE(taken && taken->IsLoaded());
    EXPECT_TRUE(taken->TookPictureDecodedAhead());
    EXPECT_EQ(taken->Width(), 3u);
    EXPECT_EQ(taken->Height(), 5u);
    EXPECT_TRUE(taken->Opaque());
    RefPtr<BitmapTextureData> changed = loader.Load<BitmapTextureData>("pic/half.tga");
    ASSERT_TRUE(changed && changed->IsLoaded());
    EXPECT_FALSE(changed->TookPictureDecodedAhead());
    // The size 6 x 7 proves the texture was made from the loader's bytes and not from the 4 x 2
    // picture decoded ahead.
    EXPECT_EQ(changed->Width(), 6u);
    EXPECT_EQ(changed->Height(), 7u);
    RefPtr<BitmapTextureData> broken = loader.Load<BitmapTextureData>("pic/broken.tga");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->IsLoaded());
    EXPECT_FALSE(broken->TookPictureDecodedAhead());
    EXPECT_FALSE(AssetsManager<BitmapTextureData>::Instance().Find("pic/broken.tga"));
    // Done here and not in the fixture's destructor, because the loader points to the local file
    // system, which is gone once this body ends.
    AssetLoader::DeleteInstance();
}

} // namespace
} // namespace Ostrel
