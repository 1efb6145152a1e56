/*
 * Holds the table that ties each step's name to the function that runs it. The table's order is
 * the running order, so the place of a new line matters as well as its presence.
 */
#include "databuild/BuildStep.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/BackgroundStep.h"
#include "databuild/CampaignPictureStep.h"
#include "databuild/CampaignMapStep.h"
#include "databuild/ConfigStep.h"
#include "databuild/FontsStep.h"
#include "databuild/LanguageStep.h"
#include "databuild/LogoStep.h"
#include "databuild/MusicBuilder.h"
#include "databuild/RulesStep.h"
#include "databuild/SoundEffectsBuilder.h"
#include "databuild/WorldPictureStep.h"

namespace databuild {

const std::vector<BuildStep>& AllBuildSteps()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<BuildStep> steps = {
        {"config", &BuildConfig},
        {"fonts", &BuildFonts},
        {"atlases", &BuildAtlases},
        {"backgrounds", &BuildBackgrounds},
        {"logos", &BuildLogos},
        {"sound effects", &BuildSoundEffects},
        {"music", &BuildMusic},
        {"languages", &BuildLanguages},
        {"rules", &BuildRules},
        {"campaign maps", &BuildCampaignMaps},
        {"world picture", &BuildWorldPicture},
        {"campaign pictures", &BuildCampaignPictures},
    };
    return steps;
}

} // namespace databuild
