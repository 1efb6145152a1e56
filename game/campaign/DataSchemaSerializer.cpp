/*
 * Converts the rules schema between its binary layout and the entry structs, one record at a time.
 * Reading checks each count against the bytes left before using it, fills an entry and hands it to
 * the builder; writing walks a model and emits the same fields. Nothing in the data names a field,
 * so each read function and its visiting counterpart must keep the same order and widths. Read
 * errors collect in the shared source, which is why the record readers can ask for failure once at
 * their end.
 */
#include "campaign/DataSchemaSerializer.h"

#include "campaign/SerializationUtils.h"

namespace {
// The smallest size of each record, for the count checks.
constexpr std::size_t BuildingRecordMinimum = 2;
// Population 2, cost 2, time 1 and prerequisite count 1 make 6 bytes; the prerequisites come on
// top.
constexpr std::size_t LevelBlockMinimum = 6;
constexpr std::size_t PrerequisiteSize = 2;
// Eight single bytes, two 16-bit values and the time byte: 8 + 4 + 1 = 13.
constexpr std::size_t UnitRecordSize = 13;
constexpr std::size_t TemplateRecordMinimum = 4;
constexpr std::size_t ShareEntrySize = 5;
} // namespace

template <class Entry>
bool DataSchemaSerializer::ReadSection(u32 count, std::size_t recordMinimum, bool (DataSchemaSerializer::*read)(Entry&),
                                       const std::function<void(const Entry&)>& pass)
{
    // Turns down an impossible count before any record is read: 100 unit records, for instance,
    // need 1300 bytes.
    if (!source_.HasRoomFor(count, recordMinimum))
        return false;
    for (u32 i = 0; i < count; ++i) {
        // A fresh entry for each record, so no list elements of the previous one remain.
        Entry entry;
        if (!(this->*read)(entry))
            return false;
        pass(entry);
    }
    return true;
}

bool DataSchemaSerializer::Read(SchemaBuilder& builder)
{
    builder.Begin();
    // The && chain fixes the order: a section's count is read only after the section before it was
    // read whole, when the source stands exactly on that count.
    const bool read =
        ReadSection<SchemaBuildingEntry>(source_.ReadU16(), BuildingRecordMinimum, &DataSchemaSerializer::ReadBuildingType,
                                         [&](const auto& entry) { builder.AddBuildingType(entry); }) &&
        ReadSection<SchemaUnitEntry>(source_.ReadU16(), UnitRecordSize, &DataSchemaSerializer::ReadUnitType,
                                     [&](const auto& entry) { builder.AddUnitType(entry); }) &&
        ReadSection<SchemaBattleGroundEntry>(source_.ReadU8(), TemplateRecordMinimum,
                                             &DataSchemaSerializer::ReadBattleGroundTemplate,
                                             [&](const auto& entry) { builder.AddBattleGroundTemplate(entry); });
    if (!read)
        return false;
    // Nothing may follow the last record: bytes left over mean the counts do not describe the file.
    if (source_.Remaining() != 0) {
        source_.Reject(std::to_string(source_.Remaining()) + " bytes follow the last record");
        return false;
    }
    builder.End();
    return true;
}

bool DataSchemaSerializer::ReadBuildingType(SchemaBuildingEntry& entry)
{
    entry.type = source_.ReadU8();
    const u8 levelCount = source_.ReadU8();
    if (!source_.HasRoomFor(levelCount, LevelBlockMinimum))
        return false;
    entry.levels.resize(levelCount);
    for (SchemaBuildingLevel& level : entry.levels) {
        level.population = source_.ReadU16();
        level.cost = source_.ReadU16();
        level.time = source_.ReadU8();
        const u8 prerequisiteCount = source_.ReadU8();
        // The level check above counted only the fixed parts, so each list needs its own. Two
        // levels pass with 12 bytes left, but three prerequisites in the first use them all; the
        // second level's reads then fail, and this check refuses as well.
        if (!source_.HasRoomFor(prerequisiteCount, PrerequisiteSize))
            return false;
        level.prerequisites.resize(prerequisiteCount);
        for (SchemaPrerequisite& prerequisite : level.prerequisites) {
            prerequisite.type = source_.ReadU8();
            prerequisite.level = source_.ReadU8();
        }
    }
    return !source_.Failed();
}

// The record has a fixed size, so no count has to be checked on the way and one query at the end
// is enough.
bool DataSchemaSerializer::ReadUnitType(SchemaUnitEntry& entry)
{
    entry.type = source_.ReadU8();
    entry.battleMove = source_.ReadU8();
    entry.meleeVsFoot = source_.ReadU8();
    entry.meleeVsMounted = source_.ReadU8();
    entry.defence = source_.ReadU8();
    entry.rangedAttack = source_.ReadU8();
    entry.range = source_.ReadU8();
    entry.ammunition = source_.ReadU8();
    entry.cost = source_.ReadU16();
    entry.population = source_.ReadU16();
    entry.time = source_.ReadU8();
    return !source_.Failed();
}

bool DataSchemaSerializer::ReadBattleGroundTemplate(SchemaBattleGroundEntry& entry)
{
    entry.campaignTerrain = source_.ReadU8();
    entry.mode = source_.ReadU8();
    entry.rivers = source_.ReadU8();
    const u8 shareCount = source_.ReadU8();
    if (!source_.HasRoomFor(shareCount, ShareEntrySize))
        return false;
    entry.shares.resize(shareCount);
    for (SchemaShareEntry& share : entry.shares) {
        share.terrain = source_.ReadU16();
        share.percent = source_.ReadU16();
        const u8 flags = source_.ReadU8();
        // Only the two lowest bits are used: 3 sets both flags, 2 sets only flag1. Higher bits are
        // dropped, so a 7 would be written back as 3.
        share.flag0 = flags & 0x01;
        share.flag1 = (flags & 0x02) ? 1 : 0;
    }
    return !source_.Failed();
}

// The count fields limit the model: at most 65535 building types, 65535 unit types and 255
// templates fit. Levels, prerequisites and shares have one-byte counts and so a limit of 255 per
// list.
void DataSchemaSerializer::VisitSchema(const SchemaModel& model)
{
    source_.WriteU16(static_cast<u16>(model.buildings.size()));
    for (const SchemaBuildingEntry& entry : model.buildings)
        VisitBuildingType(entry);
    source_.WriteU16(static_cast<u16>(model.units.size()));
    for (const SchemaUnitEntry& entry : model.units)
        VisitUnitType(entry);
    source_.WriteU8(static_cast<u8>(model.templates.size()));
    for (const SchemaBattleGroundEntry& entry : model.templates)
        VisitBattleGroundTemplate(entry);
}

void DataSchemaSerializer::VisitBuildingType(const SchemaBuildingEntry& entry)
{
    source_.WriteU8(entry.type);
    source_.WriteU8(static_cast<u8>(entry.levels.size()));
    for (const SchemaBuildingLevel& level : entry.levels) {
        source_.WriteU16(level.population);
        source_.WriteU16(level.cost);
        source_.WriteU8(level.time);
        source_.WriteU8(static_cast<u8>(level.prerequisites.size()));
        for (const SchemaPrerequisite& prerequisite : level.prerequisites) {
            source_.WriteU8(prerequisite.type);
            source_.WriteU8(prerequisite.level);
        }
    }
}

void DataSchemaSerializer::VisitUnitType(const SchemaUnitEntry& entry)
{
    // The order in this list is the file layout and has to match the reads in ReadUnitType.
    for (u8 value : {entry.type, entry.battleMove, entry.meleeVsFoot, entry.meleeVsMounted, entry.defence,
                     entry.rangedAttack, entry.range, entry.ammunition})
        source_.WriteU8(value);
    source_.WriteU16(entry.cost);
    source_.WriteU16(entry.population);
    source_.WriteU8(entry.time);
}

void DataSchemaSerializer::VisitBattleGroundTemplate(const SchemaBattleGroundEntry& entry)
{
    source_.WriteU8(entry.campaignTerrain);
    source_.WriteU8(entry.mode);
    source_.WriteU8(entry.rivers);
    source_.WriteU8(static_cast<u8>(entry.shares.size()));
    for (const SchemaShareEntry& share : entry.shares) {
        source_.WriteU16(share.terrain);
        source_.WriteU16(share.percent);
        // Packs both flags into one byte, any nonzero value counting as set, as the reverse of the
        // split in ReadBattleGroundTemplate.
        source_.WriteU8(static_cast<u8>((share.flag0 ? 1 : 0) | (share.flag1 ? 2 : 0)));
    }
}
