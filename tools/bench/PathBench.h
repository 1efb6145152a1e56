#pragma once
// The campaign map's path searches on the largest built map, each beside a plain search over the
// same hexes and costs (a std::priority_queue with lazy deletion and its own cost array):
//   the computer players' best-first search from corner to corner, beside a plain A*;
//   the reachable hexes of a 12-point army, beside a plain Dijkstra.
// Prints "name value" lines: medians in microseconds and their ratios. Run in the data folder.
int RunPathBench(unsigned repeats);
