/*
 * Checks how an XML costs text changes the rules read from a small binary schema. Each load pairs
 * the bytes from Schema() with an XML body, and the tests then read the merged records back
 * through Cities(). Many expected values are schema defaults that the XML must leave alone, so a
 * change to the numbers in Schema() also changes what these tests expect. The later tests cover
 * entries the schema does not have, sections in several places, and files that must be refused
 * with an error.
 */
#include "RulesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using rulestest::Bytes;

// Rules schema under the costs files of these tests: Quarry (5), Mine (6) and type 15 with three
// levels, the seven unique buildings with one, unit types 0 to 3.
std::vector<u8> Schema()
{
    Bytes schema;
    const std::vector<u8> threeLevelTypes{5, 6, 15};
    // The count comes before the records and has to match what the two loops write: 3 listed types
    // plus the 7 types from 17 to 23 gives 10.
    schema.U16(static_cast<u16>(threeLevelTypes.size() + 7));
    // The second Level argument is the cost, so the default costs of these types are 10, 20 and 30
    // for levels 0 to 2.
    for (u8 type : threeLevelTypes)
        schema.U8({type, 3}).Level(1, 10, 1).Level(2, 20, 2).Level(3, 30, 3);
    for (u8 type = 17; type <= 23; ++type)
        schema.U8({type, 1}).Level(4, 40, 4);
    // Must equal the number of units the next loop writes.
    schema.U16(4);
    for (u8 type = 0; type < 4; ++type)
        schema.Unit(type, {1, 1, 1, 1, 0, 0, 0}, 10, 5, 1);
    schema.U8({0});
    return schema.data;
}

class SchemaConfigReaderTest : public rulestest::RulesTest {
protected:
    // Adds the root element, so a body may hold several sibling sections and still be well-formed
    // XML.
    bool LoadCosts(const std::string& body) { return Load(Schema(), "<schema>" + body + "</schema>"); }
    std::vector<BuildingLevel> Required(UnitTypeId type)
    {
        const UnitPrerequisites* record = Cities().UnitPrerequisitesOf(type);
        // The 99/99 entry stands for "no record". Returning an empty list instead would make a
        // missing record look the same as a unit that needs no buildings.
        return record ? record->required : std::vector<BuildingLevel>{{99, 99}};
    }
};

// The count is the number of the last level element in document order plus one, not the highest
// number seen: level1 followed by level0 gives 1. Elements with other names do not count, and
// without any level element the schema's 3 stays.
TEST_F(SchemaConfigReaderTest, TheLastLevelElementSetsTheLevelCount)
{
    struct Case {
        const char* levels;
        u8 count;
    };
    const Case cases[] = {
        {"<level0 cost='1'/><level1 cost='2'/>", 2},
        {"<level1 cost='2'/><level0 cost='1'/>", 1},
        {"<level2/>", 3},
        {"<level0/><other cost='9'/>", 1},
        {"", 3},
    };
    for (const Case& c : cases) {
        // Every case loads the schema afresh. The last one relies on this: it expects 3 right
        // after a case that left the count at 1.
        ASSERT_TRUE(LoadCosts(std::string("<buildings><building id='5'>") + c.levels + "</building></buildings>"))
            << error;
        EXPECT_EQ(Cities().LevelCount(5), c.count) << c.levels;
    }
}

TEST_F(SchemaConfigReaderTest, LevelElementsOverrideCostTimeAndPopulationWithTheirLowBits)
{
    // Costs keep 16 bits, times and populations 8: 70000 - 65536 = 4464, 258 - 256 = 2 and 300 -
    // 256 = 44.
    ASSERT_TRUE(LoadCosts("<buildings><building id='6'><level1 cost='70000' time='258' population='300'/>"
                          "<level2 cost='5'/></building></buildings>"))
        << error;
    const BuildingRecord& mine = *Cities().FindBuildingRecord(6);
    EXPECT_EQ(mine.cost[1], 70000 & 0xFFFF);
    EXPECT_EQ(mine.time[1], 2);
    EXPECT_EQ(mine.info[1]->population, 44);
    // Missing attributes read as 0.
    EXPECT_EQ(mine.cost[2], 5);
    EXPECT_EQ(mine.time[2], 0);
    EXPECT_EQ(mine.info[2]->population, 0);
}

// The ends of the 32- and 64-bit ranges and numbers past them keep their low bits like any other
// value (a number past 64 bits is held at the end of the range first), and no field overflows.
TEST_F(SchemaConfigReaderTest, ExtremeNumbersKeepTheirLowBitsInEveryField)
{
    struct Case {
        const char* value;
        u16 cost; // low 16 bits
        u8 low8;  // low 8 bits
    };
    // The large negative number tells clamping from wrapping: held at the 64-bit minimum its low
    // bits are 0, while plain wrapping would leave 1. For -2147483649 the low 32 bits are
    // 0x7FFFFFFF, so both fields are all ones.
    const Case cases[] = {
        {"9223372036854775807", 0xFFFF, 0xFF}, {"-9223372036854775808", 0, 0},
        {"99999999999999999999", 0xFFFF, 0xFF}, {"-99999999999999999999", 0, 0},
        {"2147483647", 0xFFFF, 0xFF}, {"-2147483648", 0, 0}, {"4294967296", 0, 0}, {"-2147483649", 0xFFFF, 0xFF},
        {"65536", 0, 0}, {"256", 256, 0}, {"-1", 0xFFFF, 0xFF},
    };
    for (const Case& c : cases) {
        const std::string v = c.value;
        // The same text goes into every numeric field of a unit, its prerequisite and a building
        // level, so one load checks them all.
        ASSERT_TRUE(LoadCosts("<units><unit id='2' cost='" + v + "' population='" + v + "' time='" + v +
                              "'><building id='5' lvl='" + v + "'/></unit></units><buildings><building id='6'>"
                              "<level1 cost='" + v + "' time='" + v + "' population='" + v + "'/></building></buildings>"))
            << error;
        const BuildingRecord& mine = *Cities().FindBuildingRecord(6);
        EXPECT_EQ(mine.cost[1], c.cost) << v;
        EXPECT_EQ(mine.time[1], c.low8) << v;
        EXPECT_EQ(mine.info[1]->population, c.low8) << v;
        UnitCost cost;
        Cities().GetUnitCost(cost, nullptr, 2);
        // Only the unit cost has this floor. For 65536 the building cost above reads 0, while the
        // unit cost reads 1.
        EXPECT_EQ(cost.cost, std::max<u16>(c.cost, 1)) << v << ": a recruit costs at least 1";
        EXPECT_EQ(cost.population, c.low8) << v;
        EXPECT_EQ(cost.time, c.low8) << v;
        EXPECT_EQ(Required(2), (std::vector<BuildingLevel>{{5, c.low8}})) << v;
    }
}

// Sections nested deeper than any stack holds are still found.
TEST_F(SchemaConfigReaderTest, DeeplyNestedSectionsAreRead)
{
    std::string open, close;
    for (int i = 0; i < 200000; ++i) {
        open += "<x>";
        close += "</x>";
    }
    // Opening and closing tags are added in equal numbers, so the document stays well-formed and
    // only its depth is unusual.
    ASSERT_TRUE(LoadCosts(open + "<buildings><building id='5'><level0 cost='77'/></building></buildings>" + close))
        << error;
    EXPECT_EQ(Cities().FindBuildingRecord(5)->cost[0], 77);
}

// A block with id 15 is applied to types 17 to 23 instead of to the schema's own type 15 record.
TEST_F(SchemaConfigReaderTest, TheEmptySlotsBlockServesEveryUniqueBuilding)
{
    ASSERT_TRUE(LoadCosts("<buildings><building id='15'><level0 cost='300' time='4' population='50'/>"
                          "</building></buildings>"))
        << error;
    for (BuildingType type = 17; type <= 23; ++type) {
        BuildingLevelCost cost;
        Cities().GetBuildingCost(cost, type, 0, false);
        EXPECT_EQ(cost.cost, 300) << type;
        EXPECT_EQ(cost.time, 4) << type;
        EXPECT_EQ(Cities().GetBuildingPopulation(nullptr, type, 0), 50) << type;
    }
    EXPECT_EQ(Cities().FindBuildingRecord(15)->cost[0], 10) << "type 15 itself is not touched";
    // A level0 element applied to type 15 itself would have cut this count to 1.
    EXPECT_EQ(Cities().LevelCount(15), 3);
}

TEST_F(SchemaConfigReaderTest, UnitElementsSetCostsAndTheirOwnPrerequisites)
{
    // Unit 3 appears twice to show what a repeated element changes, and its note child has id and
    // lvl attributes to show that only building children become prerequisites.
    ASSERT_TRUE(LoadCosts("<units>"
                          "<unit id='1' cost='21' population='300' time='2'></unit>"
                          "<unit id='3' cost='35' population='8' time='1'><building id='8' lvl='0'/>"
                          "<building id='10' lvl='1'/><note id='5' lvl='2'/></unit>"
                          "<unit id='3' cost='36' population='9' time='3'><building id='11' lvl='0'/></unit>"
                          "</units>"))
        << error;
    UnitCost cost;
    Cities().GetUnitCost(cost, nullptr, 1);
    EXPECT_EQ(cost.cost, 21);
    EXPECT_EQ(cost.population, 44);
    EXPECT_EQ(cost.time, 2);
    EXPECT_EQ(Required(1), (std::vector<BuildingLevel>{})) << "a unit without building children needs nothing";
    // A second element for a type overwrites its costs but keeps the first prerequisites.
    Cities().GetUnitCost(cost, nullptr, 3);
    EXPECT_EQ(cost.cost, 36);
    EXPECT_EQ(cost.time, 3);
    EXPECT_EQ(Required(3), (std::vector<BuildingLevel>{{8, 0}, {10, 1}}));
    // Unit 0 is in the schema but not in the XML, so it has no prerequisite record at all, unlike
    // unit 1, whose record is empty.
    EXPECT_EQ(Cities().UnitPrerequisitesOf(0), nullptr);
}

// Unit 1 uses the self-closing form. Its list must end there and not pick up the building children
// of the units that follow.
TEST_F(SchemaConfigReaderTest, AnEmptyUnitElementEndsItsOwnPrerequisites)
{
    ASSERT_TRUE(LoadCosts("<units><unit id='1' cost='20'/>"
                          "<unit id='2' cost='40'><building id='11' lvl='1'/></unit>"
                          "<unit id='3' cost='30'><building id='8' lvl='0'/></unit></units>"))
        << error;
    EXPECT_EQ(Required(1), (std::vector<BuildingLevel>{}));
    EXPECT_EQ(Required(2), (std::vector<BuildingLevel>{{11, 1}}));
    EXPECT_EQ(Required(3), (std::vector<BuildingLevel>{{8, 0}}));
    UnitCost cost;
    Cities().GetUnitCost(cost, nullptr, 2);
    EXPECT_EQ(cost.cost, 40);
}

TEST_F(SchemaConfigReaderTest, EntriesTheSchemaLacksAreSkipped)
{
    // Unit 27 and building 9 have no schema record. Building 17 has one, but with a single level,
    // so level1 lies past its end and must neither raise the count to 2 nor store a cost.
    ASSERT_TRUE(LoadCosts("<units><unit id='27' cost='5'><building id='8' lvl='0'/></unit></units>"
                          "<buildings><building id='9'><level0 cost='5'/></building>"
                          "<building id='17'><level1 cost='5'/></building></buildings>"))
        << error;
    EXPECT_EQ(Cities().UnitPrerequisitesOf(27), nullptr);
    EXPECT_EQ(Cities().LevelCount(9), 0) << "the fixes' empty record has no level 0";
    EXPECT_EQ(Cities().LevelCount(17), 1);
    EXPECT_EQ(Cities().FindBuildingRecord(17)->cost[1], 0);
}

TEST_F(SchemaConfigReaderTest, SeveralSectionsAreAllRead)
{
    // One units section sits inside another element and one directly under the root; reading only
    // the first found, or only direct children, would miss a cost.
    ASSERT_TRUE(LoadCosts("<part><units><unit id='0' cost='11'></unit></units></part>"
                          "<units><unit id='2' cost='12'></unit></units>"))
        << error;
    UnitCost cost;
    Cities().GetUnitCost(cost, nullptr, 0);
    EXPECT_EQ(cost.cost, 11);
    Cities().GetUnitCost(cost, nullptr, 2);
    EXPECT_EQ(cost.cost, 12);
}

TEST_F(SchemaConfigReaderTest, AMissingOrBrokenCostsFileIsRefusedByName)
{
    // Covers empty text, unclosed and mismatched tags, and text without markup.
    const char* broken[] = {"", "<schema><units>", "<schema><unit id='1'></schema>", "not xml at all", "<a></b>"};
    for (const char* text : broken) {
        EXPECT_FALSE(Load(Schema(), text)) << text;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(error.rfind("schema.cfg: ", 0), 0u) << error;
    }
    // Load always takes a costs text, so the missing file is set up by hand and LoadRulesSchema is
    // called directly with its own error string.
    files.RemoveFile("schema.cfg");
    files.AddFile("test.sch", Schema());
    std::string missing;
    EXPECT_FALSE(LoadRulesSchema(files, missing));
    EXPECT_EQ(missing, "schema.cfg: the file is missing or cannot be opened");
}

} // namespace
