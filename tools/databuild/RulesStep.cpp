/*
 * Runs the rules part of the build: reads the sources, checks them and adds three output files.
 * The same RulesSource feeds the binary schema and the XML costs file, so the two agree on the
 * values they share. CheckRules and CheckRulesTexts run before anything is added, while params.cfg
 * is checked only when its turn comes, after the other two.
 */
#include "databuild/RulesStep.h"

#include "campaign/AIParamsReader.h"
#include "campaign/DataSchemaSerializer.h"
#include "campaign/BufferSerializationUtils.h"
#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "databuild/TextIndex.h"

#include <pugixml.hpp>

#include <sstream>

namespace databuild {

namespace {

// Stands for all unique buildings in the costs file. CheckBuildings refuses a building of type 15,
// so the id cannot clash with an ordinary one.
constexpr u8 EmptyBuildingSlotId = 15;

RulesSource ReadRulesSource(const BuildContext& context)
{
    RulesSource rules;
    rules.buildings = ParseBuildingsSource(context.ReadSourceText("rules/buildings.txt"), "rules/buildings.txt");
    rules.units = ParseUnitsSource(context.ReadSourceText("rules/units.txt"), "rules/units.txt", rules.buildings);
    rules.templates = ParseTemplatesSource(context.ReadSourceText("rules/battlegrounds.txt"), "rules/battlegrounds.txt");
    return rules;
}

void WriteLevelBlocks(std::ostringstream& out, const std::vector<SchemaBuildingLevel>& levels)
{
    // The level number is part of the element name, from level0 up. The time is cast because a
    // stream prints a u8 as a character.
    for (std::size_t level = 0; level < levels.size(); ++level)
        out << "      <level" << level << " cost=\"" << levels[level].cost << "\" time=\""
            << static_cast<int>(levels[level].time) << "\" population=\"" << levels[level].population << "\"/>\n";
}

// params.cfg is taken as written, once it parses, has both sections the game reads and states every
// key the game knows (a key left out would make the game warn at every campaign start).
std::vector<u8> CheckedParams(const BuildContext& context)
{
    const std::string path = "rules/params.cfg";
    std::vector<u8> bytes = context.ReadSource(path);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw BuildError(path + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset));
    // Looks through the whole tree, so a section counts at any depth.
    for (const char* section : {"AIParam", "GameParam"})
        if (!document.find_node([section](const pugi::xml_node& node) { return std::string(node.name()) == section; }))
            throw BuildError(path + ": no " + section + " section");
    AIParams params;
    // Apply is run for its warnings alone; the filled params are discarded and the bytes go out
    // unchanged. Only the first warning is reported.
    const std::vector<std::string> warnings = AIParamsReader::Apply(bytes, params);
    if (!warnings.empty())
        throw BuildError(path + ": " + warnings.front());
    return bytes;
}

} // namespace

std::vector<u8> WriteRulesSchema(const RulesSource& rules)
{
    SchemaModel model;
    // Records keep their source order. The units' prerequisites are not passed on here;
    // WriteCostsFile writes them.
    for (const RulesBuilding& building : rules.buildings)
        model.buildings.push_back(building.entry);
    for (const RulesUnit& unit : rules.units)
        model.units.push_back(unit.entry);
    model.templates = rules.templates;
    BufferSerializationUtils file;
    DataSchemaSerializer(file).VisitSchema(model);
    return file.Take();
}

// Writes the XML by hand, which needs no escaping because only numbers from the rules are
// inserted, never names.
std::string WriteCostsFile(const RulesSource& rules)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<schema>\n  <units>\n";
    for (const RulesUnit& unit : rules.units) {
        const SchemaUnitEntry& entry = unit.entry;
        out << "    <unit id=\"" << static_cast<int>(entry.type) << "\" cost=\"" << entry.cost << "\" population=\""
            << entry.population << "\" time=\"" << static_cast<int>(entry.time) << "\">\n";
        for (const SchemaPrerequisite& p : unit.prerequisites)
            out << "      <building id=\"" << static_cast<int>(p.type) << "\" lvl=\"" << static_cast<int>(p.level)
                << "\"/>\n";
        out << "    </unit>\n";
    }
    out << "  </units>\n  <buildings>\n";
    bool uniqueWritten = false;
    for (const RulesBuilding& building : rules.buildings) {
        // The first unique building supplies the levels for all of them, and later ones are
        // skipped. With types 17 and 18 both unique, one block with id 15 appears.
        if (building.unique && uniqueWritten)
            continue;
        const int id = building.unique ? EmptyBuildingSlotId : building.entry.type;
        uniqueWritten = uniqueWritten || building.unique;
        out << "    <building id=\"" << id << "\">\n";
        WriteLevelBlocks(out, building.entry.levels);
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
