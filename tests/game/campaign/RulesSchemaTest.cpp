/*
 * Checks that binary rules files are read, written and refused correctly. A schema is a word with
 * the number of building types and their records, a word with the number of unit types and their
 * records, then a byte with the number of templates and their records. Some tests run the whole
 * load and look at what reached the managers; others read through DataSchemaSerializer into a
 * recording builder to see what is delivered. Damaged files must fail with an error that names the
 * file and the reason.
 */
#include "RulesFixtures.h"

#include "campaign/BufferSerializationUtils.h"
#include "campaign/DataSchemaSerializer.h"
#include "campaign/DataSerializationUtils.h"

#include <gtest/gtest.h>

namespace {
using rulestest::Bytes;
using rulestest::RulesTest;

class RulesSchemaTest : public RulesTest {};

TEST_F(RulesSchemaTest, EmptySchemaStillDeliversTheNationTablesAndReadsTheCostsFile)
{
    ASSERT_TRUE(Load(rulestest::EmptySchema(), rulestest::EmptyCostsFile)) << error;
    EXPECT_TRUE(ArmiesManager::Instance()->UnitTypes().empty());
    EXPECT_EQ(BattleGroundTemplates::Instance()->Count(), 0u);
    // The nation table covers ids 0 to 43, whatever the schema holds; 44 is the first id without a
    // record.
    for (i32 nation : {0, 43})
        EXPECT_NE(Cities().NationRecord(nation), nullptr) << nation;
    EXPECT_EQ(Cities().NationRecord(44), nullptr);
    EXPECT_EQ(ArmiesManager::Instance()->ArmiesOf(43).size(), 0u);
    // Each of the two section readers reads the costs file itself.
    EXPECT_EQ(files.OpenCount("schema.cfg"), 2u);
    EXPECT_EQ(Cities().Buildings().count(BuildingTypes::Barracks), 1u) << "the fixes make empty records";
    EXPECT_EQ(Cities().LevelCount(BuildingTypes::Barracks), 0);
}

TEST_F(RulesSchemaTest, BuildingLevelsBeyondTheThirdAreReadAndDropped)
{
    Bytes schema;
    schema.U16(2);
    // The fourth level takes 8 bytes, six fixed ones and one prerequisite pair. They must be read
    // although the level is dropped, or the Well record would start in the middle of them.
    schema.U8({BuildingTypes::Quarry, 4}).Level(5, 10, 1).Level(6, 20, 2, {{0, 1}}).Level(7, 30, 3).Level(8, 40, 4, {{1, 2}});
    schema.U8({BuildingTypes::Well, 1}).Level(9, 50, 2, {});
    schema.U16(0).U8({0});
    ASSERT_TRUE(Load(schema.data, rulestest::EmptyCostsFile)) << error;

    const BuildingRecord* quarry = Cities().FindBuildingRecord(BuildingTypes::Quarry);
    ASSERT_NE(quarry, nullptr);
    EXPECT_EQ(quarry->levelCount, 3);
    EXPECT_EQ(quarry->cost, (std::array<u16, 3>{10, 20, 30}));
    EXPECT_EQ(quarry->time, (std::array<u8, 3>{1, 2, 3}));
    // Levels count from 0, so entry 1 is the second level, the one written with population 6 and
    // the pair (0, 1).
    ASSERT_TRUE(quarry->info[1]);
    EXPECT_EQ(quarry->info[1]->population, 6);
    EXPECT_EQ(quarry->info[1]->prerequisites, (std::vector<BuildingLevel>{{0, 1}}));
    // The record after the dropped level is read from the right place; no prerequisites is an
    // empty list, not a missing level.
    const BuildingLevelInfo* well = Cities().GetBuildingLevelInfo(BuildingTypes::Well, 0);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->population, 9);
    EXPECT_TRUE(well->prerequisites.empty());
    EXPECT_EQ(Cities().GetBuildingLevelInfo(BuildingTypes::Well, 1), nullptr);
}

TEST_F(RulesSchemaTest, UnitRecordsTakeTheirClassAndHeavyInfantryFightOneBetter)
{
    Bytes schema;
    schema.U16(0).U16(3);
    schema.Unit(0, {2, 3, 2, 4, 0, 0, 0}, 25, 6, 1);   // class 1
    schema.Unit(1, {3, 3, 2, 1, 0, 0, 0}, 20, 5, 1);   // class 0
    // If this repeat replaced the first record, the cost checked at the end would be 99 instead of
    // 25.
    schema.Unit(0, {9, 9, 9, 9, 9, 9, 9}, 99, 99, 4);  // a repeat keeps the first
    schema.U8({0});
    ASSERT_TRUE(Load(schema.data, rulestest::EmptyCostsFile)) << error;

    const UnitTypeTable& table = ArmiesManager::Instance()->UnitTypes();
    ASSERT_EQ(table.size(), 2u);
    const UnitTypeRecord& heavy = table.at(0);
    EXPECT_EQ(heavy.unitClass, 1u);
    // The record says 3 against foot and 2 against mounted; class 1 raises both by one, to 4 and
    // 3. Defence stays at 4, and the class 0 unit below keeps its 3 and 2 as written.
    EXPECT_EQ(heavy.meleeVsFoot, 4);
    EXPECT_EQ(heavy.meleeVsMounted, 3);
    EXPECT_EQ(heavy.defence, 4);
    const UnitTypeRecord& light = table.at(1);
    EXPECT_EQ(light.unitClass, 0u);
    EXPECT_EQ(light.meleeVsFoot, 3);
    EXPECT_EQ(light.meleeVsMounted, 2);
    UnitCost cost;
    Cities().GetUnitCost(cost, nullptr, 0);
    EXPECT_EQ(cost.cost, 25);
    EXPECT_EQ(cost.population, 6);
}

TEST_F(RulesSchemaTest, TemplateFlagsKeepOnlyTheirTwoLowBits)
{
    struct Case {
        u8 flags, flag0, flag1;
    };
    // Bit 0 becomes flag0 and bit 1 flag1. 0xFC sets the six other bits and must give 0 for both.
    const Case cases[] = {{0x03, 1, 1}, {0x02, 0, 1}, {0xFC, 0, 0}, {0x01, 1, 0}};
    Bytes schema;
    schema.U16(0).U16(0).U8({2});
    // The template header is kind, mode, rivers and the number of shares. Each share follows as a
    // terrain word, a second word and a flags byte.
    schema.U8({3, 1, 7, std::size(cases)});
    for (const Case& c : cases)
        schema.U16(4).U16(25).U8({c.flags});
    schema.U8({3, 0, 0, 1}).U16(9).U16(100).U8({0});  // a second template for kind 3 is dropped
    ASSERT_TRUE(Load(schema.data, rulestest::EmptyCostsFile)) << error;

    const BattleGroundTemplate* found = BattleGroundTemplates::Instance()->Find(3);
    ASSERT_NE(found, nullptr);
    // The dropped template has mode 0 and no rivers, so these values also show that the first one
    // was kept.
    EXPECT_EQ(found->mode, 1);
    EXPECT_EQ(found->rivers, 1) << "any nonzero rivers byte";
    ASSERT_EQ(found->shares.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(found->shares[i].flag0, cases[i].flag0) << i;
        EXPECT_EQ(found->shares[i].flag1, cases[i].flag1) << i;
        EXPECT_EQ(found->shares[i].terrain, 4);
    }
}

TEST_F(RulesSchemaTest, RepeatedBuildingTypeKeepsItsFirstRecord)
{
    Bytes schema;
    // Two whole records for type 5, with costs 11 and 22. The later one is read past but does not
    // overwrite the first.
    schema.U16(2).U8({5, 1}).Level(1, 11, 1).U8({5, 1}).Level(2, 22, 2);
    schema.U16(0).U8({0});
    ASSERT_TRUE(Load(schema.data, rulestest::EmptyCostsFile)) << error;
    EXPECT_EQ(Cities().FindBuildingRecord(5)->cost[0], 11);
}

// Reads back everything a builder is given.
class RecordingBuilder : public SchemaBuilder {
public:
    void Begin() override { ++begun; }
    void End() override { ++ended; }
    void AddUnitType(const SchemaUnitEntry& entry) override { model.units.push_back(entry); }
    void AddBuildingType(const SchemaBuildingEntry& entry) override { model.buildings.push_back(entry); }
    void AddBattleGroundTemplate(const SchemaBattleGroundEntry& entry) override { model.templates.push_back(entry); }

    SchemaModel model;
    // Kept as counts, so a test can tell a finished read, one Begin and one End, from a refused
    // one, where End is not called.
    int begun = 0, ended = 0;
};

TEST(DataSchemaSerializer, WrittenSchemaReadsBackEntryForEntry)
{
    SchemaModel model;
    model.buildings = {{8, {{10, 60, 1, {}}, {20, 110, 2, {{10, 0}, {7, 1}}}}}, {2, {{0, 50, 1, {}}}}};
    // 300 does not fit in one byte, so this population shows that both bytes of the word are
    // written and read back in the right order.
    model.units = {{22, 3, 1, 1, 1, 2, 3, 5, 30, 6, 1}, {0, 2, 1, 1, 3, 0, 0, 0, 25, 300, 4}};
    model.templates = {{5, 1, 1, {{7, 60, 1, 0}, {0, 40, 0, 1}}}};
    BufferSerializationUtils sink;
    DataSchemaSerializer(sink).VisitSchema(model);
    const std::vector<u8> bytes = sink.Take();

    testsupport::MemoryFilesystem files;
    files.AddFile("rules.bin", bytes);
    DataSerializationUtils source(files, "rules.bin");
    RecordingBuilder builder;
    ASSERT_TRUE(DataSchemaSerializer(source).Read(builder)) << source.Error();
    EXPECT_EQ(builder.begun, 1);
    EXPECT_EQ(builder.ended, 1);
    ASSERT_EQ(builder.model.buildings.size(), 2u);
    EXPECT_EQ(builder.model.buildings[0].levels[1].prerequisites[1].type, 7);
    EXPECT_EQ(builder.model.buildings[0].levels[1].cost, 110);
    EXPECT_EQ(builder.model.units[1].population, 300);
    EXPECT_EQ(builder.model.units[0].ammunition, 5);
    ASSERT_EQ(builder.model.templates.size(), 1u);
    EXPECT_EQ(builder.model.templates[0].shares[1].flag1, 1);
    EXPECT_EQ(builder.model.templates[0].shares[0].flag0, 1);
    // The reader stops exactly at the end of what was written, so both directions agree on the
    // size of every record.
    EXPECT_EQ(source.Position(), bytes.size());
}

// A small schema with one record in each section, for the damaged-file cases.
std::vector<u8> SmallSchema()
{
    Bytes schema;
    schema.U16(1).U8({8, 2}).Level(0, 60, 1).Level(20, 110, 2, {{10, 0}});
    schema.U16(1).Unit(1, {3, 2, 1, 1, 0, 0, 0}, 20, 5, 1);
    schema.U8({1}).U8({0, 0, 0, 1}).U16(0).U16(100).U8({0});
    return schema.data;
}

TEST_F(RulesSchemaTest, EveryTruncationIsRefusedNamingTheFileAndNothingIsDelivered)
{
    const std::vector<u8> whole = SmallSchema();
    // Cuts the 43-byte schema at every length from 0 to 42, so the end of the file falls inside
    // each count and each field in turn.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        RecordingBuilder builder;
        files.AddFile("test.sch", std::vector<u8>(whole.begin(), whole.begin() + static_cast<long>(size)));
        DataSerializationUtils source(files, "test.sch");
        EXPECT_FALSE(DataSchemaSerializer(source).Read(builder)) << size;
        EXPECT_EQ(builder.ended, 0) << size;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the file name.
        EXPECT_EQ(source.Error().rfind("test.sch: ", 0), 0u) << source.Error();
        EXPECT_NE(source.Error().find("offset"), std::string::npos) << source.Error();
    }
    // The uncut bytes load, so the refusals above come from the cuts and not from the schema
    // itself.
    ASSERT_TRUE(Load(whole, rulestest::EmptyCostsFile)) << error;
}

TEST_F(RulesSchemaTest, DamagedFilesAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        const char* reason;
    };
    std::vector<u8> trailing = SmallSchema();
    trailing.push_back(0);
    // Counts are checked against the bytes that are left, before the records are read. The third
    // case announces two units but holds one 13-byte record, and the error names the count, not an
    // early end.
    const Case cases[] = {
        {"count beyond the file", Bytes().U16(0xFFFF).U16(0).U8({0}).data, "a count of 65535"},
        {"level count beyond the file", Bytes().U16(1).U8({3, 200}).data, "a count of 200"},
        {"unit count beyond the file", Bytes().U16(0).U16(2).Unit(1, {1, 1, 1, 1, 0, 0, 0}, 1, 1, 1).data,
         "a count of 2"},
        {"bytes after the last record", trailing, "1 bytes follow the last record"},
        {"empty file", {}, "ends too early"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.bytes, rulestest::EmptyCostsFile)) << c.name;
        EXPECT_EQ(error.rfind("test.sch: ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // Load would add the file again, so LoadRulesSchema is called directly here.
    files.RemoveFile("test.sch");
    std::string missing;
    EXPECT_FALSE(LoadRulesSchema(files, missing));
    EXPECT_EQ(missing, "test.sch: the file is missing or cannot be opened");
}

TEST(DataSerializationUtils, ReadsTextsAndLittleEndianWordsAndNothingAfterClose)
{
    testsupport::MemoryFilesystem files;
    files.AddFile("data.bin", std::vector<u8>{0x34, 0x12, 'a', 'b', 'c', 7});
    DataSerializationUtils source(files, "data.bin");
    // The low byte comes first: 0x34, 0x12 reads as 0x1234. A text of length 0 uses up no bytes,
    // so "abc" is still read whole after it.
    EXPECT_EQ(source.ReadU16(), 0x1234);
    EXPECT_EQ(source.ReadString(0), "");
    EXPECT_EQ(source.ReadString(3), "abc");
    EXPECT_EQ(source.ReadU8(), 7);
    EXPECT_FALSE(source.Failed());
    // All six bytes have been read without a failure up to here. A read after Close gives 0 and
    // sets the failure mark, so a caller must ask Failed() to tell it from a real 0.
    source.Close();
    EXPECT_EQ(source.ReadU8(), 0);
    EXPECT_TRUE(source.Failed());
}

} // namespace
