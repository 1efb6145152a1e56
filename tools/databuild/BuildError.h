#pragma once
// A data build that cannot go on: the message names the file and what is wrong with it.
#include <stdexcept>

namespace databuild {

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace databuild
