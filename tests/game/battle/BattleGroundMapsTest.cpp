// Whole generated maps: our built templates against their stored painting calls, printed as text
// for a maintainer to look at, and the properties every map keeps over many seeds and templates,
// ours and random ones.
#include "battle/BattleGroundGenerator.h"
#include "game/battle/GeneratorTestSupport.h"
#include "game/campaign/RulesFixtures.h"

#include "files/CompressedFilesystemManager.h"
#include "support/DataFolderAssets.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace generatortest;

constexpr u32 CampaignTerrainKinds = 6;
constexpr u32 GoldenSeeds[] = {1, 2, 3};

// Every map must be whole, with one river chain when the template asks for one and none
// otherwise, and, unless impassable shares may wall some in, with all its land connected.
void ExpectSoundMap(const BattleGroundTemplate& t, u32 seed, const std::string& name)
{
    const bool walls = std::any_of(t.shares.begin(), t.shares.end(), [](const BattleGroundShare& share) {
        return share.flag1 || share.terrain == 5 || share.terrain == 6;
    });
    const std::string what = name + " seed " + std::to_string(seed);
    const RecordingCanvas canvas = GenerateMap(t, seed);
    ExpectCompleteMap(canvas, what);
    const std::vector<Place> chain = ExpectRiverChain(canvas, what);
    EXPECT_EQ(!chain.empty(), t.rivers != 0) << what;
    if (!walls) {
        EXPECT_TRUE(AllLandConnected(canvas)) << what << "\n" << canvas.MapText();
    }
}

// The game's templates as the data builder wrote them into the built data folder.
class BuiltTemplatesTest : public rulestest::RulesTest {
protected:
    void SetUp() override
    {
        if (!testsupport::DataFolderAssets::Built())
            GTEST_SKIP() << "the data folder has not been built";
        folder_.emplace(VELTRUM_DATA_DIR);
        Ostrel::CompressedFilesystemManager built;
        std::string loadError;
        ASSERT_TRUE(LoadRulesSchema(built, loadError)) << loadError;
        ASSERT_EQ(BattleGroundTemplates::Instance()->Count(), CampaignTerrainKinds);
    }
    void TearDown() override
    {
        folder_.reset();
        RulesTest::TearDown();
    }
    static const BattleGroundTemplate& Template(u32 kind) { return *BattleGroundTemplates::Instance()->Find(kind); }

    std::optional<testsupport::ScopedCurrentFolder> folder_;
};

// The painting calls of every template for the golden seeds; regenerated on purpose only, by
// running the test with VELTRUM_UPDATE_GOLDEN=1 and reviewing the difference.
TEST_F(BuiltTemplatesTest, PaintTheStoredMapsForFixedSeeds)
{
    std::string calls;
    for (u32 kind = 0; kind < CampaignTerrainKinds; ++kind)
        for (u32 seed : GoldenSeeds)
            calls += "# template " + std::to_string(kind) + " seed " + std::to_string(seed) + "\n" +
                     GenerateMap(Template(kind), seed).CallLog();

    const std::string path = std::string(VELTRUM_FIXTURES) + "/battlegrounds/golden-maps.txt";
    if (const char* update = std::getenv("VELTRUM_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << calls;
        ASSERT_TRUE(out.flush()) << path;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream stored;
    stored << in.rdbuf();
    std::istringstream expectedLines(stored.str()), actualLines(calls);
    std::string expected, actual;
    for (u32 line = 1; std::getline(expectedLines, expected); ++line) {
        ASSERT_TRUE(std::getline(actualLines, actual)) << "the maps end before line " << line << ": " << expected;
        ASSERT_EQ(actual, expected) << "line " << line << " of " << path;
    }
    EXPECT_FALSE(std::getline(actualLines, actual)) << "more calls than stored: " << actual;
}

// test-artifacts/battleground-maps.txt: what each template gives, for a maintainer to look at.
TEST_F(BuiltTemplatesTest, AreWrittenAsTextMapsForAFewSeeds)
{
    std::string text;
    for (u32 kind = 0; kind < CampaignTerrainKinds; ++kind)
        for (u32 seed = 1; seed <= 4; ++seed)
            text += "template " + std::to_string(kind) + " seed " + std::to_string(seed) + ", " +
                    GenerateMap(Template(kind), seed).MapText() + "\n";
    const std::string path = testsupport::ArtifactsFolder() + "/battleground-maps.txt";
    std::ofstream(path) << text;
    std::ifstream written(path);
    EXPECT_TRUE(written.good()) << path;
}

TEST_F(BuiltTemplatesTest, GiveSoundMapsForManySeeds)
{
    for (u32 kind = 0; kind < CampaignTerrainKinds; ++kind)
        for (u32 seed = 1; seed <= 300; ++seed)
            ExpectSoundMap(Template(kind), seed, "template " + std::to_string(kind));
}

TEST(BattleGroundMapsTest, RandomTemplatesGiveSoundMaps)
{
    // Templates a damaged or careless rules file could hold: no shares, zero percents, percents
    // far above 100, any mode byte; mostly terrains that can be entered, sometimes impassable
    // ones or river ground.
    static constexpr u16 Terrains[] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 5, 6};
    constexpr u32 Enterable = 10;
    MultiplyWithCarry random;
    random.Seed(2024);
    for (u32 n = 0; n < 400; ++n) {
        BattleGroundTemplate t;
        t.mode = static_cast<u8>(random.NextBelow(4) == 0 ? random.NextBelow(256) : random.NextBelow(2));
        t.rivers = random.NextBelow(4) != 0 ? 1 : 0;
        const u32 shares = random.NextBelow(6);
        for (u32 i = 0; i < shares; ++i) {
            const u32 kind = random.NextBelow(4);
            const u16 percent = static_cast<u16>(kind == 0 ? 0 : kind == 1 ? 100 + random.NextBelow(2000)
                                                                           : random.NextBelow(101));
            const bool walls = random.NextBelow(8) == 0;
            const u16 terrain = Terrains[random.NextBelow(walls ? std::size(Terrains) : Enterable)];
            t.shares.push_back({terrain, percent, 0, 0, static_cast<u8>(walls && random.NextBelow(2))});
        }
        std::string name = "random template " + std::to_string(n) + " (mode " + std::to_string(t.mode) + ", rivers " +
                           std::to_string(t.rivers) + ", percents";
        for (const BattleGroundShare& share : t.shares)
            name += " " + std::to_string(share.percent);
        ExpectSoundMap(t, n + 1, name + ")");
    }
}

} // namespace
