/*
 * Packs one army into a bit stream, unpacks it again and judges the result. Write and Read walk
 * the same fields in the same order with the same widths, so a change to one must be made in the
 * other. The fields take 106 bits (18 for owner, flags and position, 4 for known-by, 6 x 14 for
 * the units), which fit in the 14-byte record. Read stores whatever it finds; Check is a separate
 * call.
 */
#include "campaign/ArmyRecord.h"

#include "campaign/UnitTypes.h"

namespace {
// Field widths.
constexpr u8 OwnerBits = 4;
constexpr u8 FlagBits = 1;
constexpr u8 CoordinateBits = 6;
// Two bits hold 0 to 3, and 3 is NoHumanSlot, which leaves 0 to 2 for places in the human list.
constexpr u8 KnownByBits = 2;
constexpr u8 TypeBits = 5;
constexpr u8 ExperienceBits = 5;
constexpr u8 StrengthBits = 4;

bool SavedTypeIsValid(u32 type)
{
    return type < static_cast<u32>(UnitTypes::Count) || type == static_cast<u32>(UnitTypes::Empty);
}
} // namespace

void ArmyRecord::Write(Serializable& stream) const
{
    stream.WriteBits(owner, OwnerBits);
    stream.WriteBits(reinforced ? 1 : 0, FlagBits);
    stream.WriteBits(finished ? 1 : 0, FlagBits);
    stream.WriteBits(position.column, CoordinateBits);
    stream.WriteBits(position.row, CoordinateBits);
    for (u32 slot : knownBy)
        stream.WriteBits(slot, KnownByBits);
    for (const Unit& unit : units) {
        stream.WriteBits(unit.type, TypeBits);
        stream.WriteBits(unit.experience, ExperienceBits);
        stream.WriteBits(unit.strength, StrengthBits);
    }
}

void ArmyRecord::Read(Serializable& stream)
{
    owner = stream.ReadBits(OwnerBits);
    reinforced = stream.ReadBits(FlagBits) == 1;
    finished = stream.ReadBits(FlagBits) == 1;
    position.column = static_cast<u8>(stream.ReadBits(CoordinateBits));
    position.row = static_cast<u8>(stream.ReadBits(CoordinateBits));
    for (u32& slot : knownBy)
        slot = stream.ReadBits(KnownByBits);
    for (Unit& unit : units) {
        unit.type = stream.ReadBits(TypeBits);
        unit.experience = stream.ReadBits(ExperienceBits);
        unit.strength = stream.ReadBits(StrengthBits);
    }
}

// Stops at the first problem, in record order. Position, experience and strength are not judged.
std::string ArmyRecord::Check(u8 players, u8 humans) const
{
    if (owner >= players)
        return "owner " + std::to_string(owner) + " names no player";
    for (u32 slot : knownBy)
        if (slot != NoHumanSlot && slot >= humans)
            return "known-by " + std::to_string(slot) + " names no human player";
    for (u8 i = 0; i < Units; ++i)
        if (!SavedTypeIsValid(units[i].type))
            return "unit " + std::to_string(i) + " type " + std::to_string(units[i].type) + " is no unit type";
    return {};
}
