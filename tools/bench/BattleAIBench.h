#pragma once
// The tactical AI's stages timed over whole all-computer battles without a window, six units a
// side, on open fields and on river maps: for each of the nine stages the median and the worst
// frame of processor time, beside a bare frame measured by the caller in the same process.
// Prints "name value" lines; each figure's ratio to the bare frame is reported, never judged here.
#include "core/Types.h"

int RunBattleAIBench(u32 battles, f64 bareFrameMs);
