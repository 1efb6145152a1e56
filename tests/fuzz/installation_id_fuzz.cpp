// installation.id in the save folder: kept when it holds an identifier, else replaced by a new
// one, which must then read back unchanged.
#include "FuzzSupport.h"
#include "frontend/RankingSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::WriteScratchFile(RankingSettings::IdFileName, data, size);
    std::string error;
    const std::string id = LoadOrCreateInstallationId(fuzzing::ScratchFolder(), &error);
    if (id.empty())
        return 0;
    if (LoadOrCreateInstallationId(fuzzing::ScratchFolder(), &error) != id)
        std::abort();
    return 0;
}
