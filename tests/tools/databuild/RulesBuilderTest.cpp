/*
 * Checks the step that turns the readable rules for buildings, units and battleground templates
 * into the game's files. The sources are parsed in a fixed order, because units refer to
 * buildings, and then go through CheckRules for their limits and CheckRulesTexts for the texts
 * they need. Most tests start from the project's real rules, confirm that these pass, break one
 * thing and look for the matching message. The rest cover parse errors and the exact bytes of the
 * schema.
 */
#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "databuild/RulesSource.h"
#include "databuild/RulesStep.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace databuild;

namespace {

// The project's readable data sources (data/ at the top of the checkout).
const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// A file that cannot be read gives an empty string, the same as an empty file, so the failure
// shows up later in a parser or a check.
std::string Text(const std::string& path)
{
    const auto bytes = testsupport::ReadFileBytes(Sources + "/" + path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

RulesSource ProjectRules()
{
    RulesSource rules;
    rules.buildings = ParseBuildingsSource(Text("rules/buildings.txt"), "rules/buildings.txt");
    // Units name their recruiting building, so the parser needs the finished building list to turn
    // that name into a type.
    rules.units = ParseUnitsSource(Text("rules/units.txt"), "rules/units.txt", rules.buildings);
    rules.templates = ParseTemplatesSource(Text("rules/battlegrounds.txt"), "rules/battlegrounds.txt");
    return rules;
}

std::vector<LanguageSource> ProjectTexts()
{
    std::vector<LanguageSource> texts;
    // These files hold the groups from which CheckRulesTexts takes names and descriptions.
    for (const char* file : {"buildings", "units", "nations", "other_texts"}) {
        const std::string path = std::string("lang/en/") + file + ".txt";
        texts.push_back(ParseLanguageSource(Text(path), path));
    }
    return texts;
}

// Returns a reference into rules, so a case can edit the entry in place. The type must be present,
// since the search result is used without a test; look entries up before erasing them.
RulesBuilding& Building(RulesSource& rules, u8 type)
{
    return *std::find_if(rules.buildings.begin(), rules.buildings.end(), [type](const RulesBuilding& b) { return b.entry.type == type; });
}

RulesUnit& Unit(RulesSource& rules, u8 type)
{
    return *std::find_if(rules.units.begin(), rules.units.end(), [type](const RulesUnit& u) { return u.entry.type == type; });
}

// Runs check and returns the message of its BuildError, or an empty string if it finishes. Other
// exceptions pass through and fail the test.
template <class Check>
std::string ErrorOf(Check check)
{
    try {
        check();
    } catch (const BuildError& error) {
        return error.what();
    }
    return {};
}

TEST(RulesBuilder, TheProjectRulesBuildIntoTheRootPackage)
{
    OutputSet output;
    BuildRules(BuildContext(Sources), output);
    for (const char* file : {"test.sch", "schema.cfg", "params.cfg"})
        EXPECT_TRUE(output.Contains(file)) << file;
    const std::vector<u8>& costs = *output.Find("schema.cfg");
    const std::string text(costs.begin(), costs.end());
    std::size_t closed = 0;
    // Starting one character after the last match finds the next tag. The count must be 28, one
    // for each unit type from 0 to 27.
    for (std::size_t at = text.find("</unit>"); at != std::string::npos; at = text.find("</unit>", at + 1))
        ++closed;
    EXPECT_EQ(closed, 28u) << "every unit has its closing tag";
    // Building 15 has a block of its own and 17 must not, because one block serves the unique
    // buildings.
    EXPECT_NE(text.find("<building id=\"15\">"), std::string::npos);
    EXPECT_EQ(text.find("<building id=\"17\">"), std::string::npos) << "the unique buildings share the block of 15";
}

TEST(RulesBuilder, BrokenLimitsStopTheBuild)
{
    // One broken rule: change edits a fresh copy of the project's rules, and message is a part of
    // the error that CheckRules must then give.
    struct Case {
        const char* name;
        std::function<void(RulesSource&)> change;
        const char* message;
    };
    // Several values lie one step past their limit, to pin the limit itself: a price of 121
    // against the cap of 120 without a Vault, and 601 against the 600 that the lower Vault allows.
    // Prerequisites are written as {building type, level}, so {7, 0} is the Vault at level 0.
    const Case cases[] = {
        {"build time of 5", [](RulesSource& r) { Building(r, 2).entry.levels[1].time = 5; }, "Well level 1: a time of 5 turns"},
        {"build time of 0", [](RulesSource& r) { Building(r, 2).entry.levels[0].time = 0; }, "a time of 0 turns"},
        {"population of 181", [](RulesSource& r) { Building(r, 0).entry.levels[2].population = 181; }, "a population of 181"},
        {"recruit time of 5", [](RulesSource& r) { Unit(r, 3).entry.time = 5; }, "Spearmen: a time of 5 turns"},
        {"price above the cap of no Vault", [](RulesSource& r) { Building(r, 7).entry.levels[0].cost = 121; },
         "Vault level 0: a price of 121 above the treasury cap of 120"},
        {"upgrade above the cap of the lower Vault", [](RulesSource& r) { Building(r, 7).entry.levels[2].cost = 601; },
         "treasury cap of 600"},
        {"unit price above the cap", [](RulesSource& r) { Unit(r, 12).entry.cost = 301; }, "RoyalGuard: a price of 301"},
        {"prerequisite cycle", [](RulesSource& r) { Building(r, 4).entry.levels[0].prerequisites.push_back({7, 0}); },
         "needs itself"},
        {"cycle made by the corrections",
         [](RulesSource& r) {
             // The circle exists only after the correction: level 2 of building 9 then needs
             // Blacksmith level 1, and the next line makes that level need level 2 of building 9.
             // The check must therefore follow the corrected levels, not those in the source.
             Building(r, 9).entry.levels[2].prerequisites[0].level = 2;  // Blacksmith:1 -> 2, set back to 1 by the game
             Building(r, 10).entry.levels[1].prerequisites.push_back({9, 2});
         },
         "needs itself"},
        {"missing building type", [](RulesSource& r) { std::erase_if(r.buildings, [](auto& b) { return b.entry.type == 3; }); },
         "building type 3 is missing"},
        {"four levels", [](RulesSource& r) { Building(r, 5).entry.levels.push_back(Building(r, 5).entry.levels[2]); }, "4 levels"},
        {"ranged values mixed", [](RulesSource& r) { Unit(r, 22).entry.ammunition = 0; }, "all zero or none zero"},
        // A unit's picture tells the player what it can do.
        {"a bow without ranged values",
         [](RulesSource& r) {
             SchemaUnitEntry& archers = Unit(r, 23).entry;
             // All three values go to zero together; clearing just one would bring up the "all
             // zero or none zero" error instead.
             archers.rangedAttack = archers.range = archers.ammunition = 0;
         },
         "Archers: its picture shows a missile weapon, but it has no ranged values"},
        {"ranged values without a missile weapon",
         [](RulesSource& r) {
             SchemaUnitEntry& riders = Unit(r, 14).entry;
             // Again all three change, so the values agree with each other and only the picture
             // contradicts them.
             riders.rangedAttack = riders.range = riders.ammunition = 2;
         },
         "DesertRiders: ranged values, but its picture shows no missile weapon"},
        // Such a unit could never move and a battle never end.
        {"no battle move", [](RulesSource& r) { Unit(r, 6).entry.battleMove = 0; }, "Skirmishers: no battle move"},
        {"higher tier rates lower", [](RulesSource& r) { Unit(r, 12).entry.defence = 1; }, "RoyalGuard is of a higher tier"},
        {"higher tier costs less", [](RulesSource& r) { Unit(r, 21).entry.cost = 10; }, "does not rate higher or costs less"},
        {"missing unit type", [](RulesSource& r) { std::erase_if(r.units, [](auto& u) { return u.entry.type == 27; }); },
         "the unit types must be 0 to 27"},
        {"unit needs a Vault", [](RulesSource& r) { Unit(r, 1).prerequisites.push_back({7, 0}); },
         "units need only a recruiting building"},
        {"two recruiting buildings", [](RulesSource& r) { Unit(r, 1).prerequisites.push_back({11, 0}); },
         "exactly one of the Barracks"},
        {"shares not 100 percent", [](RulesSource& r) { r.templates[1].shares[1].percent = 20; }, "100 percent"},
        {"terrain kind without template", [](RulesSource& r) { r.templates.pop_back(); }, "terrain kind 5 has no"},
        // The generator would have no share to paint with.
        {"template without shares", [](RulesSource& r) { r.templates[2].shares.clear(); }, "terrain kind 2 has no shares"},
        // River ground cannot be entered; more of it could leave a deployment zone without cells.
        {"river ground above 10 percent",
         [](RulesSource& r) {
             // 89 + 11 keeps the total at 100 percent, so the share rule stays satisfied and the
             // river share, at 11 percent, is the only thing wrong.
             r.templates[3].shares = {{3, 89}, {4, 11, 0, 1}};
         },
         "terrain kind 3: a share of river ground covers more than 10 percent"},
    };
    // The untouched rules must pass first. Otherwise an error already in the data could hide the
    // one a case tries to cause.
    ASSERT_EQ(ErrorOf([] { CheckRules(ProjectRules()); }), "");
    for (const Case& c : cases) {
        // Parsed anew for every case, so changes do not add up.
        RulesSource rules = ProjectRules();
        c.change(rules);
        EXPECT_NE(ErrorOf([&] { CheckRules(rules); }).find(c.message), std::string::npos)
            << c.name << ": " << ErrorOf([&] { CheckRules(rules); });
    }
}

TEST(RulesBuilder, BattlegroundTemplatesFitTheLandOfTheirTerrainKinds)
{
    // The largest share, the background of the map, is the battle terrain the kind is fought on
    // when a battle is resolved without a battleground (kind 5 on plain ground); every share can
    // be entered; both generation modes are used, and rivers on some kinds only.
    static constexpr u16 FoughtOn[] = {0, 1, 2, 3, 4, 0};
    const RulesSource rules = ProjectRules();
    ASSERT_EQ(rules.templates.size(), 6u);
    std::set<u8> modes, rivers;
    for (const RulesTemplate& entry : rules.templates) {
        // Stops the test before a kind of 6 or more could index past the end of FoughtOn.
        ASSERT_LT(entry.campaignTerrain, 6);
        EXPECT_GE(entry.shares.size(), 3u);
        // Sorted as a copy, largest share first, because the source may list shares in any order.
        // After this shares[0] is the background and shares[1] its nearest rival.
        std::vector<SchemaShareEntry> shares = entry.shares;
        std::sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.percent > b.percent; });
        // For kind 5 the table gives terrain 0, plain ground. The plus sign in the message turns
        // the u8 into an int, which would otherwise print as a character.
        EXPECT_EQ(shares[0].terrain, FoughtOn[entry.campaignTerrain]) << "kind " << +entry.campaignTerrain;
        // Strictly greater: with a tie, the sort could put either share first and the background
        // would be undecided.
        EXPECT_GT(shares[0].percent, shares[1].percent) << "kind " << +entry.campaignTerrain;
        // Terrains 5 and 6, numbers from 12 up and shares with flag1 set count as ground that
        // cannot be entered.
        for (const SchemaShareEntry& share : shares)
            EXPECT_TRUE(share.terrain < 12 && share.terrain != 5 && share.terrain != 6 && !share.flag1)
                << "kind " << +entry.campaignTerrain << ": terrain " << share.terrain << " cannot be entered";
        modes.insert(entry.mode);
        rivers.insert(entry.rivers);
    }
    // Comparing whole sets demands that both values occur and that no third one does.
    EXPECT_EQ(modes, (std::set<u8>{0, 1}));
    EXPECT_EQ(rivers, (std::set<u8>{0, 1}));
}

TEST(RulesBuilder, EveryTypeNeedsItsTexts)
{
    // Names one text to take away, by group and index, and the message its absence must cause.
    struct Case {
        u32 group;
        u32 index;
        const char* message;
    };
    const Case cases[] = {
        {1, 23, "Palace has no text 23 in group 1"},
        {3, 8, "Barracks level 1 has no text 8 in group 3"},
        {6, 27, "RoyalBowmen has no text 27 in group 6"},
        {7, 4, "class has no text 4 in group 7"},
        {8, 43, "nation 43 has no text 43 in group 8"},
        {15, 2, "recruiting building has no text 2 in group 15"},
    };
    // Shared by all cases, because only the texts are changed here.
    const RulesSource rules = ProjectRules();
    ASSERT_EQ(ErrorOf([&] { CheckRulesTexts(rules, ProjectTexts()); }), "");
    for (const Case& c : cases) {
        // Loaded again for every case, so that exactly one text is missing at a time.
        std::vector<LanguageSource> texts = ProjectTexts();
        // Looks through all files, since a case gives the group and not the file that defines it.
        // Only the text is erased and the group keeps its count, so the check has to look for the
        // text itself and cannot rely on the count.
        for (LanguageSource& source : texts)
            for (SourceGroup& group : source.groups)
                if (group.id == c.group)
                    std::erase_if(group.texts, [&](const SourceText& t) { return t.index == c.index; });
        EXPECT_NE(ErrorOf([&] { CheckRulesTexts(rules, texts); }).find(c.message), std::string::npos)
            << c.message << ": " << ErrorOf([&] { CheckRulesTexts(rules, texts); });
    }
}

TEST(RulesBuilder, SourceMistakesNameTheirLine)
{
    struct Case {
        std::function<void()> parse;
        const char* message;
    };
    // A minimal building list for the unit cases. It is valid, so their errors come from the unit
    // line, and it lives here because the lambdas capture it by reference.
    const std::vector<RulesBuilding> buildings = ParseBuildingsSource("building 8 Barracks\nlevel 0 60 1\n", "b.txt");
    const Case cases[] = {
        {[] { ParseBuildingsSource("building 8 Barracks\nlevel 0 60\n", "b.txt"); }, "b.txt:2: missing time"},
        {[] { ParseBuildingsSource("building 8 Barracks\nlevel 0 60 1 Forge:1\n", "b.txt"); }, "b.txt:2: 'Forge:1'"},
        {[] { ParseBuildingsSource("# a comment\nlevel 0 60 1\n", "b.txt"); }, "b.txt:2: a level before any building"},
        {[] { ParseBuildingsSource("building 8 Barracks\nbuilding 9 Barracks\n", "b.txt"); }, "defined twice"},
        {[] { ParseBuildingsSource("building 300 Barracks\n", "b.txt"); }, "bad building id '300'"},
        {[&] { ParseUnitsSource("unit 1 Militia 3 2 1 1 0 0 0 20 5\n", "u.txt", buildings); }, "u.txt:1: a unit needs"},
        {[&] { ParseUnitsSource("unit 1 Militia 3 2 1 1 0 0 0 20 5 1 Barracks:3\n", "u.txt", buildings); },
         "bad prerequisite level '3'"},
        {[] { ParseTemplatesSource("template 0 2 0\n", "t.txt"); }, "t.txt:1: bad mode '2'"},
        {[] { ParseTemplatesSource("share 0 100\n", "t.txt"); }, "a share before any template"},
    };
    // ErrorOf returns an empty string when parsing succeeds, and no message is found in that, so a
    // source accepted by mistake fails here.
    for (const Case& c : cases)
        EXPECT_NE(ErrorOf(c.parse).find(c.message), std::string::npos) << c.message << ": " << ErrorOf(c.parse);
}

TEST(RulesBuilder, SchemaLayoutOfASmallRuleSet)
{
    // The set is too small for CheckRules, and its Barracks even needs itself. That does not
    // matter, because the test goes from the parsers straight to the writer, which only lays out
    // what it is given.
    RulesSource rules;
    rules.buildings = ParseBuildingsSource("building 8 Barracks\nlevel 10 300 2 Barracks:0\n", "b.txt");
    rules.units = ParseUnitsSource("unit 1 Militia 3 2 1 1 0 0 0 20 5 1 Barracks:0\n", "u.txt", rules.buildings);
    rules.templates = ParseTemplatesSource("template 4 1 1\nshare 7 100 2\n", "t.txt");
    // Wider numbers are little-endian: 300 is 0x2C, 1, as 44 + 256. Buildings and units begin with
    // a two-byte count, templates with a single byte. The building's prerequisite is written as a
    // count of 1 and then type 8, level 0. The unit's Barracks:0 leaves no bytes, and its record
    // ends with the 1 that stands before that name in the source.
    const std::vector<u8> expected{1, 0, 8, 1, 10, 0, 0x2C, 1, 2, 1, 8, 0,       // building type 8, one level
                                   1, 0, 1, 3, 2, 1, 1, 0, 0, 0, 20, 0, 5, 0, 1,  // unit type 1
                                   1, 4, 1, 1, 1, 7, 0, 100, 0, 2};               // template of terrain 4
    EXPECT_EQ(WriteRulesSchema(rules), expected);
}

} // namespace
