#pragma once
// Turns the output set into package files: each file goes into the package named after the
// first folder of its path ("Root" for a path without '/') under its key (the path without
// separators). Keys share one table in the engine, so a key made twice, even in two packages,
// is refused.
#include "core/Types.h"
#include "databuild/OutputSet.h"

#include <map>
#include <string>
#include <vector>

namespace databuild {

// Package file name -> the package's bytes. Throws BuildError on a key collision.
std::map<std::string, std::vector<u8>> BuildPackages(const OutputSet& output);

} // namespace databuild
