/*
 * Builds the map and distance file of the offered campaigns. BuildCampaignMaps reads the shared
 * world terrain once, has BuildCampaignMap turn a parsed source into an image with its step
 * distances, then checks that image as each campaign would read it. Inside BuildCampaignMap the
 * order counts: terrain and hex patches settle which hexes are passable, the records put cities on
 * the map, and only then can walking distances be measured and territories shared out by them.
 * Output is written after all campaigns have passed, and bad input ends the step with a
 * BuildError.
 */
#include "databuild/CampaignMapStep.h"

#include "campaign/CampaignMapReader.h"
#include "campaign/DistFileReader.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "databuild/BuildError.h"
#include "databuild/CampaignMapCheck.h"
#include "databuild/TextIndex.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

namespace databuild {

namespace {

constexpr u8 FarAway = 127; // the computer players read the distances as signed bytes
// As the largest u32 it compares greater than a real step count, so a city that cannot reach a hex
// loses to one that can.
constexpr u32 Unreached = std::numeric_limits<u32>::max();

// Steps over passable hexes from the source to every hex of the map (Unreached when none).
std::vector<u32> StepsFrom(const CampaignMapImage& image, const HexMap& grid, HexCoord source)
{
    // A breadth-first search: hexes leave the queue in order of distance, so the first value
    // written to a hex is its shortest and is never revised. The result is indexed row by row,
    // like the image, with row * width + column.
    std::vector<u32> steps(image.hexes.size(), Unreached);
    const auto index = [&](HexCoord hex) { return static_cast<std::size_t>(hex.row) * image.width + hex.column; };
    std::deque<HexCoord> open{source};
    steps[index(source)] = 0;
    std::vector<HexCoord> around;
    while (!open.empty()) {
        const HexCoord hex = open.front();
        open.pop_front();
        grid.NeighbourCoords(around, hex);
        for (const HexCoord& next : around) {
            // The passable test applies to the hexes stepped onto, not to the source, so a city or
            // defend point on impassable ground still gets distances to the land round it.
            if (steps[index(next)] != Unreached || !image.At(next.column, next.row).Passable())
                continue;
            steps[index(next)] = steps[index(hex)] + 1;
            open.push_back(next);
        }
    }
    return steps;
}

// Writes the cities, then the armies, into the hex records. Cities come first so that a garrison
// already holds its hex when the armies are placed, and an army put on a garrisoned city is
// refused like a second army.
void PlaceRecords(CampaignMapImage& image, const CampaignSource& source)
{
    for (const SourceCity& city : source.cities) {
        // This check also protects the later search, which indexes its step table by the city's
        // hex without a test of its own.
        if (!(city.hex.column < image.width && city.hex.row < image.height))
            throw BuildError(source.file + ": city " + city.name + " lies outside the map");
        MapHexRecord& record = image.At(city.hex.column, city.hex.row);
        record.hasCity = true;
        record.city.owner = city.owner;
        record.city.name = city.name;
        record.city.gold = city.gold;
        record.city.buildings = city.buildings;
        for (const HexCoord& point : city.defendPoints)
            record.city.territory.push_back({point.column, point.row, DefendPointHex});
        // A city without a garrison leaves hasArmy unset, so a source army may still be placed on
        // its hex.
        if (!city.garrison.empty()) {
            record.hasArmy = true;
            record.army.owner = city.owner;
            record.army.name = "Garrison";
            for (u8 type : city.garrison)
                record.army.units.push_back({type, 0, 0});
        }
    }
    for (const SourceArmy& army : source.armies) {
        if (!(army.hex.column < image.width && army.hex.row < image.height))
            throw BuildError(source.file + ": an army lies outside the map");
        MapHexRecord& record = image.At(army.hex.column, army.hex.row);
        if (record.hasArmy)
            throw BuildError(source.file + ": two armies stand on " + std::to_string(army.hex.column) + "," +
                             std::to_string(army.hex.row));
        record.hasArmy = true;
        record.army.owner = army.owner;
        record.army.name = army.name;
        for (u8 type : army.units)
            record.army.units.push_back({type, 0, 0});
    }
}

// Every passable hex joins the territory of the nearest city (on its own side of a split);
// equal distances go to the city numbered first.
void AssignTerritories(CampaignMapImage& image, const HexMap& grid, const CampaignSource& source,
                       const std::vector<HexCoord>& cities, const std::vector<std::vector<u32>>& steps)
{
    // The split column itself belongs to the left side: with split 5, column 5 is left and column
    // 6 right. Without a split all columns count as one side.
    const auto side = [&](u8 column) { return source.split && column > *source.split; };
    for (u8 row = 0; row < image.height; ++row) {
        for (u8 column = 0; grid.IsOnMap(column, row); ++column) {
            if (!image.At(column, row).Passable())
                continue;
            // cities.size() stands for no city yet. The first city on the hex's side is taken
            // whatever its distance, so a hex that none of them reaches still joins that first
            // one.
            std::size_t best = cities.size();
            for (std::size_t i = 0; i < cities.size(); ++i) {
                if (side(cities[i].column) != side(column))
                    continue;
                const std::size_t at = static_cast<std::size_t>(row) * image.width + column;
                // Strictly less keeps the earlier city on a tie: with steps 4, 3 and 3 the second
                // city wins. This needs steps[i] to belong to cities[i].
                if (best == cities.size() || steps[i][at] < steps[best][at])
                    best = i;
            }
            if (best < cities.size())
                image.At(cities[best].column, cities[best].row).city.territory.push_back({column, row, TerritoryHex});
        }
    }
}

// Lays the distances out hex by hex in row order, with one byte per source in the order of steps.
// Three cities and two defend points give five bytes for a hex, cities first.
std::vector<u8> DistanceFile(const CampaignMapImage& image, const HexMap& grid,
                             const std::vector<std::vector<u32>>& steps)
{
    // The header stays zero. Below, the minimum with FarAway has to come before the cast to a
    // byte: 130 steps become 127, and so does Unreached.
    std::vector<u8> file(DistFileReader::HeaderSize, 0);
    for (u8 row = 0; row < image.height; ++row)
        for (u8 column = 0; grid.IsOnMap(column, row); ++column)
            for (const std::vector<u32>& from : steps)
                file.push_back(static_cast<u8>(
                    std::min<u32>(from[static_cast<std::size_t>(row) * image.width + column], FarAway)));
    return file;
}

} // namespace

const std::vector<u32>& OfferedCampaigns()
{
    // The order has an effect beyond the sequence of checks: where several campaigns share a data
    // name, the first one listed builds the map. The list is static, so the returned reference
    // stays valid.
    static const std::vector<u32> ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 28, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
    return ids;
}

BuiltCampaignMap BuildCampaignMap(const CampaignSource& source, const WorldTerrain& world, u32 campaignId)
{
    // The source reader lets a side be anything from 0 to 255, so the real limits are enforced
    // here, before an image is made.
    if (source.width == 0 || source.height == 0 || source.width > CampaignMapReader::MaxSide ||
        source.height > CampaignMapReader::MaxSide)
        throw BuildError(source.file + ": a map of " + std::to_string(source.width) + " x " +
                         std::to_string(source.height) + " hexes is outside 1 to 64 a side");
    BuiltCampaignMap built;
    CampaignMapImage& image = built.image;
    image = EmptyCampaignMap(source.width, source.height);
    image.startYear = source.startYear;
    image.endYear = source.endYear;
    image.objectives = source.objectives;
    // The campaign's window offset is added to each hex centre, so terrain is looked up in world
    // picture coordinates.
    const i32 x = MapBackground::WindowOffsetX(campaignId);
    const i32 y = MapBackground::WindowOffsetY(campaignId);
    for (u8 row = 0; row < image.height; ++row)
        for (u8 column = 0; column < image.width; ++column)
            image.At(column, row).terrain = world.HexKindAt(x + HexCentreX({column, row}), y + HexCentreY({column, row}));
    // The changes the game makes to the campaign's hexes once its map is complete count for the
    // distances and the checks too.
    for (const CampaignHexPatch& patch : CampaignHexPatches()) {
        // A patch can name a hex beyond this map's size; it is passed over, since At would be
        // asked for a hex the image does not have.
        if (patch.campaign != campaignId || patch.hex.column >= image.width || patch.hex.row >= image.height)
            continue;
        MapHexRecord& record = image.At(patch.hex.column, patch.hex.row);
        // A passage patch keeps the terrain and sets a flag; the other kind overwrites the terrain
        // with the impassable one.
        if (patch.passage)
            record.passage = true;
        else
            record.terrain = MapHexRecord::ImpassableTerrain;
    }
    PlaceRecords(image, source);

    const HexMap grid(image.width, image.height);
    std::vector<HexCoord> cities;
    std::vector<HexCoord> points;
    for (const SourceCity& city : source.cities) {
        cities.push_back(city.hex);
        points.insert(points.end(), city.defendPoints.begin(), city.defendPoints.end());
    }
    // The sorted order decides the order of the distance bytes and which city wins a tie, so the
    // order of elements in the source file affects neither.
    std::sort(cities.begin(), cities.end(), HexCoordLess);
    std::sort(points.begin(), points.end(), HexCoordLess);
    std::vector<std::vector<u32>> steps;
    for (const HexCoord& source : cities)
        steps.push_back(StepsFrom(image, grid, source));
    // Must run before the defend points are appended, while steps still matches cities index for
    // index.
    AssignTerritories(image, grid, source, cities, steps);
    // Defend points were not checked when the records were placed, so one off the grid is left out
    // here instead of being used as an index into the step table.
    for (const HexCoord& point : points)
        if (grid.IsOnMap(point.column, point.row))
            steps.push_back(StepsFrom(image, grid, point));
    built.distances = DistanceFile(image, grid, steps);
    return built;
}

namespace {

// The campaign's map as the game reads it: the rewritten campaign's fixed changes applied.
CampaignMapImage AsRead(const CampaignMapImage& image, u32 campaignId)
{
    // Works on a copy, so the image that is written keeps its own years and hexes whatever a
    // campaign changes on reading.
    CampaignMapImage read = image;
    for (u8 row = 0; row < read.height; ++row)
        for (u8 column = 0; column < read.width; ++column)
            PatchHexForCampaign(campaignId, column, row, read.At(column, row), read.width, read.height);
    if (campaignId == RewrittenCampaignId)
        read.endYear = 0;
    return read;
}

} // namespace

void BuildCampaignMaps(const BuildContext& context, OutputSet& output)
{
    const std::string worldPath = "world/terrain.txt";
    const WorldTerrain world = WorldTerrain::Parse(context.ReadSourceText(worldPath), worldPath);
    const TextIndex texts(ReadEnglishTexts(context));
    std::map<std::string, BuiltCampaignMap> built;
    for (u32 id : OfferedCampaigns()) {
        const std::string name = GameModeSettings::CampaignDataName(id);
        const std::string path = "campaigns/" + name + ".xml";
        texts.Require(10, id, path + " (campaign " + std::to_string(id) + ")");
        texts.Require(9, id, path + " (campaign " + std::to_string(id) + ")");
        // Campaigns with the same data name share one map, built with the window and patches of
        // the first. Later ones skip the build but still go through the checks below with their
        // own id.
        if (!built.count(name))
            built[name] = BuildCampaignMap(ParseCampaignSource(context.ReadSourceText(path), path), world, id);
        const CampaignMapImage read = AsRead(built[name].image, id);
        CheckCampaignMap(read, world, id, path);
        // One distance file serves every campaign of the map: each reads as many cities and
        // defend points.
        const auto [cities, points] = CountCitiesAndDefendPoints(read);
        // The expected size follows from the counts in the map as this campaign reads it, so a
        // patch that removes or adds a city would show up here as a mismatch.
        if (built[name].distances.size() != DistFileReader::ExpectedSize(read.width, read.height, cities, points))
            throw BuildError(path + ": campaign " + std::to_string(id) + " reads " + std::to_string(cities) +
                             " cities and " + std::to_string(points) + " defend points, which its distances do not fit");
    }
    // Nothing is added until the loop above has finished, so a campaign that fails leaves no maps
    // of this step in the output. The map container yields the files sorted by name.
    for (const auto& [name, map] : built) {
        output.Add(name + ".cmap", WriteCampaignMap(map.image));
        output.Add(name + ".dist", map.distances);
    }
}

} // namespace databuild
