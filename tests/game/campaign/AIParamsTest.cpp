/*
 * Checks how AI parameters get their defaults and how an XML text overrides them. SetDefaults
 * writes the built-in values first and then applies the file if a file system is given and holds
 * it. AIParamsReader::Apply changes the parameters in place and returns warnings, so the tests
 * look at both. Keys() links each attribute name to its section and to a pointer to the field,
 * which lets the tests build attributes and look values up by name.
 */
#include "campaign/AIParams.h"
#include "campaign/AIParamsReader.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Passes the bytes with their length, so a zero byte inside the text does not end it early.
std::vector<std::string> Apply(const std::string& text, AIParams& params)
{
    return AIParamsReader::Apply(std::span(reinterpret_cast<const u8*>(text.data()), text.size()), params);
}

// Looks for a part of a warning, so the tests don't depend on its full wording.
bool Mentions(const std::vector<std::string>& warnings, const std::string& word)
{
    return std::any_of(warnings.begin(), warnings.end(),
                       [&word](const std::string& w) { return w.find(word) != std::string::npos; });
}

// Every key of the section at the given value, as attributes.
std::string AllKeys(const char* section, bool gameParam, const std::string& value)
{
    // Each attribute starts with a space, so the result can follow an element name directly. A
    // key's value pointer must not be used here, because it leads into a temporary AIParams.
    std::string attributes;
    for (const AIParams::Key& key : AIParams{}.Keys())
        if (key.gameParam == gameParam && std::string(key.section) == section)
            attributes += " " + key.name + "=\"" + value + "\"";
    return attributes;
}

// The field is set to 7 before the calls without a usable file, so reading 130 proves that the
// defaults were written and not merely left over.
TEST(AIParamsTest, DefaultsHoldWithoutAFile)
{
    AIParams params;
    params.CS_BPCR_END_TURN = 7;
    params.SetDefaults(nullptr);
    EXPECT_EQ(params.DIP_MAX_GOLD_PERCENTEGE_FOR_TRIBUTE_PER_PLAYER, 40);
    EXPECT_EQ(params.CS_BPCR_END_TURN, 130);
    EXPECT_EQ(params.SummonTierPercents[2][1], 85);

    testsupport::MemoryFilesystem files;
    params.CS_BPCR_END_TURN = 7;
    params.SetDefaults(&files);
    EXPECT_EQ(params.CS_BPCR_END_TURN, 130) << "a missing file leaves the defaults";
    files.AddFile(AIParams::FileName, "<params><AIParam><city CS_BPCR_END_TURN=\"90\"/></AIParam></params>");
    params.SetDefaults(&files);
    EXPECT_EQ(params.CS_BPCR_END_TURN, 90) << "the file is read through the file system";
}

// A value out of range is not dropped: it moves to the nearest limit, so 300 becomes 255 and 0
// becomes 1 where the minimum is 1. The twenty-digit number doesn't fit in 64 bits either and must
// still end at the u32 maximum instead of wrapping.
TEST(AIParamsTest, ValuesOutsideTheirRangeAreClampedWithAWarning)
{
    struct Case {
        const char* element;
        const char* key;
        const char* text;
        f64 expected;
    };
    const Case cases[] = {
        {"city", "CS_BPCR_END_TURN", "300", 255},
        {"city", "CS_BPCR_START_TURN", "-4", 0},
        {"summoning", "AS_ARMY_SUMMON_PROBABILITY", "150", 100},
        {"diplomacy", "DIP_DIFFICULTY_RATING_NORMAL", "0", 1},
        {"diplomacy", "DIP_TURNS_WITHOUT_ATTACK_HARD", "99999999999999999999", 4294967295.0},
        {"city", "CS_CFLOAT_BUILDING_COST_MULTIPLIER_EASY", "-2.5", 0},
    };
    for (const Case& c : cases) {
        AIParams params;
        const auto warnings =
            Apply(std::string("<AIParam><") + c.element + " " + c.key + "=\"" + c.text + "\"/></AIParam>", params);
        // The fields have different types, so each is compared as f64, which holds the u32 maximum
        // exactly. A misspelt key would skip this check but fail the warning check below.
        for (AIParams::Key& key : params.Keys())
            if (key.name == c.key)
                std::visit([&c](auto* value) { EXPECT_EQ(static_cast<f64>(*value), c.expected) << c.key; }, key.value);
        EXPECT_TRUE(Mentions(warnings, std::string(c.key) + " " + c.text + " is outside")) << c.key;
    }
}

// Leading blanks, a plus sign and trailing text are accepted. Text without a number gives 0 and a
// warning, not the default of 130.
TEST(AIParamsTest, NumbersAreReadFromTheStartOfTheText)
{
    AIParams params;
    const auto warnings = Apply("<AIParam><city CS_BPCR_START_TURN=\"  +12 turns\" CS_BPCR_END_TURN=\"soon\" "
                                "CS_CFLOAT_BPCR_END_TURN_MULTIPLIER_EASY=\" 0.6x\"/></AIParam>",
                                params);
    EXPECT_EQ(params.CS_BPCR_START_TURN, 12);
    EXPECT_EQ(params.CS_BPCR_END_TURN, 0);
    EXPECT_TRUE(Mentions(warnings, "CS_BPCR_END_TURN \"soon\" is not a number"));
    EXPECT_FLOAT_EQ(params.CS_CFLOAT_BPCR_END_TURN_MULTIPLIER[0], 0.6f);
}

TEST(AIParamsTest, AKeyMissingFromAnElementKeepsItsDefault)
{
    AIParams params;
    std::string city = AllKeys("city", false, "2");
    const std::string hard = " CS_CFLOAT_BUILDING_COST_MULTIPLIER_HARD=\"2\"";
    // If the attribute were not found, erase would throw, so a renamed key cannot make the test
    // pass unnoticed.
    city.erase(city.find(hard), hard.size());
    const auto warnings = Apply("<params><AIParam><city" + city + "/></AIParam></params>", params);
    EXPECT_FLOAT_EQ(params.CS_CFLOAT_BUILDING_COST_MULTIPLIER[2], 0.75f);
    EXPECT_FLOAT_EQ(params.CS_CFLOAT_BUILDING_COST_MULTIPLIER[0], 2.0f);
    EXPECT_EQ(params.CS_BPCR_END_TURN, 2);
    // A single warning also shows that 2 lies within the range of the other city keys and that
    // sections absent from the file are not reported.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Mentions(warnings, "CS_CFLOAT_BUILDING_COST_MULTIPLIER_HARD is missing from its city element"));
}

// The three battle elements carry different values, so each result tells which one was read: 9
// lies outside both sections, 7 inside GameParam and 50 inside AIParam.
TEST(AIParamsTest, SectionsDecideWhichBattleElementIsRead)
{
    AIParams params;
    Apply("<params><battle" + AllKeys("battle", true, "9") + AllKeys("battle", false, "9") +
              "/><GameParam><battle" + AllKeys("battle", true, "7") + AllKeys("battle", false, "7") +
              "/></GameParam><AIParam><battle" + AllKeys("battle", false, "50") + "/></AIParam></params>",
          params);
    EXPECT_EQ(params.NOFORT_HP_BATTLE_START_BONUS, 7) << "only the one inside GameParam";
    EXPECT_EQ(params.FORT_HP_BATTLE_START_BONUS[2], 7);
    EXPECT_EQ(params.BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE[1], 50) << "GameParam's battle sets no hit chance";
    EXPECT_EQ(params.BATTLE_BEST_AI_VS_OTHER_AI_HIT_CHANCE[2], 50);

    // Elements are applied in document order and overwrite what an earlier one set.
    AIParams twice;
    Apply("<AIParam><city CS_BPCR_END_TURN=\"20\"/><x><city CS_BPCR_END_TURN=\"30\"/></x></AIParam>", twice);
    EXPECT_EQ(twice.CS_BPCR_END_TURN, 30) << "the later element wins, at any depth";
}

// Neither the warnings nor the walk grow beyond the file: hundreds of empty elements give a bounded
// list, and elements nested deeper than any stack holds are still walked.
TEST(AIParamsTest, ManyOrDeepElementsKeepTheWarningsAndTheWalkBounded)
{
    std::string many = "<AIParam>";
    for (int i = 0; i < 200; ++i)
        many += "<city/>";
    AIParams params;
    const auto warnings = Apply(many + "</AIParam>", params);
    const std::vector<AIParams::Key> keys = params.Keys();
    const auto cityKeys = std::count_if(keys.begin(), keys.end(),
                                        [](const AIParams::Key& key) { return std::string(key.section) == "city"; });
    ASSERT_EQ(warnings.size(), AIParamsReader::MaxWarnings + 1);
    // An empty element warns once per city key, which makes 200 * cityKeys in total. The list
    // keeps the first MaxWarnings and adds one line with the number left out.
    EXPECT_EQ(warnings.back(), std::to_string(200 * cityKeys - AIParamsReader::MaxWarnings) +
                                   " further warnings are not shown");

    std::string deep = "<AIParam>";
    for (int i = 0; i < 200000; ++i)
        deep += "<x>";
    deep += "<city CS_BPCR_END_TURN=\"20\"/>";
    for (int i = 0; i < 200000; ++i)
        deep += "</x>";
    Apply(deep + "</AIParam>", params);
    // The empty elements above set nothing, so 20 can only come from the element at the bottom of
    // the nesting.
    EXPECT_EQ(params.CS_BPCR_END_TURN, 20);
}

TEST(AIParamsTest, BrokenOrForeignFilesLeaveEveryValue)
{
    // The first text below loses its last 12 characters, which breaks the closing tags but leaves
    // the city element whole. Its value of 3 must still not be applied, so nothing may be written
    // before the whole text has parsed.
    const std::string full = "<params><AIParam><city" + AllKeys("city", false, "3") + "/></AIParam></params>";
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    const std::string binary("\x00\xff\x13<\x01\x02", 6);
    for (const std::string& text : {full.substr(0, full.size() - 12), binary, std::string("<html><body/></html>"),
                                    std::string("")}) {
        AIParams params;
        const auto warnings = Apply(text, params);
        EXPECT_EQ(params.CS_BPCR_END_TURN, 130) << text;
        EXPECT_FALSE(warnings.empty()) << text;
    }
}

} // namespace
