/*
 * Turns the running campaign into the fixed-size image of a slot file and back. Build tests that
 * everything fits, then lays the records at the layout's offsets. Check walks the same layout
 * without changing the campaign and stops at the first problem. The two apply phases test nothing
 * themselves, so Check must have passed on the same image first. Cities are matched by their place
 * in the cities manager's list, so the campaign's map must be built before a slot is checked or
 * applied.
 */
#include "campaign/SaveSlotImage.h"

#include "campaign/ArmyRecord.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameSaveParams.h"
#include "campaign/HexMap.h"
#include "campaign/ICampaignAI.h"
#include "campaign/ICampaignScreen.h"
#include "campaign/SlotStamp.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Layout = SaveSlotLayout;

namespace {

// Copies a record's image to its place.
void Place(std::vector<u8>& image, std::size_t offset, const std::vector<u8>& record)
{
    // The copy has no bound of its own. CheckRoom has limited the number of records by then, and
    // each record must be no longer than its place, or it would overwrite the next one.
    std::memcpy(image.data() + offset, record.data(), record.size());
}

// A field army as the loader makes it before its record names the owner.
constexpr NationId PlaceholderOwner = 15;

// Callers test the result for null and pass over a player without a record. Writing, checking and
// applying must all pass over the same players, or the offsets of the later records would no
// longer agree.
Serializable* ComputerRecordOf(Player* player) { return ICampaignAI::Get()->ComputerRecord(player); }

std::string HexName(const HexCoord& hex)
{
    return "hex (" + std::to_string(hex.column) + ", " + std::to_string(hex.row) + ")";
}

std::string Numbered(const char* record, std::size_t i, const std::string& problem)
{
    // Records count from 0 in the messages, as in the image: the fourth army with a problem p
    // gives "army 3: p".
    return std::string(record) + " " + std::to_string(i) + ": " + problem;
}

// The room each part of the campaign needs, checked before anything is written.
std::string CheckRoom()
{
    const std::size_t players = PlayersManager::Instance()->PlayerCount();
    const std::size_t cities = CitiesManager::Instance()->AllCities().size();
    const std::size_t armies = ArmiesManager::Instance()->AllArmies().size();
    // Computer players' records differ in length, so their room is tested as a sum of bytes, while
    // cities and armies are tested by count.
    std::size_t computerBytes = 0;
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (const Serializable* computer = ComputerRecordOf(player))
            computerBytes += computer->SerializedSize();
    if (PlayersManager::Instance()->HumanPlayers().empty())
        return "the campaign has no human player";
    if (players > GameSaveParams::MaxPlayers)
        return std::to_string(players) + " players, a slot holds " + std::to_string(GameSaveParams::MaxPlayers);
    if (cities > Layout::MaxCities)
        return std::to_string(cities) + " cities, a slot holds " + std::to_string(Layout::MaxCities);
    if (armies > Layout::MaxArmies)
        return std::to_string(armies) + " armies, a slot holds " + std::to_string(Layout::MaxArmies);
    if (Layout::ComputerPlayers + computerBytes > Layout::ComputerPlayersEnd)
        return "the computer players' records need " + std::to_string(computerBytes) + " bytes, a slot holds " +
               std::to_string(Layout::ComputerPlayersEnd - Layout::ComputerPlayers);
    return {};
}

} // namespace

bool SaveSlotImage::Build(u8 currentPlayerIndex, std::vector<u8>& image, std::string& error)
{
    // An empty text means no problem, here and in the Check functions below.
    error = CheckRoom();
    if (!error.empty())
        return false;
    // The image starts as zeros because CheckUnusedBytes later refuses a slot with anything else
    // between the records. The stamp's bytes also stay 0 here; SaveGame writes the stamp once
    // Build has succeeded.
    image.assign(Layout::Size, 0);
    GameSaveParams header(currentPlayerIndex);
    Place(image, Layout::Header, header.SerializeToBytes());
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    for (std::size_t i = 0; i < cities.size(); ++i)
        Place(image, Layout::Cities + CityRecord::Size * i, cities[i]->SerializeToBytes());
    const std::vector<Army*>& armies = ArmiesManager::Instance()->AllArmies();
    for (std::size_t i = 0; i < armies.size(); ++i)
        Place(image, Layout::Armies + ArmyRecord::Size * i, armies[i]->SerializeToBytes());
    // These records are packed one behind the other, with no index or length written between them.
    // With records of 100 and 120 bytes, the second starts 100 bytes into the part and a third
    // would start at 220. A reader finds them only by walking the same players in the same order
    // with the same sizes.
    std::size_t offset = Layout::ComputerPlayers;
    for (Player* player : PlayersManager::Instance()->ComputerPlayers()) {
        if (Serializable* computer = ComputerRecordOf(player)) {
            const std::vector<u8> record = computer->SerializeToBytes();
            Place(image, offset, record);
            offset += record.size();
        }
    }
    Place(image, Layout::Manager, ICampaignAI::Get()->ManagerRecord());
    return true;
}

// --- Reading -------------------------------------------------------------------------------

std::span<const u8> SaveSlotImage::CityBytes(std::size_t i) const
{
    // The span is a view into the image, not a copy, and subspan does not test its range. The
    // image must be of full size and i below a count that has already been checked.
    return image_.subspan(Layout::Cities + CityRecord::Size * i, CityRecord::Size);
}

std::span<const u8> SaveSlotImage::ArmyBytes(std::size_t i) const
{
    return image_.subspan(Layout::Armies + ArmyRecord::Size * i, ArmyRecord::Size);
}

std::string SaveSlotImage::Check(const HexMap& map) const
{
    // Comes first because every later step cuts spans at fixed offsets, which lie inside the image
    // only when it has its full size.
    if (image_.size() != Layout::Size)
        return "the file has " + std::to_string(image_.size()) + " bytes, a saved game " + std::to_string(Layout::Size);
    // A file the game wrote always holds a game: a zeroed one (bytes 0 to 59 at 0 read as a slot
    // file of an older game) would otherwise pass every record's check.
    const std::span<const u8> body = image_.subspan(Layout::Header);
    if (std::all_of(body.begin(), body.end(), [](u8 byte) { return byte == 0; }))
        return "bytes " + std::to_string(Layout::Header) + " to " + std::to_string(Layout::Size - 1) +
               " are all 0: the file holds no game";
    GameSaveParams header(GameSaveParams::Reading);
    header.DeserializeFrom(image_.subspan(Layout::Header, GameSaveParams::RecordSize));
    // The header is checked before the records because the steps below take the number of armies
    // and the indexes of the humans from it.
    std::string problem = header.Check();
    if (!problem.empty())
        return "save header: " + problem;
    // In order: the computer players' sizes rely on the cities' owners being checked.
    problem = CheckCities(header);
    if (problem.empty())
        problem = CheckArmies(header, map);
    if (problem.empty())
        problem = CheckHumansPlay(header);
    if (problem.empty())
        problem = CheckComputerPlayers(header);
    if (problem.empty())
        problem = CheckUnusedBytes(header);
    if (problem.empty())
        problem = CheckManager();
    // Last, so that a damaged record is named by its field rather than by the file's check value.
    return problem.empty() ? SlotStamp::Read(image_).problem : problem;
}

std::string SaveSlotImage::CheckCities(const GameSaveParams& header) const
{
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    if (cities.size() > Layout::MaxCities)
        return "the campaign has " + std::to_string(cities.size()) + " cities, a slot holds " +
               std::to_string(Layout::MaxCities);
    const u8 players = PlayersManager::Instance()->PlayerCount();
    for (std::size_t i = 0; i < cities.size(); ++i) {
        RecordStream stream(CityBytes(i));
        // The bytes are read into a record of their own, so the campaign's city stays as it is if
        // the slot is refused. The city itself only lends its name to the message.
        CityRecord record;
        record.Read(stream);
        const std::string problem = record.Check(players, header.HumanCount());
        if (!problem.empty())
            return Numbered("city", i, cities[i]->Name() + ": " + problem);
    }
    return {};
}

std::string SaveSlotImage::CheckArmies(const GameSaveParams& header, const HexMap& map) const
{
    const u8 players = PlayersManager::Instance()->PlayerCount();
    // The packed positions of the armies read so far. If armies 0 and 3 both stand on hex (4, 7),
    // the insert for army 3 fails and army 3 is the one reported.
    std::set<u16> taken;
    for (std::size_t i = 0; i < header.armyCount; ++i) {
        RecordStream stream(ArmyBytes(i));
        ArmyRecord record;
        record.Read(stream);
        std::string problem = record.Check(players, header.HumanCount());
        // Each test runs only if the one before found nothing, so the map is asked only about a
        // position whose record passed its own check, and only a valid hex enters the set.
        if (problem.empty())
            problem = CheckArmyHex(record.position, map);
        if (problem.empty() && !taken.insert(record.position.Packed()).second)
            problem = HexName(record.position) + " holds another army";
        if (!problem.empty())
            return Numbered("army", i, problem);
    }
    return {};
}

std::string SaveSlotImage::CheckHumansPlay(const GameSaveParams& header) const
{
    // A game goes on while a human holds a city or a field army (a dead human of a hot-seat game
    // is passed over); a slot in which no human holds either describes no game to play.
    const auto ownedByHuman = [&header](u32 owner) {
        // The last human counts only in a game of two humans; with one human the field is not
        // looked at.
        return owner == header.firstHuman || (header.HumanCount() == 2 && owner == header.lastHuman);
    };
    for (std::size_t i = 0; i < CitiesManager::Instance()->AllCities().size(); ++i) {
        RecordStream stream(CityBytes(i));
        CityRecord record;
        record.Read(stream);
        if (ownedByHuman(record.owner))
            return {};
    }
    for (std::size_t i = 0; i < header.armyCount; ++i) {
        RecordStream stream(ArmyBytes(i));
        ArmyRecord record;
        record.Read(stream);
        if (ownedByHuman(record.owner))
            return {};
    }
    return "save header: no human player (first human " + std::to_string(header.firstHuman) +
           ") holds a city or an army: the file describes no game to play";
}

std::string SaveSlotImage::CheckArmyHex(const HexCoord& hex, const HexMap& map)
{
    // A field army stands on a hex it could have walked to: a city's hex holds its garrison, and
    // an army placed there would join a garrison, a foreign one too.
    const CampaignNode* node = map.HexAtCoord(hex);
    if (!node)
        return HexName(hex) + " is off the map";
    if (CitiesManager::Instance()->FindCity(hex, NoNation))
        return HexName(hex) + " is a city's";
    if (node->terrain == CampaignNode::ImpassableTerrain)
        return HexName(hex) + " is impassable";
    if (node->IsBlocked())
        return HexName(hex) + " is blocked";
    return {};
}

std::vector<SaveSlotImage::SlotComputer> SaveSlotImage::SlotComputers(const GameSaveParams& header) const
{
    // The computer players once the slot's humans are made human, in the order their records are
    // read, each with the ids of the cities the slot gives it.
    const PlayersManager* players = PlayersManager::Instance();
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    // One list of city ids for each player, indexed by player index.
    std::vector<std::vector<u8>> owned(players->PlayerCount());
    for (std::size_t i = 0; i < cities.size(); ++i) {
        RecordStream stream(CityBytes(i));
        CityRecord record;
        record.Read(stream);
        // An owner that is no player's index would lie outside the lists; such a city goes into
        // none of them and adds nothing to a record's size.
        if (record.owner < owned.size())
            owned[record.owner].push_back(cities[i]->Id());
    }
    const bool lastIsHuman = header.HumanCount() == 2;
    std::vector<SlotComputer> computers;
    // Walks all players rather than the present computer players, because while a slot is being
    // checked its humans have not been set yet. The order must match that of ComputerPlayers, in
    // which Build writes the records and ApplySecondPhase reads them.
    for (Player* player : players->AllPlayers()) {
        const u8 index = player->Index();
        const bool human = index == header.firstHuman || (lastIsHuman && index == header.lastHuman);
        // Each player's list is needed once, so it is moved out instead of copied.
        if (!human && ComputerRecordOf(player))
            computers.push_back({index, std::move(owned[index])});
    }
    return computers;
}

std::size_t SaveSlotImage::ComputerRecordsEnd(const GameSaveParams& header) const
{
    std::size_t end = Layout::ComputerPlayers;
    // A record's size follows from the number of cities its player holds in the slot, not in the
    // campaign as it stands. Computer players with 2, 0 and 5 cities take ComputerRecordSize(2) +
    // ComputerRecordSize(0) + ComputerRecordSize(5) bytes.
    for (const SlotComputer& computer : SlotComputers(header))
        end += ICampaignAI::Get()->ComputerRecordSize(computer.cities.size());
    return end;
}

std::string SaveSlotImage::CheckComputerPlayers(const GameSaveParams& header) const
{
    const std::size_t end = ComputerRecordsEnd(header);
    // The end of all the records is tested before the first one is cut out, so the spans in the
    // loop below stay inside this part of the image.
    if (end > Layout::ComputerPlayersEnd)
        return "computer players: their records end at " + std::to_string(end) + ", past " +
               std::to_string(Layout::ComputerPlayersEnd);
    const std::size_t players = PlayersManager::Instance()->PlayerCount();
    // The number of players besides the one whose record is checked: 4 players give 3. The test
    // for 0 keeps the unsigned subtraction from wrapping round to a huge number.
    const std::size_t others = players > 0 ? players - 1u : 0u;
    std::size_t offset = Layout::ComputerPlayers;
    for (const SlotComputer& computer : SlotComputers(header)) {
        const u16 size = ICampaignAI::Get()->ComputerRecordSize(computer.cities.size());
        const std::string problem =
            ICampaignAI::Get()->CheckComputerRecord(image_.subspan(offset, size), others, computer.cities);
        if (!problem.empty())
            return "computer player " + std::to_string(computer.index) + ": " + problem;
        // Uses the size worked out from the slot's cities, so a wrong city owner moves every later
        // record. This is why CheckCities has to run first.
        offset += size;
    }
    return {};
}

std::string SaveSlotImage::CheckUnusedBytes(const GameSaveParams& header) const
{
    // Every byte that no record covers is 0 in a slot the game wrote.
    const std::size_t cities = CitiesManager::Instance()->AllCities().size();
    // (Bytes 0 to 59 are the stamp's, checked last.)
    const std::pair<std::size_t, std::size_t> unused[] = {
        {Layout::Cities + CityRecord::Size * cities, Layout::Armies},
        {Layout::Armies + ArmyRecord::Size * header.armyCount, Layout::ComputerPlayers},
        {ComputerRecordsEnd(header), Layout::ComputerPlayersEnd},
    };
    // Each range starts behind the last record of its part and stops before the next part begins.
    // A part filled to its end gives an empty range, and the inner loop does not run.
    for (const auto& [from, to] : unused)
        for (std::size_t at = from; at < to; ++at)
            if (image_[at] != 0)
                return "byte " + std::to_string(at) + ", which no record covers, is " + std::to_string(image_[at]) +
                       ", not 0";
    return {};
}

std::string SaveSlotImage::CheckManager() const
{
    const std::string problem = ICampaignAI::Get()->CheckManagerRecord(image_.subspan(Layout::Manager, ICampaignAI::ManagerRecordSize),
                                                       PlayersManager::Instance()->PlayerCount());
    return problem.empty() ? problem : "computer players' manager: " + problem;
}

// --- Applying ------------------------------------------------------------------------------

void SaveSlotImage::ApplyFirstPhase(ICampaignScreen& screen) const
{
    GameSaveParams header(GameSaveParams::Reading);
    header.DeserializeFrom(image_.subspan(Layout::Header, GameSaveParams::RecordSize));
    PlayersManager* players = PlayersManager::Instance();
    header.ApplyReveals();
    // The humans are set in this phase because the second one walks ComputerPlayers, which by then
    // must hold the same players that SlotComputers worked out from the header.
    screen.SetHumanPlayers(players->PlayerAt(header.firstHuman), players->PlayerAt(header.lastHuman), true,
                           header.firstHumanMoves);
    CitiesManager* cities = CitiesManager::Instance();
    const std::vector<City*>& all = cities->AllCities();
    // Record i goes to city i of the list; nothing here looks a city up by name or hex.
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->DeserializeFrom(CityBytes(i));
    // The treasuries come once every city is back: each city's load lowered its nation's
    // treasury to the cap of the cities loaded so far, which would lose the gold that Vaults
    // built or captured during play allow.
    cities->RecomputeTreasuryCaps();
    cities->UpdateUniqueBuildingFlags();
    header.ApplyTreasuries();
    ArmiesManager* armies = ArmiesManager::Instance();
    // The armies the campaign has so far give way to the saved ones. Without this they would stay
    // on the map beside them.
    armies->DeleteAllArmies();
    for (std::size_t i = 0; i < header.armyCount; ++i) {
        auto army = std::make_unique<Army>(PlaceholderOwner, false, 0);
        army->DeserializeFrom(ArmyBytes(i));
        // The position is copied out before the call below moves the army away. Asking for it
        // among the arguments of that call could read through a pointer that is already empty.
        const HexCoord hex = army->Position();
        armies->AddArmy(std::move(army), hex, false);
    }
}

void SaveSlotImage::ApplySecondPhase() const
{
    std::size_t offset = Layout::ComputerPlayers;
    for (Player* player : PlayersManager::Instance()->ComputerPlayers()) {
        Serializable* computer = ComputerRecordOf(player);
        // Build wrote nothing for such a player, so the offset stays where it is.
        if (!computer)
            continue;
        // The size comes from the live computer player and must equal the one Check derived from
        // the slot's city count. That needs the cities to have their saved owners already, which
        // the first phase sees to; otherwise this record and those after it would be read from the
        // wrong bytes.
        const u16 size = computer->SerializedSize();
        computer->DeserializeFrom(image_.subspan(offset, size));
        offset += size;
    }
    // The manager's record has a fixed place, so it does not depend on where the computer players'
    // records ended.
    ICampaignAI::Get()->ReadManagerRecord(image_.subspan(Layout::Manager, ICampaignAI::ManagerRecordSize));
}
