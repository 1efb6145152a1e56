#pragma once
#include "databuild/BuildStep.h"

namespace databuild {

// Copies data/config/ into the "config" package, after checking that config/config.xml reads
// as the engine reads it (the "PC" section with "width", "height" and "fullscreen").
void BuildConfig(const BuildContext& context, OutputSet& output);

} // namespace databuild
