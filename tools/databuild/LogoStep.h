#pragma once
// The three pictures of the logo screen: the engine's name, the studio mark and the game's title,
// light drawings on a transparent ground (the logo screen fades them in over black).
#include "databuild/BuildStep.h"

namespace databuild {

void BuildLogos(const BuildContext& context, OutputSet& output);

} // namespace databuild
