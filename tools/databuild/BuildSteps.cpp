#include "databuild/BuildStep.h"
#include "databuild/ConfigStep.h"

namespace databuild {

const std::vector<BuildStep>& AllBuildSteps()
{
    static const std::vector<BuildStep> steps = {
        {"config", &BuildConfig},
    };
    return steps;
}

} // namespace databuild
