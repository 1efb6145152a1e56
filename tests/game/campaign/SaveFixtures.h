#pragma once
// Save slots for the tests: a small campaign whose slot shows every part of the layout, a way to
// change single fields of a slot image, and a description of where two slot images differ, by
// record and field.
#include "MapFixtures.h"
#include "campaign/ArmyRecord.h"
#include "campaign/CityRecord.h"
#include "campaign/GameSaveParams.h"
#include "campaign/SaveSlotImage.h"
#include "campaign/SlotStamp.h"

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

namespace savetest {

// Nations of the save map: the two computer players and the human (hot seat: 10 is human too).
constexpr NationId TwoCities = 5;
constexpr NationId OneCity = 10;
constexpr NationId HumanNation = 12;

// 7 x 4 hexes: nation 5's cities Ashur (1, 0) and Bel (5, 0), nation 10's Kesh (3, 2); armies of
// two units: nation 12 at (0, 1), (2, 1), (4, 1), nation 5 at (1, 2), nation 10 at (5, 2).
// Players: 5 is index 0, 10 index 1, 12 index 2.
inline CampaignMapImage SaveMap()
{
    CampaignMapImage image = EmptyCampaignMap(7, 4);
    image.startYear = 1;
    image.endYear = 200;
    namespace B = BuildingTypes;
    maptest::PutCity(image, {1, 0}, maptest::CityRecord(TwoCities, "Ashur", {{B::TownHall, 1}, {B::Houses, 0}}, {{1, 0, TerritoryHex}, {0, 0, TerritoryHex}}, 300));
    maptest::PutCity(image, {5, 0}, maptest::CityRecord(TwoCities, "Bel", {{B::TownHall, 0}}, {{5, 0, TerritoryHex}}));
    maptest::PutCity(image, {3, 2}, maptest::CityRecord(OneCity, "Kesh", {{B::TownHall, 0}, {B::Barracks, 0}}, {{3, 2, TerritoryHex}}, 100));
    for (HexCoord hex : {HexCoord{0, 1}, HexCoord{2, 1}, HexCoord{4, 1}})
        maptest::PutArmy(image, hex, maptest::ArmyRecord(HumanNation, 2));
    maptest::PutArmy(image, {1, 2}, maptest::ArmyRecord(TwoCities, 2));
    maptest::PutArmy(image, {5, 2}, maptest::ArmyRecord(OneCity, 2));
    return image;
}

// Writes value into width bits of the image from bit `bit` of byte `byte` on, most significant
// bit first, as the records pack their fields.
inline void SetBits(std::vector<u8>& image, std::size_t byte, std::size_t bit, u8 width, u32 value)
{
    for (u8 i = 0; i < width; ++i) {
        const std::size_t at = byte * 8 + bit + i;
        const u8 mask = static_cast<u8>(0x80 >> (at % 8));
        const bool on = (value >> (width - 1 - i)) & 1;
        image[at / 8] = static_cast<u8>(on ? image[at / 8] | mask : image[at / 8] & ~mask);
    }
}

// "name=value" tokens of a record's fields, in record order.
inline std::vector<std::string> Fields(const CityRecord& r)
{
    std::vector<std::string> f = {"owner=" + std::to_string(r.owner), "population=" + std::to_string(r.population),
                                  "locked=" + std::to_string(r.locked), "task=" + std::to_string(r.task),
                                  "progress=" + std::to_string(r.taskProgress), "task slot=" + std::to_string(r.taskSlot),
                                  "task building=" + std::to_string(r.taskBuilding), "task unit=" + std::to_string(r.taskUnit),
                                  "computer order=" + std::to_string(r.computerRecruit), "repeat=" + std::to_string(r.repeatRecruit)};
    for (std::size_t i = 0; i < r.spiedBy.size(); ++i)
        f.push_back("spied-by " + std::to_string(i) + "=" + std::to_string(r.spiedBy[i]));
    for (std::size_t i = 0; i < r.slots.size(); ++i)
        f.push_back("slot " + std::to_string(i) + "=" + std::to_string(r.slots[i].type) + "/" + std::to_string(r.slots[i].level));
    for (std::size_t i = 0; i < r.garrison.size(); ++i)
        f.push_back("garrison " + std::to_string(i) + "=" + std::to_string(r.garrison[i].type) + "/" +
                    std::to_string(r.garrison[i].experience) + "/" + std::to_string(r.garrison[i].strength));
    f.push_back("visitable=" + std::to_string(r.visitable));
    return f;
}

inline std::vector<std::string> Fields(const ArmyRecord& r)
{
    std::vector<std::string> f = {"owner=" + std::to_string(r.owner), "reinforced=" + std::to_string(r.reinforced),
                                  "finished=" + std::to_string(r.finished),
                                  "hex=" + std::to_string(r.position.column) + "," + std::to_string(r.position.row)};
    for (std::size_t i = 0; i < r.knownBy.size(); ++i)
        f.push_back("known-by " + std::to_string(i) + "=" + std::to_string(r.knownBy[i]));
    for (std::size_t i = 0; i < r.units.size(); ++i)
        f.push_back("unit " + std::to_string(i) + "=" + std::to_string(r.units[i].type) + "/" +
                    std::to_string(r.units[i].experience) + "/" + std::to_string(r.units[i].strength));
    return f;
}

template <class Record>
std::string FirstDifferentField(std::span<const u8> a, std::span<const u8> b)
{
    Record ra, rb;
    RecordStream sa(a), sb(b);
    ra.Read(sa);
    rb.Read(sb);
    const std::vector<std::string> fa = Fields(ra), fb = Fields(rb);
    for (std::size_t i = 0; i < fa.size(); ++i)
        if (fa[i] != fb[i])
            return fa[i] + " against " + fb[i];
    return "padding";
}

// Where two slot images differ first: the record and, for cities and armies, the field; empty
// when they are equal.
inline std::string DescribeDifference(const std::vector<u8>& a, const std::vector<u8>& b)
{
    namespace L = SaveSlotLayout;
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    std::size_t at = 0;
    while (at < a.size() && a[at] == b[at])
        ++at;
    if (at == a.size())
        return {};
    const std::span<const u8> sa(a), sb(b);
    std::ostringstream where;
    where << "byte " << at << ": ";
    if (at >= L::Cities && at < L::Cities + L::MaxCities * CityRecord::Size) {
        const std::size_t i = (at - L::Cities) / CityRecord::Size;
        const std::size_t start = L::Cities + i * CityRecord::Size;
        where << "city " << i << ", " << FirstDifferentField<CityRecord>(sa.subspan(start, CityRecord::Size), sb.subspan(start, CityRecord::Size));
    } else if (at >= L::Armies && at < L::Armies + L::MaxArmies * ArmyRecord::Size) {
        const std::size_t i = (at - L::Armies) / ArmyRecord::Size;
        const std::size_t start = L::Armies + i * ArmyRecord::Size;
        where << "army " << i << ", " << FirstDifferentField<ArmyRecord>(sa.subspan(start, ArmyRecord::Size), sb.subspan(start, ArmyRecord::Size));
    } else if (at >= L::Header && at < L::Cities) {
        where << "save header";
    } else if (at >= L::ComputerPlayers && at < L::ComputerPlayersEnd) {
        where << "computer-player records";
    } else if (at >= L::Manager) {
        where << "computer players' manager";
    } else {
        where << "the game's description and check value";
    }
    return where.str();
}

// Where two saves of one game differ, as DescribeDifference. The slot's description is compared
// but for the count of saves into the slot and the turn's time left, which each save stores
// rounded up to the next second: a game continued and saved again has one second more.
inline std::string DescribeSaveDifference(std::vector<u8> a, std::vector<u8> b)
{
    if (a.size() != SaveSlotLayout::Size || b.size() != a.size())
        return DescribeDifference(a, b);
    GameModeSettings::SlotDescription first = SlotStamp::Read(a).slot;
    const GameModeSettings::SlotDescription again = SlotStamp::Read(b).slot;
    first.saveSerial = again.saveSerial;
    if (first.options.turnTimeLeft + 1 == again.options.turnTimeLeft)
        first.options.turnTimeLeft = again.options.turnTimeLeft;
    if (!(first == again))
        return "the game's description";
    std::fill(a.begin(), a.begin() + SlotStamp::Size, 0);
    std::fill(b.begin(), b.begin() + SlotStamp::Size, 0);
    return DescribeDifference(a, b);
}

} // namespace savetest
