#pragma once
// The screens' backgrounds from data/bg/backgrounds.txt: each "background <name>" paints a
// 1024 x 768 picture from the layer lines under it (BackgroundPainter.h) and writes it as JPEG:
//   bg768/<name>.tex   rows 0..511     bg768/<name>B.tex   rows 512..767 (1024 x 256)
//   bg600/<name>.tex   rows 0..511     bg600/<name>B.tex   rows 512..639 (1024 x 128)
// A 600-high screen thus shows the same picture as a 768-high one, cut off lower down, unless
// layer lines marked "screen=768" or "screen=600" paint into one height only (the layers before
// the first such line are painted once for both, so per-pixel layers belong there). With the
// debug-labels option the screen's name is written in the picture's top-left corner.
#include "databuild/BuildStep.h"

namespace databuild {

void BuildBackgrounds(const BuildContext& context, OutputSet& output);

} // namespace databuild
