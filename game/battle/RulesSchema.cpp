/*
 * Reads the rules schema through a builder that holds the three managers, and reports the outcome
 * as a text.
 */
#include "battle/RulesSchema.h"

#include "battle/BattleGroundTemplates.h"
#include "battle/ZephranSchemaBuilder.h"
#include "campaign/CampaignManagers.h"
#include "campaign/DataSchemaSerializer.h"
#include "campaign/DataSerializationUtils.h"

bool LoadRulesSchema(Ostrel::FilesystemManager& fileSystem, std::string& error)
{
    DataSerializationUtils file(fileSystem, "test.sch");
    DataSchemaSerializer serializer(file);
    // The managers the schema fills, created in this order.
    BattleGroundTemplates* templates = BattleGroundTemplates::Instance();
    ArmiesManager* armies = ArmiesManager::Instance();
    CitiesManager* cities = CitiesManager::Instance();
    ZephranSchemaBuilder builder(*cities, *armies, *templates, fileSystem);
    const bool read = serializer.Read(builder);
    // A failed read takes its text from the file, a completed one from the builder, which may
    // still have found something wrong. An empty text means success.
    error = read ? builder.Error() : file.Error();
    file.Close();
    return error.empty();
}
