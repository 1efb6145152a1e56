#pragma once
#include "core/Types.h"

// Opening the largest built campaign in the real game: the campaign map screen pushed over the
// main menu, its Load (the map, distance and rules read, the model built) and its first Activate
// (every map graphic built, the nation card queued), timed in processor time of the whole process
// as the frame modes are. Each run then answers the cards and goes back to the menu; the first
// run is reported alone and the median of the others beside the bare frame's median measured
// earlier in the same process. Prints "name value" lines. Run in the data folder, with
// LAUNCHER.INI in the save folder.
int RunMapLoadBench(unsigned repeats, f64 bareMedianMs);
