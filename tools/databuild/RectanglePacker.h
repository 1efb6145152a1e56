#pragma once
// Places pictures on one texture page: shelves filled from the tallest picture down, on the
// smallest power-of-two page that takes them all. Deterministic for the same sizes.
#include <string>
#include <vector>

namespace databuild {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPosition {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<PackPosition> positions;  // top-left corner of each picture, in the order given
};

// Every picture keeps padding pixels free around it (also from the page edge). Throws BuildError
// (naming what) when they do not fit on a maxSide x maxSide page.
PackResult PackRectangles(const std::vector<PackSize>& sizes, int padding, int maxSide, const std::string& what);
// The same on one page of exactly width x height; throws BuildError when they do not fit.
PackResult PackRectanglesOnPage(const std::vector<PackSize>& sizes, int padding, int width, int height,
                                const std::string& what);

} // namespace databuild
