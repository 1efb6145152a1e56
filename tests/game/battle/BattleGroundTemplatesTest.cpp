// The battleground templates by campaign terrain kind, and the creator a battle on a campaign hex
// is given.
#include "battle/BattleGroundCreator.h"
#include "battle/BattleGroundTemplates.h"
#include "campaign/HexMap.h"
#include "game/battle/GeneratorTestSupport.h"
#include "game/campaign/CampaignFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace generatortest;

class BattleGroundTemplatesTest : public testing::Test {
protected:
    void TearDown() override
    {
        BattleGroundTemplates::DeleteInstance();
        campaigntest::DeleteCampaignSingletons();
    }
    static BattleGroundTemplates& Templates() { return *BattleGroundTemplates::Instance(); }
    // Adds a one-share template of the terrain; returns it.
    static const BattleGroundTemplate* AddTemplate(u32 kind, u16 terrain)
    {
        auto added = std::make_unique<BattleGroundTemplate>(MakeTemplate(0, 0, {{terrain, 100}}));
        const BattleGroundTemplate* kept = added.get();
        Templates().Add(kind, std::move(added));
        return kept;
    }
};

TEST_F(BattleGroundTemplatesTest, TheFirstTemplateOfATerrainKindStays)
{
    const BattleGroundTemplate* first = AddTemplate(2, 2);
    AddTemplate(2, 9);
    EXPECT_EQ(Templates().Count(), 1u);
    EXPECT_EQ(Templates().Find(2), first);
    EXPECT_EQ(Templates().Find(2)->shares[0].terrain, 2);
    EXPECT_EQ(Templates().Find(3), nullptr);
}

TEST_F(BattleGroundTemplatesTest, ACreatorComesFromTheTemplateOfTheHexTerrainKind)
{
    const BattleGroundTemplate* woods = AddTemplate(2, 2);
    AddTemplate(0, 0);
    HexMap map(6, 6);
    map.HexAt(3, 4)->terrain = 2;
    map.HexAt(1, 1)->terrain = 4;
    const HexCoord woodsHex{3, 4}, marshHex{1, 1}, offMap{5, 5};

    // No campaign loaded: no hex map, no creator.
    EXPECT_EQ(Templates().MakeCreator(&woodsHex), nullptr);

    Templates().SetHexMap(&map);
    const std::unique_ptr<BattleGroundCreator> creator = Templates().MakeCreator(&woodsHex);
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(static_cast<GeneratedBattleGroundCreator&>(*creator).Template(), woods);
    RecordingCanvas canvas;
    GameRandom::Seed(1);
    creator->Create(&canvas);
    ExpectCompleteMap(canvas, "woods");
    EXPECT_EQ(TerrainCounts(canvas), (std::map<u16, u32>{{2, 45}}));

    // A terrain kind without a template, a hex off the map and no coordinate give none.
    EXPECT_EQ(Templates().MakeCreator(&marshHex), nullptr);
    EXPECT_EQ(Templates().MakeCreator(&offMap), nullptr);
    EXPECT_EQ(Templates().MakeCreator(nullptr), nullptr);

    // Shutdown forgets the map with the templates.
    Templates().Clear();
    EXPECT_EQ(Templates().GetHexMap(), nullptr);
    EXPECT_EQ(Templates().Count(), 0u);
}

} // namespace
