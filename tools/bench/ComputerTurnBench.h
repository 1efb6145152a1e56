#pragma once
// The computer players' turns on the largest built campaign, headless, with city management on
// and one human nation ending its turns at once: each frame in which a computer player may step is timed (processor time) and
// filed under the turn state it starts in; each computer turn's frames are summed. Prints "name
// value" lines: per state the frame count, median, 99th percentile and worst, per whole turn the
// median and worst, and each against the bare frame's median measured in the same process.
#include "core/Types.h"

int RunComputerTurnBench(u32 rounds, f64 bareFrameMs);
