#include "databuild/RectanglePacker.h"

#include "databuild/BuildError.h"

#include <algorithm>
#include <numeric>

namespace databuild {

namespace {

// The top of the filled area over [x, x + width) of the page: segments left to right.
struct SkylineSegment {
    int x;
    int y;
    int width;
};

// The lowest top of the skyline under [x, x + width), or -1 when it runs past the page.
int RestingHeight(const std::vector<SkylineSegment>& skyline, size_t first, int width, int pageWidth)
{
    const int x = skyline[first].x;
    if (x + width > pageWidth)
        return -1;
    int y = 0;
    for (size_t i = first; i < skyline.size() && skyline[i].x < x + width; ++i)
        y = std::max(y, skyline[i].y);
    return y;
}

// Raises the skyline over [x, x + width) to top.
void Raise(std::vector<SkylineSegment>& skyline, int x, int width, int top)
{
    std::vector<SkylineSegment> raised;
    for (const SkylineSegment& segment : skyline) {
        const int end = segment.x + segment.width;
        if (end <= x || segment.x >= x + width) {
            raised.push_back(segment);
            continue;
        }
        if (segment.x < x)
            raised.push_back({segment.x, segment.y, x - segment.x});
        if (segment.x <= x)
            raised.push_back({x, top, width});
        if (end > x + width)
            raised.push_back({x + width, segment.y, end - (x + width)});
    }
    skyline = std::move(raised);
}

// Tries one page size (bottom-left on a skyline: each picture where its bottom edge ends
// highest up the page, then leftmost); false when something does not fit. Every picture keeps
// padding free pixels on each side.
bool PackOnPage(const std::vector<PackSize>& sizes, const std::vector<size_t>& order, int padding, int width,
                int height, std::vector<PackPosition>& positions)
{
    // Each picture takes its size plus the padding on its right and below; the page loses the
    // padding on its left and top.
    const int usableWidth = width - padding;
    const int usableHeight = height - padding;
    std::vector<SkylineSegment> skyline{{0, 0, usableWidth}};
    for (size_t index : order) {
        const int w = sizes[index].width + padding;
        const int h = sizes[index].height + padding;
        int bestTop = -1;
        int bestX = 0;
        for (size_t i = 0; i < skyline.size(); ++i) {
            const int y = RestingHeight(skyline, i, w, usableWidth);
            if (y < 0 || y + h > usableHeight)
                continue;
            if (bestTop < 0 || y + h < bestTop) {
                bestTop = y + h;
                bestX = skyline[i].x;
            }
        }
        if (bestTop < 0)
            return false;
        positions[index] = {bestX + padding, bestTop - h + padding};
        Raise(skyline, bestX, w, bestTop);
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
