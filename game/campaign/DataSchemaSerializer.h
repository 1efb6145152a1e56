#pragma once
// The rules schema file ("test.sch"): three sections without header (building types with their
// levels, unit types, battleground templates), all integers little-endian. Read walks it and
// passes each record to a builder; the visitor side writes a schema in the same layout.
#include "campaign/SchemaBuilder.h"

#include <cstddef>
#include <functional>

class SerializationUtils;

class DataSchemaSerializer : public DataSchemaVisitor {
public:
    explicit DataSchemaSerializer(SerializationUtils& source) : source_(source) {}

    // Walks the file: Begin, every building type, unit type and template, End. A truncated or
    // malformed file stops the walk at the first bad record, before that record is passed on and
    // without End; false then, and the source's Error() says where.
    bool Read(SchemaBuilder& builder);

    void VisitSchema(const SchemaModel& model) override;
    void VisitBattleGroundTemplate(const SchemaBattleGroundEntry& entry) override;
    void VisitBuildingType(const SchemaBuildingEntry& entry) override;
    void VisitUnitType(const SchemaUnitEntry& entry) override;

private:
    // count records, each read by read and passed on as soon as it is complete; false at the
    // first record that is not whole.
    template <class Entry>
    bool ReadSection(u32 count, std::size_t recordMinimum, bool (DataSchemaSerializer::*read)(Entry&),
                     const std::function<void(const Entry&)>& pass);
    bool ReadBuildingType(SchemaBuildingEntry& entry);
    bool ReadUnitType(SchemaUnitEntry& entry);
    bool ReadBattleGroundTemplate(SchemaBattleGroundEntry& entry);

    SerializationUtils& source_;
};
