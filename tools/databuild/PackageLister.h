#pragma once
// Prints a package file's index, read exactly as the engine reads it.
#include <ostream>
#include <string>

namespace databuild {

// One line per entry ("offset size key"), after a header line; false (with the reason on
// out) when the package cannot be read or its index is malformed.
bool ListPackage(const std::string& packagePath, std::ostream& out);

} // namespace databuild
