// A campaign map (".cmap") loaded as the campaign map screen loads it, over small rules, then
// the questions the turn flow asks of what was built; every refusal must say why.
#include "FuzzSupport.h"
#include "RulesHarness.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "screens/CampaignMapScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFilesystem files;
    files.AddFile("test.sch", fuzzing::SmallRulesSchema());
    files.AddFile("schema.cfg", std::string(fuzzing::SmallCostsFile));
    files.AddFile("Fuzz.cmap", fuzzing::Bytes(data, size));
    std::string error;
    if (!LoadRulesSchema(files, error))
        std::abort();
    // The first byte picks the campaign, so the rewritten campaign is reached too.
    GameModeSettings::Instance()->SetCampaignId(size > 0 ? data[0] % GameModeSettings::CampaignCount : 0);
    {
        CampaignMapScreen screen("Fuzz");
        if (screen.LoadCampaign(files))
            std::abort(); // there is no distance file: a map the reader takes is refused there
        if (screen.Error().empty())
            std::abort();
    }
    BattleGroundTemplates::DeleteInstance();
    CitiesManager::DeleteInstance();
    ArmiesManager::DeleteInstance();
    PlayersManager::DeleteInstance();
    GameModeSettings::DeleteInstance();
    return 0;
}
