/*
 * Tests one campaign's map and throws as soon as a check fails. The MapChecker constructor first
 * sorts the map's hexes into cities and field armies, keyed by packed coordinates; the checks
 * started by Run then work from these two tables, the image, and the game's own rules and limits.
 * The functions at the end stand apart from the checker: they count cities and defend points and
 * turn hexes into picture positions.
 */
#include "databuild/CampaignMapCheck.h"

#include "campaign/BuildingRules.h"
#include "campaign/CampaignMapReader.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "campaign/ScriptedCampaignSetup.h"
#include "campaign/Player.h"
#include "campaign/UnitTypes.h"
#include "databuild/BuildError.h"

#include <algorithm>
#include <map>
#include <set>

namespace databuild {

namespace {

constexpr u16 MaxRounds = 511;
constexpr u8 TallCampaigns[] = {4, 5};
constexpr u8 TallRows = 38;
// The smallest window CheckSize reckons with: a map with less ground than this still takes up a
// window of this size on the world picture.
constexpr u16 ViewWidth = 1024;
constexpr u16 ViewHeight = 768;

std::string Name(HexCoord hex)
{
    return "(" + std::to_string(hex.column) + ", " + std::to_string(hex.row) + ")";
}

// Keeps references to its arguments and pointers into the image's records, so all of them must
// outlive it and the image must not change meanwhile. CheckCampaignMap makes one, runs it and
// drops it in a single statement.
class MapChecker {
public:
    MapChecker(const CampaignMapImage& image, const WorldTerrain& world, u32 id, const std::string& file,
               const SideMarks& marks)
        : image_(image), world_(world), id_(id), file_(file), marks_(marks), grid_(image.width, image.height)
    {
        // The inner loop asks the grid where a row ends instead of comparing with the image's
        // width, so it visits just the hexes the game's own grid counts as on the map.
        for (u8 row = 0; row < image.height; ++row)
            for (u8 column = 0; grid_.IsOnMap(column, row); ++column) {
                const MapHexRecord& record = image.At(column, row);
                if (record.hasCity)
                    cities_[HexCoord{column, row}.Packed()] = &record.city;
                // An army on a city's hex is its garrison and stays out of armies_. CheckCities
                // looks at its units, and it does not count towards the army limit.
                if (record.hasArmy && !record.hasCity)
                    armies_[HexCoord{column, row}.Packed()] = &record.army;
            }
        for (NationId nation : GameModeSettings::CampaignNations(id))
            choosable_.insert(nation);
    }

    // The order matters in places. CheckCities refuses a map without cities before CityLeader has
    // to name a leader, and CheckNations limits the number of nations before CheckSideColours
    // turns them into player indices.
    void Run()
    {
        CheckSize();
        CheckCities();
        CheckArmies();
        CheckNations();
        CheckSideColours();
        CheckScriptedSetUp();
        CheckObjectives();
        CheckCalendar();
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw BuildError(file_ + " (campaign " + std::to_string(id_) + "): " + what);
    }
    bool OnMap(HexCoord hex) const { return grid_.IsOnMap(hex.column, hex.row); }
    // Reads the image without testing the coordinates, so ask OnMap first, as RequirePassable
    // does.
    bool Passable(HexCoord hex) const { return image_.At(hex.column, hex.row).Passable(); }
    void RequirePassable(HexCoord hex, const std::string& what) const
    {
        if (!OnMap(hex))
            Fail(what + " at " + Name(hex) + " lies off the map");
        if (!Passable(hex))
            Fail(what + " at " + Name(hex) + " cannot be entered");
    }
    const MapCityRecord* CityAt(HexCoord hex) const
    {
        const auto found = cities_.find(hex.Packed());
        return found == cities_.end() ? nullptr : found->second;
    }
    // An empty list passes, which lets a city have a garrison record without units; CheckArmies
    // refuses empty field armies itself. For a garrison, owner is the city's owner, not the one in
    // the army record.
    void CheckUnits(const std::vector<MapUnitEntry>& units, NationId owner, const std::string& what) const
    {
        if (units.size() > 6)
            Fail(what + " holds " + std::to_string(units.size()) + " units, more than 6");
        // The type is compared with the count first, so UnitTypeAllowed is asked about known types
        // only.
        for (const MapUnitEntry& unit : units)
            if (unit.type >= CampaignMapReader::UnitTypeCount || !UnitTypeAllowed(unit.type, owner))
                Fail(what + " holds unit type " + std::to_string(unit.type) + ", which nation " +
                     std::to_string(owner) + " may not field");
    }

    void CheckSize() const
    {
        const u32 x = MapBackground::WindowOffsetX(id_);
        const u32 y = MapBackground::WindowOffsetY(id_);
        // The right margin is added after the minimum is applied: hexes 900 pixels wide need 1024
        // plus the margin, and hexes 1500 wide need 1500 plus the margin. The height has no such
        // margin.
        const u32 width = std::max<u32>(MapBackground::HexesWidth(image_.width), ViewWidth) + MapBackground::RightMargin;
        const u32 height = std::max<u32>(MapBackground::HexesHeight(image_.height), ViewHeight);
        if (x + width > world_.Width() || y + height > world_.Height())
            Fail("the window of " + std::to_string(width) + " x " + std::to_string(height) + " pixels at " +
                 std::to_string(x) + ", " + std::to_string(y) + " passes the world picture");
        if (std::find(std::begin(TallCampaigns), std::end(TallCampaigns), id_) != std::end(TallCampaigns) &&
            image_.height < TallRows)
            Fail("the map needs at least " + std::to_string(TallRows) + " rows");
    }

    void CheckCities()
    {
        if (cities_.empty() || cities_.size() > CampaignMapReader::MaxCities)
            Fail(std::to_string(cities_.size()) + " cities, not 1 to " + std::to_string(CampaignMapReader::MaxCities));
        // Both sets live across the loop over cities, so they catch a hex used by two cities as
        // well as one listed twice by the same city.
        std::set<u16> claimed;
        std::set<u16> points;
        for (const auto& [packed, city] : cities_) {
            const HexCoord hex = HexCoord::FromPacked(packed);
            const std::string what = "city " + city->name;
            RequirePassable(hex, what);
            if (city->owner >= NationEntries)
                Fail(what + " belongs to nation " + std::to_string(city->owner));
            // Exactly one town hall is wanted, so both a city with none and a city with two are
            // refused.
            const auto halls = std::count_if(city->buildings.begin(), city->buildings.end(),
                                             [](const auto& b) { return b.first == BuildingTypes::TownHall; });
            if (halls != 1)
                Fail(what + " has " + std::to_string(halls) + " town halls, not one");
            for (const auto& [type, level] : city->buildings)
                if (type >= CampaignMapReader::BuildingTypeCount || type == BuildingTypes::EmptyBuildingSlot ||
                    type == BuildingTypes::NoSlot || level > CampaignMapReader::MaxBuildingLevel)
                    Fail(what + " lists building " + std::to_string(type) + " at level " + std::to_string(level));
            // The town hall is one of the entries, so it leaves room for seven others.
            if (city->buildings.size() > 8)
                Fail(what + " lists more buildings than its eight slots");
            const MapHexRecord& record = image_.At(hex.column, hex.row);
            if (record.hasArmy)
                CheckUnits(record.army.units, city->owner, what + "'s garrison");
            // Set once the city's own hex turns up among its territory entries; defend points do
            // not count for this.
            bool holdsItself = false;
            for (const MapTerritoryEntry& entry : city->territory) {
                const HexCoord at{static_cast<u8>(entry.column), static_cast<u8>(entry.row)};
                if (entry.kind == TerritoryHex) {
                    // insert reports false in second when the hex was already there, so one call
                    // both tests and claims it.
                    if (!claimed.insert(at.Packed()).second)
                        Fail("the territories of two cities share " + Name(at));
                    holdsItself = holdsItself || at == hex;
                } else if (entry.kind == DefendPointHex) {
                    // A defend point must be a hex that can be entered, must differ from its
                    // city's hex, and may be given only once on the whole map. It may lie inside a
                    // territory, since the two sets are not compared.
                    RequirePassable(at, what + "'s defend point");
                    if (at == hex)
                        Fail(what + "'s defend point lies on the city");
                    if (!points.insert(at.Packed()).second)
                        Fail("the defend point " + Name(at) + " is given twice");
                }
            }
            if (!holdsItself)
                Fail(what + "'s territory does not hold the city");
        }
    }

    void CheckArmies() const
    {
        for (const auto& [packed, army] : armies_) {
            const HexCoord hex = HexCoord::FromPacked(packed);
            RequirePassable(hex, "an army");
            if (army->owner >= NationEntries)
                Fail("the army at " + Name(hex) + " belongs to nation " + std::to_string(army->owner));
            // A field army exists only through its units, so unlike a garrison it must have at
            // least one.
            if (army->units.empty())
                Fail("the army at " + Name(hex) + " has no units");
            CheckUnits(army->units, army->owner, "the army at " + Name(hex));
        }
    }

    std::set<NationId> CityOwners() const
    {
        std::set<NationId> owners;
        for (const auto& [packed, city] : cities_)
            owners.insert(city->owner);
        return owners;
    }

    void CheckNations() const
    {
        // The limit covers nations with cities and those with field armies only, each counted
        // once. The check on choosable nations below uses the city owners alone, as an army
        // without a city is not enough for a nation a human may choose.
        std::set<NationId> nations = CityOwners();
        for (const auto& [packed, army] : armies_)
            nations.insert(army->owner);
        if (nations.size() > CampaignMapReader::MaxNations)
            Fail(std::to_string(nations.size()) + " nations, more than " + std::to_string(CampaignMapReader::MaxNations));
        const std::set<NationId> owners = CityOwners();
        for (NationId nation : choosable_)
            if (!owners.count(nation))
                Fail("nation " + std::to_string(nation) + ", which a human may choose, owns no city");
    }

    // Each hex of a city's territory or with an army on it, by the nation it shows.
    std::map<u16, NationId> GroundOwners() const
    {
        std::map<u16, NationId> ground;
        for (const auto& [packed, city] : cities_)
            for (const MapTerritoryEntry& entry : city->territory)
                if (entry.kind == TerritoryHex)
                    ground[HexCoord{static_cast<u8>(entry.column), static_cast<u8>(entry.row)}.Packed()] = city->owner;
        // Armies are entered after the territories and overwrite them: an army of nation 3
        // standing in the territory of nation 5 makes that hex show 3. Swapping the two loops
        // would hide such an army from the colour check.
        for (const auto& [packed, army] : armies_)
            ground[packed] = army->owner;
        return ground;
    }

    // The pairs of nations whose ground touches, the lower id first.
    std::set<std::pair<NationId, NationId>> MeetingNations() const
    {
        const std::map<u16, NationId> ground = GroundOwners();
        std::set<std::pair<NationId, NationId>> pairs;
        std::vector<HexCoord> around;
        for (const auto& [packed, owner] : ground) {
            grid_.NeighbourCoords(around, HexCoord::FromPacked(packed));
            for (const HexCoord& next : around) {
                const auto found = ground.find(next.Packed());
                // A border is found from both sides, but minmax puts the lower id first and the
                // set keeps one copy: 7 next to 2 and 2 next to 7 both give the pair 2, 7.
                // Neighbours without an owner are passed over.
                if (found != ground.end() && found->second != owner)
                    pairs.insert(std::minmax(owner, found->second));
            }
        }
        return pairs;
    }

    // The game gives the map's nations their player indices by ascending id. A nation a human may
    // choose must not meet a nation whose player looks like its own in both colour and mark.
    void CheckSideColours() const
    {
        std::set<NationId> nations = CityOwners();
        for (const auto& [packed, army] : armies_)
            nations.insert(army->owner);
        // The index is the nation's place among the sorted ids: with nations 2, 5 and 9 on the
        // map, nation 5 gets index 1. The nation must be in the set, which holds for the pairs
        // from MeetingNations since they come from the same cities and armies.
        const auto index = [&nations](NationId nation) {
            return static_cast<u8>(std::distance(nations.begin(), nations.find(nation)));
        };
        // Clashes are gathered before failing, so that one message names all the pairs that need a
        // change.
        std::string clashes;
        for (const auto& [a, b] : MeetingNations()) {
            // Two nations that no human may choose can look alike without failing the map.
            const bool chosen = choosable_.count(a) || choosable_.count(b);
            if (chosen && marks_.LookAlike(index(a), index(b)))
                clashes += (clashes.empty() ? "" : ", ") + std::to_string(a) + " and " + std::to_string(b);
        }
        if (!clashes.empty())
            Fail("nations that meet look alike in colour and mark: " + clashes);
    }

    void CheckScriptedSetUp() const
    {
        const std::set<NationId> owners = CityOwners();
        std::size_t mostScripted = 0;
        // The set-ups with and without the alliance are judged one at a time, each with its own
        // set of used hexes, so both may place an army on the same hex.
        for (bool alliance : {false, true}) {
            const std::span<const ScriptedArmy> armies = ScriptedArmies(id_, alliance);
            mostScripted = std::max(mostScripted, armies.size());
            std::set<u16> used;
            for (const ScriptedArmy& army : armies) {
                const HexCoord hex{army.column, army.row};
                RequirePassable(hex, "the scripted army of nation " + std::to_string(army.nation));
                // A scripted army needs a hex free of cities, of field armies and of the scripted
                // armies placed before it in the same set-up.
                if (CityAt(hex) || armies_.count(hex.Packed()) || !used.insert(hex.Packed()).second)
                    Fail("the scripted army's hex " + Name(hex) + " is not free");
                if (!owners.count(army.nation))
                    Fail("nation " + std::to_string(army.nation) + " of a scripted army owns no city");
            }
        }
        for (const ScriptedGarrison& garrison : ScriptedGarrisons(id_))
            if (!CityAt(garrison.hex))
                Fail("the scripted garrison's hex " + Name(garrison.hex) + " holds no city");
        // Only the larger of the two set-ups counts: with 3 scripted armies in one and 5 in the
        // other, room for 5 is needed besides the map's field armies.
        if (armies_.size() + mostScripted > CampaignMapReader::MaxArmies)
            Fail(std::to_string(armies_.size()) + " armies and " + std::to_string(mostScripted) +
                 " scripted ones, more than " + std::to_string(CampaignMapReader::MaxArmies));
    }

    // Any objective's city must exist on the map. With takeable set, its owner must also not be a
    // nation a human may choose, since that player would hold the city from the start.
    void CheckObjectiveCity(HexCoord hex, bool takeable) const
    {
        const MapCityRecord* city = CityAt(hex);
        if (!city)
            Fail("an objective names " + Name(hex) + ", which holds no city");
        if (takeable && choosable_.count(city->owner))
            Fail("the objective to take " + city->name + " is met at once for nation " + std::to_string(city->owner));
    }

    // The nation with the most cities, ties to the lower id, as the objective judges it.
    NationId CityLeader() const
    {
        std::map<NationId, u32> counts;
        for (const auto& [packed, city] : cities_)
            ++counts[city->owner];
        NationId leader = 0;
        u32 most = 0;
        // The map runs through the ids in ascending order and only a larger count replaces the
        // leader, so with 4 cities each for nations 2 and 5 the answer is 2. Using >= would hand
        // ties to the higher id.
        for (const auto& [nation, count] : counts)
            if (count > most) {
                most = count;
                leader = nation;
            }
        return leader;
    }

    void CheckObjectives() const
    {
        // A nation with only a field army is present too, so it can be the target of a defeat
        // objective.
        std::set<NationId> present = CityOwners();
        for (const auto& [packed, army] : armies_)
            present.insert(army->owner);
        for (const MapObjectiveEntry& objective : image_.objectives) {
            for (const HexCoord& hex : objective.cities)
                CheckObjectiveCity(hex, objective.kind == CityTakenKind);
            // If the nation leading at the start may be chosen by a human, that player would win
            // this objective without a move.
            if (objective.kind == MostCitiesKind && choosable_.count(CityLeader()))
                Fail("the objective to own the most cities is met at once for nation " + std::to_string(CityLeader()));
            if (objective.kind == DefeatTribeKind && (!present.count(objective.nation) || choosable_.count(objective.nation)))
                Fail("the objective to defeat nation " + std::to_string(objective.nation) +
                     " names a nation absent from the map or one a human may choose");
        }
    }

    void CheckCalendar() const
    {
        // Both the first and the last year count as a round: from 100 to 110 gives 11. The
        // absolute value makes the direction of the years irrelevant, so 110 to 100 gives 11 too.
        const u32 rounds = static_cast<u32>(std::abs(static_cast<i32>(image_.endYear) - image_.startYear)) + 1;
        // For RewrittenCampaignId the start year itself is held to the limit and the end year
        // plays no part. For the others 511 rounds pass and 512 fail.
        if (id_ == RewrittenCampaignId ? image_.startYear > MaxRounds : rounds > MaxRounds)
            Fail("the calendar from " + std::to_string(image_.startYear) + " to " + std::to_string(image_.endYear) +
                 " has more rounds than a save counts");
    }

    const CampaignMapImage& image_;
    const WorldTerrain& world_;
    u32 id_;
    const std::string& file_;
    const SideMarks& marks_;
    HexMap grid_;
    // Keyed by HexCoord::Packed; the records belong to the image.
    std::map<u16, const MapCityRecord*> cities_;
    // Field armies only, keyed like cities_, so a hex is never in both tables.
    std::map<u16, const MapArmyRecord*> armies_;
    std::set<NationId> choosable_;
};

} // namespace

void CheckCampaignMap(const CampaignMapImage& image, const WorldTerrain& world, u32 campaignId, const std::string& file,
                      const SideMarks& marks)
{
    MapChecker(image, world, campaignId, file, marks).Run();
}

// Works on an image that has not been through the checker: it throws nothing for a bad defend
// point but leaves it out of the count.
std::pair<u32, u32> CountCitiesAndDefendPoints(const CampaignMapImage& image)
{
    const HexMap grid(image.width, image.height);
    u32 cities = 0;
    u32 points = 0;
    for (u8 row = 0; row < image.height; ++row)
        for (u8 column = 0; grid.IsOnMap(column, row); ++column) {
            const MapHexRecord& record = image.At(column, row);
            if (!record.hasCity)
                continue;
            ++cities;
            // The condition adds 1 or 0: an entry counts when it is a defend point, lies on the
            // map and is not the city's own hex. A point listed by two cities counts twice here,
            // while CheckCities refuses such a map.
            for (const MapTerritoryEntry& entry : record.city.territory)
                points += entry.kind == DefendPointHex && grid.IsOnMap(static_cast<u8>(entry.column), static_cast<u8>(entry.row)) &&
                          !(entry.column == column && entry.row == row);
        }
    return {cities, points};
}

// Hexes are 76 x 66 pixels of the picture, odd rows half a hex to the right; rows count down
// from the window's top edge.
i32 HexCentreX(HexCoord hex)
{
    // The last 38 moves from the hex's left edge to its middle. Column 2 of row 1 gives 152 + 38 +
    // 38 = 228; in row 0 it is 190.
    return 76 * hex.column + (hex.row % 2 == 1 ? 38 : 0) + 38;
}

i32 HexCentreY(HexCoord hex)
{
    // Half of the 66 leads to the middle of the row: row 0 gives 33, row 1 gives 99.
    return 66 * hex.row + 33;
}

} // namespace databuild
