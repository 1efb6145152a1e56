/*
 * Turns the XML text of a campaign into a CampaignSource. ParseCampaignSource reads the root's
 * attributes and walks its children in document order, wrapping each node in a Reader that
 * converts attributes and throws a BuildError with file, element and offset when one is malformed.
 * Ranges are tested here only so that values fit their fields; whether a hex lies on the map is
 * left to the code that builds it.
 */
#include "databuild/CampaignSource.h"

#include "databuild/BuildError.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>

namespace databuild {

namespace {

// Typed access to the attributes of one node. It keeps a reference to the file name and a handle
// into the parsed document, so both must outlive it; ParseCampaignSource keeps its readers local
// for that reason.
class Reader {
public:
    Reader(const pugi::xml_node& node, const std::string& file) : node_(node), file_(file) {}

    std::string Where() const
    {
        return file_ + ": <" + node_.name() + "> at offset " + std::to_string(node_.offset_debug());
    }
    [[noreturn]] void Fail(const std::string& what) const { throw BuildError(Where() + ": " + what); }

    bool Has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }
    std::string Text(const char* name) const
    {
        if (!Has(name))
            Fail(std::string("no \"") + name + "\"");
        return node_.attribute(name).value();
    }
    // Accepts the text only when the whole of it is one number within the maximum. "20x" fails
    // because two of three characters were used, and "-1" because stoul wraps it to a huge value.
    u32 Number(const char* name, u32 maximum) const
    {
        const std::string text = Text(name);
        std::size_t used = 0;
        unsigned long value = 0;
        try {
            value = std::stoul(text, &used);
        } catch (const std::exception&) {
            // Text without digits or too large for the type makes stoul throw; zeroing the count
            // sends both cases to the same error as the others.
            used = 0;
        }
        if (used == 0 || used != text.size() || value > maximum)
            Fail(std::string("\"") + name + "\" is not a number from 0 to " + std::to_string(maximum));
        return static_cast<u32>(value);
    }
    // The default stands in for a missing attribute only. One that is present but malformed still
    // fails.
    u32 Number(const char* name, u32 maximum, u32 otherwise) const { return Has(name) ? Number(name, maximum) : otherwise; }
    HexCoord Hex(const std::string& text) const
    {
        // Read as unsigned, since streaming into a byte type would take a single character. A
        // value over 255 can then be refused before the cast.
        unsigned column = 0, row = 0;
        char comma = 0;
        std::istringstream in(text);
        // Reading the last digit up to the end of the text sets eof, so "3,4" passes and "3,4x"
        // does not.
        if (!(in >> column >> comma >> row) || comma != ',' || column > 255 || row > 255 || !in.eof())
            Fail("\"" + text + "\" is not a hex \"column,row\"");
        return {static_cast<u8>(column), static_cast<u8>(row)};
    }
    // Splits the attribute at white space. A missing attribute gives an empty list, not an error,
    // so a caller that needs entries must check for them.
    std::vector<HexCoord> Hexes(const char* name) const
    {
        std::vector<HexCoord> hexes;
        std::istringstream in(Has(name) ? Text(name) : std::string());
        for (std::string word; in >> word;)
            hexes.push_back(Hex(word));
        return hexes;
    }
    std::vector<u8> Bytes(const char* name) const
    {
        std::vector<u8> values;
        std::istringstream in(Has(name) ? Text(name) : std::string());
        for (std::string word; in >> word;) {
            // The digit and length tests come first and keep stoi from throwing: at most three
            // digits reach it, and 256 to 999 are then refused by value.
            if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 3 || std::stoi(word) > 255)
                Fail(std::string("\"") + name + "\" holds \"" + word + "\"");
            values.push_back(static_cast<u8>(std::stoi(word)));
        }
        return values;
    }
    // Reads "0:1 1:0" as the pairs (0, 1) and (1, 0), keeping their order. Without the attribute
    // the city simply has no buildings.
    std::vector<std::pair<u8, u8>> Buildings() const
    {
        std::vector<std::pair<u8, u8>> buildings;
        std::istringstream in(Has("buildings") ? Text("buildings") : std::string());
        for (std::string word; in >> word;) {
            unsigned type = 0, level = 0;
            char colon = 0;
            std::istringstream pair(word);
            if (!(pair >> type >> colon >> level) || colon != ':' || type > 255 || level > 255)
                Fail("\"" + word + "\" is not a building \"type:level\"");
            buildings.emplace_back(static_cast<u8>(type), static_cast<u8>(level));
        }
        return buildings;
    }

private:
    pugi::xml_node node_;
    const std::string& file_;
};

// Objective kinds by their source name, with the kind byte of the map file.
const std::map<std::string, u8> ObjectiveKinds = {{"city", CityTakenKind},     {"hold", ContinuousKind},
                                                  {"territory", TerritoryKind}, {"defeat", DefeatTribeKind},
                                                  {"most", MostCitiesKind},     {"survive", SurviveKind}};

// The kind decides which attributes are required. Fields the kind does not use keep the defaults
// of MapObjectiveEntry.
MapObjectiveEntry ReadObjective(const Reader& in)
{
    const auto kind = ObjectiveKinds.find(in.Text("kind"));
    if (kind == ObjectiveKinds.end())
        in.Fail("unknown objective kind \"" + in.Text("kind") + "\"");
    MapObjectiveEntry objective;
    objective.kind = kind->second;
    switch (objective.kind) {
    case CityTakenKind:
        objective.cities = {in.Hex(in.Text("at"))};
        break;
    case ContinuousKind:
    case TerritoryKind: {
        const bool rounds = objective.kind == ContinuousKind;
        // Both kinds share the amount byte: a count of rounds up to 255, or a percentage up to
        // 100.
        objective.amount = static_cast<u8>(in.Number(rounds ? "rounds" : "percent", rounds ? 255 : 100));
        objective.cities = in.Hexes("cities");
        if (objective.cities.empty())
            in.Fail("the objective lists no cities");
        break;
    }
    case DefeatTribeKind:
        objective.nation = static_cast<NationId>(in.Number("nation", 255));
        // A defeat objective needs a year as well as a nation, so it goes on into the branch that
        // the remaining kinds use.
        [[fallthrough]];
    default:
        objective.year = static_cast<u16>(in.Number("year", 0xFFFF));
    }
    return objective;
}

} // namespace

CampaignSource ParseCampaignSource(const std::string& text, const std::string& file)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw BuildError(file + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset));
    // The document owns the nodes, and stays alive until the source is filled with copies of their
    // values.
    const pugi::xml_node root = document.child("campaign");
    if (!root)
        throw BuildError(file + ": no <campaign>");
    const Reader campaign(root, file);
    CampaignSource source;
    source.file = file;
    source.width = static_cast<u8>(campaign.Number("width", 255));
    source.height = static_cast<u8>(campaign.Number("height", 255));
    source.startYear = static_cast<u16>(campaign.Number("start", 0xFFFF));
    source.endYear = static_cast<u16>(campaign.Number("end", 0xFFFF));
    // An absent split leaves the optional empty, meaning no cut. That differs from split="0",
    // which cuts after column 0.
    if (campaign.Has("split"))
        source.split = static_cast<u8>(campaign.Number("split", 255));
    for (const pugi::xml_node& node : root.children()) {
        const Reader in(node, file);
        const std::string name = node.name();
        if (name == "city") {
            SourceCity city;
            city.hex = in.Hex(in.Text("at"));
            city.owner = static_cast<NationId>(in.Number("owner", 255));
            city.name = in.Text("name");
            city.gold = static_cast<u16>(in.Number("gold", 0xFFFF, 0));
            city.buildings = in.Buildings();
            city.garrison = in.Bytes("garrison");
            city.defendPoints = in.Hexes("defend");
            source.cities.push_back(std::move(city));
        } else if (name == "army") {
            SourceArmy army;
            army.hex = in.Hex(in.Text("at"));
            army.owner = static_cast<NationId>(in.Number("owner", 255));
            army.name = in.Has("name") ? in.Text("name") : "Army";
            army.units = in.Bytes("units");
            source.armies.push_back(std::move(army));
        } else if (name == "objective") {
            // Unknown elements are refused so that a misspelt one is not silently dropped. Nodes
            // of other types, such as loose text between the elements, are passed over.
            source.objectives.push_back(ReadObjective(in));
        } else if (node.type() == pugi::node_element) {
            in.Fail("unknown element");
        }
    }
    return source;
}

} // namespace databuild
