#pragma once
// The records of the rules schema file ("test.sch") as they travel from the file walk to the
// builder of the rules tables, and the interfaces on both sides.
#include "core/Types.h"

#include <vector>

struct SchemaPrerequisite {
    u8 type = 0;
    u8 level = 0;
};

struct SchemaBuildingLevel {
    u16 population = 0;
    u16 cost = 0;
    u8 time = 0;
    std::vector<SchemaPrerequisite> prerequisites;
};

struct SchemaBuildingEntry {
    u8 type = 0;
    std::vector<SchemaBuildingLevel> levels;
};

// The seven battle values are in file order.
struct SchemaUnitEntry {
    u8 type = 0;
    u8 battleMove = 0;
    u8 meleeVsFoot = 0;
    u8 meleeVsMounted = 0;
    u8 defence = 0;
    u8 rangedAttack = 0;
    u8 range = 0;
    u8 ammunition = 0;
    u16 cost = 0;
    u16 population = 0;
    u8 time = 0;
};

struct SchemaShareEntry {
    u16 terrain = 0;
    u16 percent = 0;
    u8 flag0 = 0;  // bit 0 of the file's flags byte
    u8 flag1 = 0;  // bit 1
};

struct SchemaBattleGroundEntry {
    u8 campaignTerrain = 0;
    u8 mode = 0;
    u8 rivers = 0;  // the file byte, unchanged
    std::vector<SchemaShareEntry> shares;
};

// A whole schema in memory, for the write side.
struct SchemaModel {
    std::vector<SchemaBuildingEntry> buildings;
    std::vector<SchemaUnitEntry> units;
    std::vector<SchemaBattleGroundEntry> templates;
};

// Receives the records of one schema, one at a time, in file order.
class SchemaBuilder {
public:
    virtual ~SchemaBuilder() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual void AddUnitType(const SchemaUnitEntry& entry) = 0;
    virtual void AddBuildingType(const SchemaBuildingEntry& entry) = 0;
    virtual void AddBattleGroundTemplate(const SchemaBattleGroundEntry& entry) = 0;
};

// Writes the parts of a schema in the file's layout.
class DataSchemaVisitor {
public:
    virtual ~DataSchemaVisitor() = default;
    virtual void VisitSchema(const SchemaModel& model) = 0;
    virtual void VisitBattleGroundTemplate(const SchemaBattleGroundEntry& entry) = 0;
    virtual void VisitBuildingType(const SchemaBuildingEntry& entry) = 0;
    virtual void VisitUnitType(const SchemaUnitEntry& entry) = 0;
};
