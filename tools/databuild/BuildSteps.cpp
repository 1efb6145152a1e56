#include "databuild/BuildStep.h"
#include "databuild/ConfigStep.h"
#include "databuild/MusicBuilder.h"
#include "databuild/SoundEffectsBuilder.h"

namespace databuild {

const std::vector<BuildStep>& AllBuildSteps()
{
    static const std::vector<BuildStep> steps = {
        {"config", &BuildConfig},
        {"sound effects", &BuildSoundEffects},
        {"music", &BuildMusic},
    };
    return steps;
}

} // namespace databuild
