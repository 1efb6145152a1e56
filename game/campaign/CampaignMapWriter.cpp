/*
 * Turns a CampaignMapImage into the bytes of a campaign map file. WriteCampaignMap sends the
 * header values, the hexes, the years and the objectives through one buffer and returns its bytes.
 * Records carry no sizes or offsets, so a field's place follows from the flags, counts and kinds
 * written before it; a change of order or width here needs the same change in the reader.
 * EmptyCampaignMap gives callers a sized image to fill first.
 */
#include "campaign/CampaignMapWriter.h"

#include "campaign/BufferSerializationUtils.h"

#include <algorithm>

namespace {


void WriteText(BufferSerializationUtils& out, const std::string& text)
{
    // The length goes out as one byte, so longer texts are cut: a name of 300 characters is
    // written with length 255.
    const u8 length = static_cast<u8>(std::min<std::size_t>(text.size(), 255));
    out.WriteU8(length);
    out.WriteString(text, length);
}

void WriteHexCoord(BufferSerializationUtils& out, HexCoord hex)
{
    out.WriteU16(hex.column);
    out.WriteU16(hex.row);
}

void WriteHex(BufferSerializationUtils& out, const MapHexRecord& hex)
{
    out.WriteU8(hex.terrain);
    // This byte tells which parts follow: an army on a passage hex gives 1 + 4 = 5. When both are
    // present, the army part comes before the city part.
    out.WriteU8(static_cast<u8>((hex.hasArmy ? MapHexFlags::HasArmy : 0) | (hex.hasCity ? MapHexFlags::HasCity : 0) |
                                (hex.passage ? MapHexFlags::Passage : 0) | (hex.blocked ? MapHexFlags::Blocked : 0)));
    if (hex.hasArmy) {
        WriteText(out, hex.army.name);
        out.WriteU8(hex.army.owner);
        out.WriteU8(hex.army.flag);
        out.WriteU8(static_cast<u8>(hex.army.units.size()));
        for (const MapUnitEntry& unit : hex.army.units) {
            out.WriteU8(unit.type);
            out.WriteU8(unit.spare);
            out.WriteU8(unit.experience);
        }
    }
    if (hex.hasCity) {
        out.WriteU8(hex.city.owner);
        out.WriteU16(hex.city.gold);
        WriteText(out, hex.city.name);
        out.WriteU8(static_cast<u8>(hex.city.buildings.size()));
        for (const auto& [type, level] : hex.city.buildings) {
            out.WriteU8(type);
            out.WriteU8(level);
        }
        out.WriteU16(static_cast<u16>(hex.city.territory.size()));
        for (const MapTerritoryEntry& entry : hex.city.territory) {
            out.WriteU16(entry.column);
            out.WriteU16(entry.row);
            out.WriteU8(static_cast<u8>(entry.kind));
        }
    }
}

void WriteObjective(BufferSerializationUtils& out, const MapObjectiveEntry& objective)
{
    out.WriteU8(objective.kind);
    if (objective.kind == CityTakenKind) {
        // This kind has no city count, so an empty list still writes column 0, row 0 to keep the
        // record's length.
        WriteHexCoord(out, objective.cities.empty() ? HexCoord{0, 0} : objective.cities.front());
    } else if (objective.kind == ContinuousKind || objective.kind == TerritoryKind) {
        out.WriteU8(objective.amount);
        out.WriteU8(static_cast<u8>(objective.cities.size()));
        for (const HexCoord& city : objective.cities)
            WriteHexCoord(out, city);
    } else if (objective.kind == DefeatTribeKind) {
        out.WriteU16(objective.year);
        out.WriteU8(objective.nation);
    } else if (objective.kind == MostCitiesKind || objective.kind == SurviveKind) {
        out.WriteU16(objective.year);
    }
}

} // namespace

CampaignMapImage EmptyCampaignMap(u8 width, u8 height)
{
    CampaignMapImage image;
    image.width = width;
    image.height = height;
    image.hexes.resize(static_cast<std::size_t>(width) * height);
    return image;
}

std::vector<u8> WriteCampaignMap(const CampaignMapImage& image)
{
    BufferSerializationUtils out;
    out.WriteU16(0); // no header entries
    out.WriteU16(0);
    out.WriteU16(0);
    out.WriteU16(image.width);
    out.WriteU16(image.height);
    // No hex count is written, only width and height, so the image must hold exactly width x
    // height records or the fields after them shift.
    for (const MapHexRecord& hex : image.hexes)
        WriteHex(out, hex);
    out.WriteU16(image.startYear);
    out.WriteU16(image.endYear);
    out.WriteU8(0);  // nothing skipped
    out.WriteU8(0);  // no parameters
    out.WriteU8(static_cast<u8>(image.objectives.size()));
    for (const MapObjectiveEntry& objective : image.objectives)
        WriteObjective(out, objective);
    return out.Take();
}
