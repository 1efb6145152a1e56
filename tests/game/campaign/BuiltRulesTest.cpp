// The rules files the data builder wrote: they load, keep the limits of the saves and the
// treasury caps, and every damaged form of them is refused.
#include "campaign/AIParamsReader.h"
#include "RulesFixtures.h"

#include "files/CompressedFilesystemManager.h"
#include "support/DataFolderAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
namespace B = BuildingTypes;

// The first test demands that exactly one building required by a unit comes from this list, so a
// unit with none or with two of them fails.
constexpr BuildingType RecruitingBuildings[] = {B::Barracks, B::Armoury, B::Stables, B::PractiseRange};

// Files are opened by bare name through built_, so folder_ has to hold the data folder as the
// current one for as long as a test reads.
class BuiltRulesTest : public rulestest::RulesTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so folder_ stays empty. TearDown still runs then,
        // and resetting an empty optional does nothing.
        if (!testsupport::DataFolderAssets::Built())
            GTEST_SKIP() << "the data folder has not been built";
        folder_.emplace(VELTRUM_DATA_DIR);
    }
    void TearDown() override
    {
        folder_.reset();
        RulesTest::TearDown();
    }
    std::vector<u8> BuiltFile(const std::string& name)
    {
        std::vector<u8> bytes;
        const std::unique_ptr<Ostrel::FileHandle> file = built_.Open(name, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
        // A fatal assertion cannot be used in a function that returns a value. A file that does
        // not open is therefore recorded as a failure and yields an empty vector, and the test
        // goes on.
        EXPECT_TRUE(file) << name;
        if (file)
            file->ReadAll(bytes);
        return bytes;
    }
    // The treasury cap a city is sure of once it holds every level of the list.
    static u16 CapGuaranteedBy(const std::vector<BuildingLevel>& held)
    {
        // Indexed by how many vault levels are certain: no vault gives 120, a vault of level 0
        // gives 300 and one of level 2 gives 1000. Levels count from 0, hence the added 1, and the
        // highest vault in the list decides.
        static constexpr u16 Caps[] = {120, 300, 600, 1000};
        u8 vault = 0;
        for (const BuildingLevel& p : held)
            if (p.type == B::Vault)
                vault = std::max<u8>(vault, static_cast<u8>(p.level + 1));
        return Caps[vault];
    }

    std::optional<testsupport::ScopedCurrentFolder> folder_;
    Ostrel::CompressedFilesystemManager built_;
};

TEST_F(BuiltRulesTest, LoadAndKeepTheLimitsOfSavesAndTreasuries)
{
    std::string loadError;
    ASSERT_TRUE(LoadRulesSchema(built_, loadError)) << loadError;
    EXPECT_FALSE(BuiltFile("params.cfg").empty());
    for (BuildingType type = 0; type < B::Count; ++type) {
        const u8 levels = Cities().LevelCount(type);
        if (type == B::EmptyBuildingSlot || type == B::NoSlot) {
            EXPECT_EQ(levels, 0) << type;
            continue;
        }
        // Fatal, because the loop below and the four caps rely on at most three levels, 0 to 2.
        ASSERT_TRUE(levels >= 1 && levels <= 3) << type;
        for (u8 level = 0; level < levels; ++level) {
            BuildingLevelCost cost;
            Cities().GetBuildingCost(cost, type, level, false);
            EXPECT_TRUE(cost.time >= 1 && cost.time <= 4) << type << " level " << int(level);
            EXPECT_LE(Cities().GetBuildingPopulation(nullptr, type, level), 180) << type;
            // Gathers what a city must own before it can start this level: the level below, then
            // what both levels ask for. For level 2 of a type that is the type at level 1 plus the
            // prerequisites of levels 2 and 1.
            std::vector<BuildingLevel> held;
            if (level > 0)
                held.push_back({type, static_cast<u8>(level - 1)});
            Cities().CollectPrerequisites(type, level, held);
            if (level > 0)
                Cities().CollectPrerequisites(type, static_cast<u8>(level - 1), held);
            // The level below was put in on purpose and passes; the same level or a higher one
            // would make the building impossible to start.
            for (const BuildingLevel& p : held)
                EXPECT_FALSE(p.type == type && p.level >= level) << type << " needs itself";
            // The price must fit the treasury the city has by then. A vault's own first level must
            // cost at most 120, and its second at most 300, since only level 0 is held.
            EXPECT_LE(cost.cost, CapGuaranteedBy(held)) << type << " level " << int(level);
        }
    }
    const UnitTypeTable& table = ArmiesManager::Instance()->UnitTypes();
    // Checked first because at() throws for a type that has no record.
    ASSERT_EQ(table.size(), 28u);
    for (UnitTypeId type = 0; type < UnitTypes::Count; ++type) {
        const UnitTypeRecord& record = table.at(static_cast<u32>(type));
        EXPECT_EQ(record.unitClass, UnitTypeClass(type));
        // Counts how many of the three ranged values are set. A unit has all of them or none, so
        // range without ammunition gives 2 and fails.
        const int ranged = (record.rangedAttack != 0) + (record.range != 0) + (record.ammunition != 0);
        EXPECT_TRUE(ranged == 0 || ranged == 3) << type;
        UnitCost cost;
        Cities().GetUnitCost(cost, nullptr, type);
        EXPECT_TRUE(cost.time >= 1 && cost.time <= 4) << type;
        EXPECT_LE(cost.population, 180) << type;
        const UnitPrerequisites* needs = Cities().UnitPrerequisitesOf(type);
        ASSERT_NE(needs, nullptr) << type;
        const auto recruiters = std::count_if(needs->required.begin(), needs->required.end(), [](const BuildingLevel& p) {
            return std::find(std::begin(RecruitingBuildings), std::end(RecruitingBuildings), p.type) !=
                   std::end(RecruitingBuildings);
        });
        EXPECT_EQ(recruiters, 1) << type;
        // Both prerequisite lists count towards the cap. A unit whose lists include a vault of
        // level 1 may cost up to 600, and one without a vault up to 120.
        std::vector<BuildingLevel> held = needs->required;
        held.insert(held.end(), needs->all.begin(), needs->all.end());
        EXPECT_LE(cost.cost, CapGuaranteedBy(held)) << type;
    }
    // Compares the whole list, so one more required building would fail as well as a missing one.
    for (UnitTypeId type : {1, 3})
        EXPECT_EQ(Cities().UnitPrerequisitesOf(type)->required, (std::vector<BuildingLevel>{{B::Barracks, 0}}));
    for (u32 terrain = 0; terrain <= 5; ++terrain)
        EXPECT_NE(BattleGroundTemplates::Instance()->Find(terrain), nullptr) << terrain;
    // Our balance file states every key at its default.
    AIParams params;
    // Moved off its default first: otherwise 130 below would not show that Apply had read the key.
    params.CS_BPCR_END_TURN = 1;
    const std::vector<u8> bytes = BuiltFile("params.cfg");
    EXPECT_TRUE(AIParamsReader::Apply(bytes, params).empty());
    EXPECT_EQ(params.CS_BPCR_END_TURN, 130);
    EXPECT_EQ(params.FORT_HP_BATTLE_START_BONUS[0], 2);
}

TEST_F(BuiltRulesTest, EveryPrefixOfTheSchemaIsRefused)
{
    const std::vector<u8> schema = BuiltFile("test.sch");
    const std::vector<u8> costs = BuiltFile("schema.cfg");
    ASSERT_FALSE(schema.empty());
    // The costs stay whole throughout, so each refusal has to come from the schema and name it.
    const std::string costsText(costs.begin(), costs.end());
    for (std::size_t size = 0; size < schema.size(); ++size) {
        EXPECT_FALSE(Load(std::vector<u8>(schema.begin(), schema.begin() + static_cast<long>(size)), costsText)) << size;
        // rfind from position 0 matches only at the start, so this asks whether the message begins
        // with the file's name.
        EXPECT_EQ(error.rfind("test.sch: ", 0), 0u) << error;
    }
    // The control: the uncut schema loads with the same costs, so the refusals above were due to
    // the cut alone.
    EXPECT_TRUE(Load(schema, costsText)) << error;
}

TEST_F(BuiltRulesTest, RandomBytesAndBrokenCostsFilesAreRefusedByName)
{
    const std::vector<u8> schema = BuiltFile("test.sch");
    const std::vector<u8> costs = BuiltFile("schema.cfg");
    // The fixed seed gives the same 200 inputs on every run, so a failing round can be repeated.
    // Their sizes run from 0 to 599 bytes.
    std::mt19937 random(1776);
    for (int round = 0; round < 200; ++round) {
        std::vector<u8> bytes(random() % 600);
        for (u8& byte : bytes)
            byte = static_cast<u8>(random());
        EXPECT_FALSE(Load(bytes, std::string(costs.begin(), costs.end()))) << round;
        EXPECT_EQ(error.rfind("test.sch: ", 0), 0u) << error;
    }
    // The costs file cut short anywhere inside its root element is no document.
    const std::string text(costs.begin(), costs.end());
    const std::size_t rootStart = text.find("<schema>");
    // Stopping short of the last two bytes means every cut removes at least three, so losing just
    // a final line break is not counted as damage.
    for (std::size_t size = 0; size < text.size() - 2; size += 7) {
        // Cuts that end before the root element opens are passed over, except the empty text.
        if (size > rootStart || size == 0) {
            EXPECT_FALSE(Load(schema, text.substr(0, size))) << size;
            EXPECT_EQ(error.rfind("schema.cfg: ", 0), 0u) << size << ": " << error;
        }
    }
}

} // namespace
