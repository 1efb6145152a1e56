/*
 * Draws two kinds of tile, each on a fresh canvas sized by the caller. Placeholder text goes
 * through CentredLine, which asks FittingSize for a size and reports the height it used, so the
 * layout runs from top to bottom on those heights. A line that does not fit is left out and takes
 * no height.
 */
#include "databuild/PlaceholderFrame.h"

#include "databuild/TextPainter.h"

#include <algorithm>

namespace databuild {

namespace {

constexpr int kSmallestText = 7;

// The largest size from wanted down to the smallest at which the text fits the width; 0 if none.
int FittingSize(const std::string& text, int wanted, int width, TextFace face)
{
    for (int size = wanted; size >= kSmallestText; --size) {
        TextStyle style;
        style.size = size;
        style.face = face;
        if (TextWidth(text, style) <= width)
            return size;
    }
    return 0;
}

// One centred line; returns the height used (0 when it does not fit).
int CentredLine(Canvas& canvas, const std::string& text, f64 y, int wanted, TextFace face)
{
    // The 4 pixels keep the text at least 2 away from each side edge.
    const int size = FittingSize(text, wanted, canvas.Width() - 4, face);
    if (size == 0 || y + size > canvas.Height())
        return 0;
    TextStyle style;
    style.size = size;
    style.face = face;
    style.align = TextAlign::Centre;
    style.shadow = {0, 0, 0, 160};
    DrawText(canvas, text, canvas.Width() / 2.0, y, style);
    return TextLineHeight(style);
}

} // namespace

Canvas DrawPlaceholderFrame(int width, int height, const std::string& atlas, u32 index, Rgba colour,
                            const std::string& caption)
{
    Canvas canvas(width, height);
    canvas.FillGradient(0, 0, width, height, Shaded(colour, 1.2), Shaded(colour, 0.7));
    // The frame as four whole-pixel bars: quicker than a border shape, and the same pixels.
    const int border = std::clamp(std::min(width, height) / 24, 1, 3);
    const Rgba rim{240, 230, 200, 220};
    canvas.FillRect(0, 0, width, border, rim);
    canvas.FillRect(0, height - border, width, border, rim);
    // The side bars run between the top and bottom ones, so the translucent rim is not laid twice
    // over the corners.
    canvas.FillRect(0, border, border, height - 2 * border, rim);
    canvas.FillRect(width - border, border, border, height - 2 * border, rim);

    const std::string number = std::to_string(index);
    const bool roomForLabels = height >= 40;
    // Text sizes follow the height: 70 gives a name of 10, a number of 28 and a first line at 5.
    const int nameSize = std::clamp(height / 7, kSmallestText, 16);
    const int numberSize = std::clamp(height * 2 / 5, kSmallestText, 48);
    f64 y = std::max(2, height / 12);
    if (roomForLabels)
        y += CentredLine(canvas, atlas, y, nameSize, TextFace::Regular);
    // The number sits in the middle unless the atlas name reaches below that point and pushes it
    // down. At height 70 the middle position is (70 - 28) / 2 = 21.
    const f64 numberTop = roomForLabels ? std::max(y, (height - numberSize) / 2.0) : (height - numberSize) / 2.0;
    const int numberHeight = CentredLine(canvas, number, numberTop, numberSize, TextFace::Bold);
    // If the number did not fit, its height is 0 and the caption takes its place.
    if (roomForLabels && !caption.empty())
        CentredLine(canvas, caption, numberTop + numberHeight, nameSize, TextFace::Regular);
    return canvas;
}

Canvas DrawSpareFrame(int width, int height, Rgba colour)
{
    Canvas canvas(width, height);
    // Corner and border scale with the shorter side: 64 gives a radius of 8 and a border of 2.
    // Fill and border share the radius so that their edges meet.
    const f64 side = std::min(width, height);
    const f64 radius = side / 8.0;
    canvas.FillRoundedGradient(0, 0, width, height, radius, Shaded(colour, 1.15), Shaded(colour, 0.65));
    canvas.DrawRoundedBorder(0, 0, width, height, radius, std::clamp(side / 32.0, 1.0, 3.0), {196, 160, 88, 255});
    return canvas;
}

} // namespace databuild
