/*
 * Tests how assets are loaded through a cache by file name, with a file system in memory that
 * counts opens and a small asset class that counts its loads, unloads and living objects. The
 * loader looks in the cache first and reads the file only when the name is not there. When an
 * asset refuses its data, the loader makes room by purging unheld assets, then reloads the others,
 * trying again after each step. The cache and the loader are singletons, so the fixture clears the
 * cache before and after each test and deletes the loader at the end.
 */
#include "render/AssetLoader.h"
#include "render/IAssetData.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>
#include <string>

namespace Ostrel {
namespace {

// An asset whose file holds a word: "bad" never loads, anything else does.
class WordAsset : public IAssetData {
    OSTREL_OBJECT_TYPE(WordAsset, IAssetData)

    WordAsset() { ++alive; }
    ~WordAsset() override { --alive; }

    bool Load(const u8* buffer, u32 size, const RefPtr<IObject>& parameters) override
    {
        ++loads;
        ++totalLoads;
        // Kept as a bare address for comparison only; it does not hold the parameters alive.
        lastParameters = parameters.Get();
        // The buffer comes with a length, and exactly that many bytes are copied, with no
        // terminating zero expected.
        word.assign(reinterpret_cast<const char*>(buffer), size);
        return word != "bad";
    }
    void Unload() override { ++unloads; }

    std::string word;
    int loads = 0;
    int unloads = 0;
    IObject* lastParameters = nullptr;
    // Not reset by the fixture, unlike totalLoads. Tests that expect an exact number rely on
    // earlier tests having released their assets.
    static inline int alive = 0;
    // Counts over all objects, since retries after a failure use new ones and the count in a
    // single object would miss them.
    static inline int totalLoads = 0;
};

class Parameters : public IObject {
    OSTREL_OBJECT_TYPE(Parameters, IObject)
};

class AssetLoaderTest : public ::testing::Test {
protected:
    AssetLoaderTest()
    {
        files.AddFile("tex/a.dat", "alpha");
        files.AddFile("tex/b.dat", "beta");
        files.AddFile("tex/bad.dat", "bad");
        // The loader uses this file system by address. The destructor deletes the loader in its
        // body, before the member files is destroyed.
        loader.SetFileSystem(&files);
        loader.SetEnabled(true);
        AssetsManager<WordAsset>::Instance().Clear();
        WordAsset::totalLoads = 0;
    }
    ~AssetLoaderTest() override
    {
        AssetsManager<WordAsset>::Instance().Clear();
        AssetLoader::DeleteInstance();
    }

    AssetsManager<WordAsset>& Cache() { return AssetsManager<WordAsset>::Instance(); }

    testsupport::MemoryFilesystem files;
    // Valid until the destructor calls DeleteInstance; each fixture asks for the instance anew.
    AssetLoader& loader = *AssetLoader::Instance();
};

TEST_F(AssetLoaderTest, LoadsAFileOnceAndServesTheSameObject)
{
    RefPtr<WordAsset> first = loader.Load<WordAsset>("tex/a.dat");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_EQ(first->FileName(), "tex/a.dat");
    EXPECT_EQ(first->word, "alpha");

    RefPtr<WordAsset> second = loader.Load<WordAsset>("tex/a.dat");
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(first->loads, 1);
    // The second request is served from the cache: neither the file system nor the asset's Load is
    // called again.
    EXPECT_EQ(files.OpenCount("tex/a.dat"), 1u);
    EXPECT_EQ(Cache().Find("tex/a.dat").Get(), first.Get());
}

TEST_F(AssetLoaderTest, NamesDifferingInCaseOrSlashAreOtherFiles)
{
    RefPtr<WordAsset> asset = loader.Load<WordAsset>("tex/a.dat");
    EXPECT_FALSE(loader.Load<WordAsset>("TEX/a.dat"));
    EXPECT_FALSE(loader.Load<WordAsset>("tex\\a.dat"));
    // Opens are counted for names that do not exist too, which proves that the loader passed the
    // name on unchanged.
    EXPECT_EQ(files.OpenCount("TEX/a.dat"), 1u);
    EXPECT_EQ(Cache().Count(), 1u);
}

TEST_F(AssetLoaderTest, AMissingFileOrADisabledLoaderGivesNothing)
{
    EXPECT_FALSE(loader.Load<WordAsset>("tex/none.dat"));
    EXPECT_EQ(Cache().Count(), 0u);
    loader.SetEnabled(false);
    EXPECT_FALSE(loader.Load<WordAsset>("tex/a.dat"));
    // No open is counted, so a disabled loader gives up before it asks the file system.
    EXPECT_EQ(files.OpenCount("tex/a.dat"), 0u);
}

TEST_F(AssetLoaderTest, AFailedLoadIsHandedOutUnloadedUncachedAndReadAgainNextTime)
{
    RefPtr<WordAsset> failed = loader.Load<WordAsset>("tex/bad.dat");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->IsLoaded());
    EXPECT_TRUE(failed->FileName().empty());
    // The first try, the try after the purge and the try after reloading everything, each on a
    // new object since failed assets are not cached.
    EXPECT_EQ(WordAsset::totalLoads, 3);
    // The objects of the first two tries are gone; only the one handed out is left.
    EXPECT_EQ(WordAsset::alive, 1);
    EXPECT_EQ(Cache().Count(), 0u);

    RefPtr<WordAsset> again = loader.Load<WordAsset>("tex/bad.dat");
    EXPECT_NE(again.Get(), failed.Get());
    // Two calls give two opens although each call tries three times: the bytes are read once per
    // call and used again for the retries.
    EXPECT_EQ(files.OpenCount("tex/bad.dat"), 2u);
}

TEST_F(AssetLoaderTest, AFailedLoadPurgesUnheldAssetsAndReloadsHeldOnesInPlace)
{
    RefPtr<WordAsset> held = loader.Load<WordAsset>("tex/a.dat");
    // The result is dropped, so only the cache holds this asset and the purge may delete it.
    loader.Load<WordAsset>("tex/b.dat");
    ASSERT_EQ(Cache().Count(), 2u);
    // The new content makes a reload visible: the held object must end up with "alpha two".
    files.AddFile("tex/a.dat", "alpha two");

    loader.Load<WordAsset>("tex/bad.dat");

    EXPECT_EQ(Cache().Count(), 1u);
    EXPECT_FALSE(Cache().Find("tex/b.dat"));
    // The reload works on the same object, so references held elsewhere stay valid and see the new
    // data.
    EXPECT_EQ(Cache().Find("tex/a.dat").Get(), held.Get());
    EXPECT_TRUE(held->IsLoaded());
    EXPECT_EQ(held->unloads, 1);
    EXPECT_EQ(held->word, "alpha two");
    EXPECT_EQ(held->FileName(), "tex/a.dat");
}

TEST_F(AssetLoaderTest, WithNoRetryAFailedLoadLeavesTheCacheAlone)
{
    loader.Load<WordAsset>("tex/b.dat");
    loader.SetNoRetry(true);
    RefPtr<WordAsset> failed = loader.Load<WordAsset>("tex/bad.dat");
    // One load instead of three. The asset b, held by nobody else, survives because no purge takes
    // place.
    EXPECT_EQ(failed->loads, 1);
    EXPECT_TRUE(Cache().Find("tex/b.dat"));
}

TEST_F(AssetLoaderTest, PurgeDeletesOnlyAssetsHeldByNobodyElse)
{
    RefPtr<WordAsset> held = loader.Load<WordAsset>("tex/a.dat");
    loader.Load<WordAsset>("tex/b.dat");
    EXPECT_EQ(WordAsset::alive, 2);
    Cache().PurgeUnused();
    EXPECT_EQ(WordAsset::alive, 1);
    EXPECT_TRUE(Cache().Find("tex/a.dat"));
    EXPECT_FALSE(Cache().Find("tex/b.dat"));

    // Releasing the last outside reference does not delete a cached asset; the next purge does.
    held = nullptr;
    EXPECT_EQ(WordAsset::alive, 1);
    Cache().PurgeUnused();
    EXPECT_EQ(WordAsset::alive, 0);
}

TEST_F(AssetLoaderTest, ReloadAllKeepsIdentitiesAndStopsAtTheFirstFailure)
{
    RefPtr<Parameters> parameters = new Parameters();
    RefPtr<WordAsset> a = loader.Load<WordAsset>("tex/a.dat");
    RefPtr<WordAsset> b = loader.Load<WordAsset>("tex/b.dat");
    EXPECT_TRUE(Cache().ReloadAll(parameters));
    // One load from the first request and one from ReloadAll, which passes its parameters on to
    // each asset.
    EXPECT_EQ(a->loads, 2);
    EXPECT_EQ(a->lastParameters, parameters.Get());
    EXPECT_EQ(Cache().Find("tex/b.dat").Get(), b.Get());

    // The names are ordered: a reloads, then b cannot be read and stays unloaded.
    files.RemoveFile("tex/b.dat");
    EXPECT_FALSE(Cache().ReloadAll(nullptr));
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_TRUE(b->FileName().empty());
}

TEST_F(AssetLoaderTest, LoadFromMemoryKeepsALoadedCachedAsset)
{
    RefPtr<WordAsset> a = loader.Load<WordAsset>("tex/a.dat");
    const std::string other = "other";
    RefPtr<WordAsset> same =
        Cache().LoadFromMemory(reinterpret_cast<const u8*>(other.data()), 5, "tex/a.dat", nullptr);
    // The name is already cached and loaded, so the five bytes given here are ignored and the
    // existing object is returned.
    EXPECT_EQ(same.Get(), a.Get());
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->word, "alpha");
}

TEST_F(AssetLoaderTest, FileChangeNotificationsDoNothingWithoutReloadRecords)
{
    RefPtr<WordAsset> a = loader.Load<WordAsset>("tex/a.dat");
    // The name matches a cached asset, but its load count stays at 1.
    Cache().OnFileChanged(FileChangeRecord{0, 0, "tex/a.dat"});
    EXPECT_EQ(a->loads, 1);
}

TEST_F(AssetLoaderTest, EveryCacheIsEmptiedAtOnce)
{
    RefPtr<WordAsset> a = loader.Load<WordAsset>("tex/a.dat");
    AssetCaches::ClearAll();
    EXPECT_EQ(Cache().Count(), 0u);
    // Clearing drops only the cache's reference. The test still holds one, so the object lives
    // until that is released too.
    EXPECT_EQ(WordAsset::alive, 1);
    a = nullptr;
    EXPECT_EQ(WordAsset::alive, 0);
}

} // namespace
} // namespace Ostrel
