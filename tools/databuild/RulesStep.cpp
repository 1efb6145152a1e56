#include "databuild/RulesStep.h"

#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "files/BinaryWriter.h"

#include <pugixml.hpp>

#include <sstream>

namespace databuild {

namespace {

constexpr u8 EmptyBuildingSlotId = 15;

std::string SourceText(const BuildContext& context, const std::string& path)
{
    const std::vector<u8> bytes = context.ReadSource(path);
    return std::string(bytes.begin(), bytes.end());
}

RulesSource ReadRulesSource(const BuildContext& context)
{
    RulesSource rules;
    rules.buildings = ParseBuildingsSource(SourceText(context, "rules/buildings.txt"), "rules/buildings.txt");
    rules.units = ParseUnitsSource(SourceText(context, "rules/units.txt"), "rules/units.txt", rules.buildings);
    rules.templates = ParseTemplatesSource(SourceText(context, "rules/battlegrounds.txt"), "rules/battlegrounds.txt");
    return rules;
}

std::vector<LanguageSource> ReadEnglishTexts(const BuildContext& context)
{
    std::vector<LanguageSource> sources;
    for (const std::string& path : context.ListSources("lang/en"))
        sources.push_back(ParseLanguageSource(SourceText(context, path), path));
    return sources;
}

void WriteLevelBlocks(std::ostringstream& out, const std::vector<RulesBuildingLevel>& levels)
{
    for (std::size_t level = 0; level < levels.size(); ++level)
        out << "      <level" << level << " cost=\"" << levels[level].cost << "\" time=\""
            << static_cast<int>(levels[level].time) << "\" population=\"" << levels[level].population << "\"/>\n";
}

// params.cfg is taken as written, once it parses and has both sections the game reads.
std::vector<u8> CheckedParams(const BuildContext& context)
{
    const std::string path = "rules/params.cfg";
    std::vector<u8> bytes = context.ReadSource(path);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw BuildError(path + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset));
    for (const char* section : {"AIParam", "GameParam"})
        if (!document.find_node([section](const pugi::xml_node& node) { return std::string(node.name()) == section; }))
            throw BuildError(path + ": no " + section + " section");
    return bytes;
}

} // namespace

std::vector<u8> WriteRulesSchema(const RulesSource& rules)
{
    Ostrel::BinaryWriter out;
    out.WriteU16(static_cast<u16>(rules.buildings.size()));
    for (const RulesBuilding& building : rules.buildings) {
        out.WriteU8(building.type);
        out.WriteU8(static_cast<u8>(building.levels.size()));
        for (const RulesBuildingLevel& level : building.levels) {
            out.WriteU16(level.population);
            out.WriteU16(level.cost);
            out.WriteU8(level.time);
            out.WriteU8(static_cast<u8>(level.prerequisites.size()));
            for (const RulesPrerequisite& p : level.prerequisites) {
                out.WriteU8(p.type);
                out.WriteU8(p.level);
            }
        }
    }
    out.WriteU16(static_cast<u16>(rules.units.size()));
    for (const RulesUnit& unit : rules.units) {
        for (u8 value : {unit.type, unit.battleMove, unit.meleeVsFoot, unit.meleeVsMounted, unit.defence,
                         unit.rangedAttack, unit.range, unit.ammunition})
            out.WriteU8(value);
        out.WriteU16(unit.cost);
        out.WriteU16(unit.population);
        out.WriteU8(unit.time);
    }
    out.WriteU8(static_cast<u8>(rules.templates.size()));
    for (const RulesTemplate& entry : rules.templates) {
        out.WriteU8(entry.campaignTerrain);
        out.WriteU8(entry.mode);
        out.WriteU8(entry.rivers);
        out.WriteU8(static_cast<u8>(entry.shares.size()));
        for (const RulesShare& share : entry.shares) {
            out.WriteU16(share.terrain);
            out.WriteU16(share.percent);
            out.WriteU8(share.flags);
        }
    }
    return out.Take();
}

std::string WriteCostsFile(const RulesSource& rules)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<schema>\n  <units>\n";
    for (const RulesUnit& unit : rules.units) {
        out << "    <unit id=\"" << static_cast<int>(unit.type) << "\" cost=\"" << unit.cost << "\" population=\""
            << unit.population << "\" time=\"" << static_cast<int>(unit.time) << "\">\n";
        for (const RulesPrerequisite& p : unit.prerequisites)
            out << "      <building id=\"" << static_cast<int>(p.type) << "\" lvl=\"" << static_cast<int>(p.level)
                << "\"/>\n";
        out << "    </unit>\n";
    }
    out << "  </units>\n  <buildings>\n";
    bool uniqueWritten = false;
    for (const RulesBuilding& building : rules.buildings) {
        if (building.unique && uniqueWritten)
            continue;
        const int id = building.unique ? EmptyBuildingSlotId : building.type;
        uniqueWritten = uniqueWritten || building.unique;
        out << "    <building id=\"" << id << "\">\n";
        WriteLevelBlocks(out, building.levels);
        out << "    </building>\n";
    }
    out << "  </buildings>\n</schema>\n";
    return out.str();
}

void BuildRules(const BuildContext& context, OutputSet& output)
{
    const RulesSource rules = ReadRulesSource(context);
    CheckRules(rules);
    CheckRulesTexts(rules, ReadEnglishTexts(context));
    output.Add("test.sch", WriteRulesSchema(rules));
    output.Add("schema.cfg", WriteCostsFile(rules));
    output.Add("params.cfg", CheckedParams(context));
}

} // namespace databuild
