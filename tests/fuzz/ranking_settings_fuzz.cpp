// ranking.ini in the save folder, read as the ranking upload reads it.
#include "FuzzSupport.h"
#include "frontend/RankingSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::WriteScratchFile(RankingSettings::FileName, data, size);
    RankingSettings settings;
    std::string error;
    if (settings.Load(fuzzing::ScratchFolder(), &error))
        (void)settings.UploadConfigured();
    return 0;
}
