#pragma once
// Turns the records of the rules schema into the game's rules tables and, at the end, hands
// them to the cities manager (which then applies the costs file), the armies manager and the
// battleground templates.
#include "campaign/BuildingRules.h"
#include "campaign/SchemaBuilder.h"
#include "campaign/UnitTypes.h"

#include <string>

namespace Ostrel {
class FilesystemManager;
}

class ArmiesManager;
class BattleGroundTemplates;
class CitiesManager;

class ZephranSchemaBuilder : public SchemaBuilder {
public:
    // The costs file is read through fileSystem when the tables are delivered.
    ZephranSchemaBuilder(CitiesManager& cities, ArmiesManager& armies, BattleGroundTemplates& templates,
                         Ostrel::FilesystemManager& fileSystem);

    void Begin() override;
    void End() override;
    void AddUnitType(const SchemaUnitEntry& entry) override;
    void AddBuildingType(const SchemaBuildingEntry& entry) override;
    void AddBattleGroundTemplate(const SchemaBattleGroundEntry& entry) override;

    // False when the costs file could not be applied at the end; Error() says why.
    bool Succeeded() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    void DeliverCitiesTables();
    void DeliverArmiesTables();

    CitiesManager& cities_;
    ArmiesManager& armies_;
    BattleGroundTemplates& templates_;
    Ostrel::FilesystemManager& fileSystem_;
    BuildingMap buildings_;
    UnitTypeTable unitStats_;
    UnitCostMap unitCosts_;
    std::string error_;
};
