#pragma once
// Runs independent pieces of a build step (one atlas, one background) on a few threads. Results
// are kept by index, so the output does not depend on the order the threads finish in; the first
// piece (by index) that threw has its exception rethrown, as if they had run one after another.
#include <cstddef>
#include <functional>

namespace databuild {

// Calls work(i) for every i in [0, count), on at most four threads.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace databuild
