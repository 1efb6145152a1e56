#pragma once
// The battlefield path search against a plain breadth-first search on the same grid, both run in
// the same process over a seeded board of six units against six with a river across it:
//   step:  StepDistance between every pair of cells, beside a breadth-first search that stops
//          at the destination;
//   move:  a move-cost FindPath from every cell (for the unit standing there, else a probe unit),
//          beside a full breadth-first search from every cell.
// Prints "name value" lines: each side's median over the rounds in microseconds and the ratios.
#include "core/Types.h"

int RunBattlePaths(u32 rounds);
