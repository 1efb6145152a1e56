/*
 * Turns the three rules texts into typed records. SplitLines reduces a text to its meaningful
 * lines, each parser picks the record by the first word of a line, and SourceLine supplies checked
 * numbers and error messages with their place. The buildings must be parsed first, because
 * ParseUnitsSource resolves prerequisite names against them. The limits here mostly ensure that a
 * value fits its field; the rules of the game are left to CheckRules.
 */
#include "databuild/RulesSource.h"

#include "databuild/BuildError.h"

#include <charconv>
#include <functional>
#include <limits>
#include <sstream>

namespace databuild {

namespace {

// One source line split into words, with its place for messages.
struct SourceLine {
    std::vector<std::string> words;
    std::string place;  // "file:line"
    int number = 0;

    [[noreturn]] void Fail(const std::string& message) const { throw BuildError(place + ": " + message); }

    // Word at as an unsigned number no larger than limit.
    u32 Number(std::size_t at, u32 limit, const char* what) const
    {
        // Absent words are reported here, so callers may ask for any position without checking the
        // length of the line first.
        if (at >= words.size())
            Fail(std::string("missing ") + what);
        const std::string& word = words[at];
        u32 value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be digits: "12x" stops early, "-1" and "+5" do not parse as
        // unsigned, and a value too large for u32 sets the error. The limit then makes the
        // callers' casts to narrower types lossless.
        if (error != std::errc() || end != word.data() + word.size() || value > limit)
            Fail(std::string("bad ") + what + " '" + word + "' (a number from 0 to " + std::to_string(limit) + ")");
        return value;
    }
};

// The lines that are neither blank nor comments.
std::vector<SourceLine> SplitLines(const std::string& text, const std::string& file)
{
    std::vector<SourceLine> lines;
    std::istringstream input(text);
    int number = 0;
    for (std::string line; std::getline(input, line);) {
        // Counted before blank and comment lines are dropped, so the number in a message matches
        // the file.
        ++number;
        std::istringstream words(line);
        SourceLine parsed{{}, file + ":" + std::to_string(number), number};
        for (std::string word; words >> word;)
            parsed.words.push_back(word);
        // Only a # at the start of the first word makes a comment. Further along a line it is kept
        // as an ordinary word, and would be read as a prerequisite at the end of a level or unit
        // line.
        if (!parsed.words.empty() && parsed.words[0][0] != '#')
            lines.push_back(std::move(parsed));
    }
    return lines;
}

// "<Name>:<level>" against the building names.
SchemaPrerequisite ParsePrerequisite(const SourceLine& line, const std::string& word,
                                    const std::map<std::string, u8>& names)
{
    // Without a colon, substr takes the whole word, and the test below rejects it before colon + 1
    // is used.
    const std::size_t colon = word.find(':');
    const auto name = names.find(word.substr(0, colon));
    if (colon == std::string::npos || name == names.end())
        line.Fail("'" + word + "' is not <building name>:<level> of a known building");
    // The part after the colon is wrapped as a line of its own, so Number applies its usual checks
    // and reports the original place. "Name:" yields an empty word and fails as a bad level, as
    // does "Name:3".
    const SourceLine levelWord{{word.substr(colon + 1)}, line.place, line.number};
    return {name->second, static_cast<u8>(levelWord.Number(0, 2, "prerequisite level"))};
}

// Takes all words from the given position to the end of the line. A line that ends before it gives
// an empty list, which means no prerequisites.
std::vector<SchemaPrerequisite> ParsePrerequisites(const SourceLine& line, std::size_t from,
                                                   const std::map<std::string, u8>& names)
{
    std::vector<SchemaPrerequisite> list;
    for (std::size_t at = from; at < line.words.size(); ++at)
        list.push_back(ParsePrerequisite(line, line.words[at], names));
    return list;
}

constexpr u32 ByteLimit = std::numeric_limits<u8>::max();
constexpr u32 WordLimit = std::numeric_limits<u16>::max();

} // namespace

std::vector<RulesBuilding> ParseBuildingsSource(const std::string& text, const std::string& file)
{
    const std::vector<SourceLine> lines = SplitLines(text, file);
    // First the names, so that a level may name a building defined further down.
    std::map<std::string, u8> names;
    // Records the name that follows the id at idAt. Only a repeated name fails here; a repeated id
    // gets through and is caught by CheckBuildings.
    auto define = [&](const SourceLine& line, std::size_t idAt) {
        if (idAt + 1 >= line.words.size())
            line.Fail("a building needs an id and a name");
        if (!names.emplace(line.words[idAt + 1], static_cast<u8>(line.Number(idAt, ByteLimit, "building id"))).second)
            line.Fail("building name '" + line.words[idAt + 1] + "' defined twice");
    };
    for (const SourceLine& line : lines) {
        if (line.words[0] == "building")
            define(line, 1);
        // A unique line holds pairs of id and name, so ids stand at words 1, 3, 5 and so on. An id
        // left without a name at the end fails in define.
        if (line.words[0] == "unique")
            for (std::size_t at = 1; at < line.words.size(); at += 2)
                define(line, at);
    }

    std::vector<RulesBuilding> buildings;
    std::size_t groupStart = 0;  // the buildings the level lines go to
    // The second pass builds the records and is also the one that reports unknown keywords, which
    // the first pass ignores.
    for (const SourceLine& line : lines) {
        const std::string& keyword = line.words[0];
        if (keyword == "building" || keyword == "unique") {
            groupStart = buildings.size();
            // For a building line the step leads past the end of the line, so the loop takes one
            // pair; for a unique line it moves from pair to pair.
            const std::size_t step = keyword == "building" ? line.words.size() : 2;
            for (std::size_t at = 1; at + 1 < line.words.size(); at += step)
                buildings.push_back({{static_cast<u8>(line.Number(at, ByteLimit, "building id")), {}},
                                     line.words[at + 1],
                                     keyword == "unique"});
        } else if (keyword == "level") {
            if (buildings.empty())
                line.Fail("a level before any building");
            SchemaBuildingLevel level{static_cast<u16>(line.Number(1, WordLimit, "population")),
                                     static_cast<u16>(line.Number(2, WordLimit, "cost")),
                                     static_cast<u8>(line.Number(3, ByteLimit, "time")),
                                     ParsePrerequisites(line, 4, names)};
            // Each building of the latest header line gets its own copy. After a unique line with
            // three pairs, one level line adds a level to all three.
            for (std::size_t at = groupStart; at < buildings.size(); ++at)
                buildings[at].entry.levels.push_back(level);
        } else {
            line.Fail("unknown keyword '" + keyword + "'");
        }
    }
    return buildings;
}

std::vector<RulesUnit> ParseUnitsSource(const std::string& text, const std::string& file,
                                        const std::vector<RulesBuilding>& buildings)
{
    std::map<std::string, u8> names;
    for (const RulesBuilding& building : buildings)
        names.emplace(building.name, building.entry.type);
    std::vector<RulesUnit> units;
    for (const SourceLine& line : SplitLines(text, file)) {
        if (line.words[0] != "unit")
            line.Fail("unknown keyword '" + line.words[0] + "'");
        // The keyword, id and name, the seven battle values and the three closing numbers make 13
        // words. Prerequisites follow from word 13 and may be absent.
        if (line.words.size() < 13)
            line.Fail("a unit needs an id, a name, seven battle values, cost, population and time");
        RulesUnit unit;
        SchemaUnitEntry& entry = unit.entry;
        entry.type = static_cast<u8>(line.Number(1, ByteLimit, "unit id"));
        unit.name = line.words[2];
        // The order of this table is the order of the columns in the source, words 3 to 9.
        // Swapping two entries would silently swap their values.
        u8* values[] = {&entry.battleMove,   &entry.meleeVsFoot, &entry.meleeVsMounted, &entry.defence,
                        &entry.rangedAttack, &entry.range,       &entry.ammunition};
        for (std::size_t i = 0; i < std::size(values); ++i)
            *values[i] = static_cast<u8>(line.Number(3 + i, ByteLimit, "battle value"));
        entry.cost = static_cast<u16>(line.Number(10, WordLimit, "cost"));
        entry.population = static_cast<u16>(line.Number(11, WordLimit, "population"));
        entry.time = static_cast<u8>(line.Number(12, ByteLimit, "time"));
        unit.prerequisites = ParsePrerequisites(line, 13, names);
        units.push_back(std::move(unit));
    }
    return units;
}

std::vector<RulesTemplate> ParseTemplatesSource(const std::string& text, const std::string& file)
{
    std::vector<RulesTemplate> templates;
    for (const SourceLine& line : SplitLines(text, file)) {
        if (line.words[0] == "template") {
            // Starts with no shares; the share lines that follow are added to the latest template
            // until the next one begins.
            templates.push_back({static_cast<u8>(line.Number(1, ByteLimit, "campaign terrain")),
                                 static_cast<u8>(line.Number(2, 1, "mode")), static_cast<u8>(line.Number(3, 1, "rivers")),
                                 {}});
        } else if (line.words[0] == "share") {
            if (templates.empty())
                line.Fail("a share before any template");
            // The flags word is optional and counts as 0 when absent. Its low bit becomes the
            // first flag and its high bit the second, so 2 gives 0 and 1, and 3 sets both.
            const u32 flags = line.words.size() > 3 ? line.Number(3, 3, "flags") : 0;
            templates.back().shares.push_back({static_cast<u16>(line.Number(1, WordLimit, "battle terrain")),
                                               static_cast<u16>(line.Number(2, 100, "percent")),
                                               static_cast<u8>(flags & 1), static_cast<u8>(flags >> 1)});
        } else {
            line.Fail("unknown keyword '" + line.words[0] + "'");
        }
    }
    return templates;
}

} // namespace databuild
