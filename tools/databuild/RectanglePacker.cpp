#include "databuild/RectanglePacker.h"

#include "databuild/BuildError.h"

#include <algorithm>
#include <numeric>

namespace databuild {

namespace {

// Tries one page size; false when something does not fit.
bool PackOnPage(const std::vector<PackSize>& sizes, const std::vector<size_t>& order, int padding, int width,
                int height, std::vector<PackPosition>& positions)
{
    int x = padding;
    int y = padding;
    int shelfHeight = 0;
    for (size_t index : order) {
        const PackSize& size = sizes[index];
        if (x + size.width + padding > width) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (x + size.width + padding > width || y + size.height + padding > height)
            return false;
        positions[index] = {x, y};
        x += size.width + padding;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return true;
}

// Tallest first, then widest.
std::vector<size_t> PackingOrder(const std::vector<PackSize>& sizes)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    return order;
}

} // namespace

PackResult PackRectanglesOnPage(const std::vector<PackSize>& sizes, int padding, int width, int height,
                                const std::string& what)
{
    PackResult result;
    result.positions.resize(sizes.size());
    if (!PackOnPage(sizes, PackingOrder(sizes), padding, width, height, result.positions))
        throw BuildError(what + ": the pictures do not fit on the " + std::to_string(width) + "x" +
                         std::to_string(height) + " page");
    result.pageWidth = width;
    result.pageHeight = height;
    return result;
}

PackResult PackRectangles(const std::vector<PackSize>& sizes, int padding, int maxSide, const std::string& what)
{
    const std::vector<size_t> order = PackingOrder(sizes);
    PackResult result;
    result.positions.resize(sizes.size());
    // Pages in growing area, the wider one first at each area: 64x64, 128x64, 128x128, ...
    for (int width = 64, height = 64; width <= maxSide && height <= maxSide;) {
        if (PackOnPage(sizes, order, padding, width, height, result.positions)) {
            result.pageWidth = width;
            result.pageHeight = height;
            return result;
        }
        if (width == height)
            width *= 2;
        else
            height *= 2;
    }
    throw BuildError(what + ": the pictures do not fit on a " + std::to_string(maxSide) + "x" +
                     std::to_string(maxSide) + " page");
}

} // namespace databuild
