/*
 * Packs a computer player's state into a bit stream, unpacks it again and tests whether the values
 * are ones the game can hold. The stream carries no tags or counts, so Write and Read must visit
 * the fields in the same order with the same widths, and the reader has to be told how many
 * players and cities to expect. Read reports whether the stream was long enough; Check then judges
 * the values against the player's own cities and the choice table. CheckBytes runs the two in that
 * order on raw bytes.
 */
#include "ai/AIPlayerRecord.h"

#include "ai/AIChoiceTable.h"
#include "campaign/Serializable.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr u8 CountdownBits = 4;
constexpr u8 TurnBits = 9;
constexpr u8 CityIdBits = 5;
constexpr u8 ModeBits = 2;
constexpr u8 UnitBits = 5;
constexpr u8 WeightBits = 32;
constexpr u8 GroupBits = 1;
constexpr u8 ChoiceBits = 3;
constexpr u8 StepBits = 2;
constexpr u8 DelayBits = 2;

// The value, or the largest the field holds.
u32 Saturated(u32 value, u8 bits)
{
    // Shifting by 32 would be undefined, so bits must stay below 32; the weights bypass this
    // function. With 4 bits the largest is 15, so a countdown of 20 is saved as 15.
    const u32 largest = (1u << bits) - 1;
    return std::min(value, largest);
}

void Put(Serializable& out, u32 value, u8 bits)
{
    out.WriteBits(Saturated(value, bits), bits);
}

// Read makes floats out of arbitrary bits, so infinities and NaN have to be refused here too.
bool WeightSound(f32 w)
{
    return std::isfinite(w) && w >= 0.0f && w <= 1.0f;
}

std::string CheckEntry(const AIPlayerRecord::CityEntry& entry)
{
    const CityAISaved& s = entry.saved;
    const AIChoiceTable& table = AIChoiceTable::Instance();
    // The choice is tested first, so StepCount is asked only about a choice that its group has.
    if (s.planChoice >= table.ChoiceCount(s.planGroup) || s.planStep >= table.StepCount(s.planGroup, s.planChoice))
        return "plan (" + std::to_string(s.planGroup) + ", " + std::to_string(s.planChoice) + ", " +
               std::to_string(s.planStep) + ") is not in the choice table";
    // The 5-bit field can yield up to 31, so values above 27 can come out of a damaged record.
    if (s.unitToRecruit > 27 && s.unitToRecruit != UnitTypes::Empty)
        return "unit type " + std::to_string(s.unitToRecruit) + " does not exist";
    if (!WeightSound(s.strengthWeight) || !WeightSound(s.varietyWeight))
        return "a unit weight lies outside [0, 1]";
    return {};
}

} // namespace

u16 AIPlayerRecord::SizeFor(std::size_t cityCount)
{
    // The spare bits make this division round up even with all 15 countdowns: two cities need 168
    // + 78 = 246 bits, the sum here is 253, and 253 / 8 gives 31 bytes.
    return static_cast<u16>((cityCount * BitsPerCity + BitsPerPlayer) / 8);
}

void AIPlayerRecord::Write(Serializable& out) const
{
    for (u8 countdown : grudgeCountdowns)
        Put(out, countdown, CountdownBits);
    for (u16 turn : peaceOfferTurn)
        Put(out, turn, TurnBits);
    for (const CityEntry& entry : cities) {
        const CityAISaved& s = entry.saved;
        Put(out, entry.cityId, CityIdBits);
        Put(out, static_cast<u32>(s.mode), ModeBits);
        Put(out, static_cast<u32>(s.unitToRecruit), UnitBits);
        // The weights go out as raw bits, so they come back exactly and are not saturated.
        out.WriteBits(std::bit_cast<u32>(s.strengthWeight), WeightBits);
        out.WriteBits(std::bit_cast<u32>(s.varietyWeight), WeightBits);
        Put(out, s.planGroup, GroupBits);
        Put(out, s.planChoice, ChoiceBits);
        Put(out, s.planStep, StepBits);
        Put(out, s.summonDelay, DelayBits);
    }
}

bool AIPlayerRecord::Read(Serializable& in, std::size_t otherPlayers, std::size_t cityCount)
{
    grudgeCountdowns.assign(otherPlayers, 0);
    for (u8& countdown : grudgeCountdowns)
        countdown = static_cast<u8>(in.ReadBits(CountdownBits));
    for (u16& turn : peaceOfferTurn)
        turn = static_cast<u16>(in.ReadBits(TurnBits));
    cities.assign(cityCount, {});
    for (CityEntry& entry : cities) {
        CityAISaved& s = entry.saved;
        entry.cityId = static_cast<u8>(in.ReadBits(CityIdBits));
        s.mode = static_cast<CityAIMode>(in.ReadBits(ModeBits));
        s.unitToRecruit = static_cast<UnitTypeId>(in.ReadBits(UnitBits));
        s.strengthWeight = std::bit_cast<f32>(in.ReadBits(WeightBits));
        s.varietyWeight = std::bit_cast<f32>(in.ReadBits(WeightBits));
        s.planGroup = static_cast<u8>(in.ReadBits(GroupBits));
        s.planChoice = static_cast<u8>(in.ReadBits(ChoiceBits));
        s.planStep = static_cast<u8>(in.ReadBits(StepBits));
        s.summonDelay = static_cast<u8>(in.ReadBits(DelayBits));
    }
    // One test covers all the reads above. After false the fields are already overwritten and must
    // not be used.
    return !in.StreamFailed();
}

std::string AIPlayerRecord::Check(const std::vector<u8>& ownedCityIds) const
{
    std::vector<u8> seen;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const CityEntry& entry = cities[i];
        const std::string where = "city entry " + std::to_string(i) + ": ";
        if (std::find(ownedCityIds.begin(), ownedCityIds.end(), entry.cityId) == ownedCityIds.end())
            return where + "city " + std::to_string(entry.cityId) + " is not the player's";
        // CheckBytes reads one entry per owned city, so if the owned ids are distinct, refusing
        // duplicates also proves that no owned city is left without an entry.
        if (std::find(seen.begin(), seen.end(), entry.cityId) != seen.end())
            return where + "city " + std::to_string(entry.cityId) + " has two entries";
        seen.push_back(entry.cityId);
        const std::string problem = CheckEntry(entry);
        if (!problem.empty())
            return where + problem;
    }
    return {};
}

std::string AIPlayerRecord::CheckBytes(std::span<const u8> bytes, std::size_t otherPlayers,
                                       const std::vector<u8>& ownedCityIds)
{
    RecordStream stream(bytes);
    AIPlayerRecord record;
    if (!record.Read(stream, otherPlayers, ownedCityIds.size()))
        return "the record ends early";
    return record.Check(ownedCityIds);
}
