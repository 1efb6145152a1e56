/*
 * Draws three fixed pictures and adds each to the output as PNG data under a .tex name. Each
 * drawing function paints a canvas of its own step by step, later shapes going over earlier ones,
 * and BuildLogos encodes the results. No recipe is read: sizes, places and words are all set here.
 */
#include "databuild/LogoStep.h"

#include "databuild/PngWriter.h"
#include "databuild/TextPainter.h"

#include <cmath>

namespace databuild {

namespace {

constexpr Rgba kGold{232, 196, 120, 255};
constexpr Rgba kLight{240, 236, 226, 255};
constexpr Rgba kDim{170, 164, 150, 255};

TextStyle Centred(int size, Rgba colour, TextFace face)
{
    // The x given to DrawText with this style is half the canvas width: 64 of 128, or 128 of 256.
    TextStyle style;
    style.size = size;
    style.colour = colour;
    style.face = face;
    style.align = TextAlign::Centre;
    return style;
}

// The engine: a stylised bird in a ring above the name, 128 x 256.
Canvas EngineLogo()
{
    Canvas picture(128, 256);
    const Point centre{64, 84};
    picture.FillRing(centre, 50, 5, kGold);
    picture.FillPolygon({{28, 92}, {64, 64}, {100, 92}, {64, 80}}, kLight);
    picture.FillPolygon({{56, 78}, {64, 110}, {72, 78}}, kLight);
    DrawText(picture, "Ostrel", 64, 158, Centred(28, kLight, TextFace::Bold));
    DrawText(picture, "engine", 64, 196, Centred(16, kDim, TextFace::Regular));
    return picture;
}

// The studio: a diamond monogram with the studio's name, 128 x 128.
Canvas StudioLogo()
{
    Canvas picture(128, 128);
    picture.FillPolygon({{64, 8}, {104, 48}, {64, 88}, {24, 48}}, kGold);
    // Its corners lie 10 pixels inside the gold diamond's, which leaves a gold border; drawn
    // first, it would be covered.
    picture.FillPolygon({{64, 18}, {94, 48}, {64, 78}, {34, 48}}, {30, 34, 44, 255});
    DrawText(picture, "Q", 64, 30, Centred(30, kLight, TextFace::Bold));
    DrawText(picture, "Quorvane Works", 64, 100, Centred(14, kLight, TextFace::Regular));
    return picture;
}

// The game's title between two rules, 256 x 128.
Canvas TitleLogo()
{
    Canvas picture(256, 128);
    picture.FillRect(24, 22, 208, 3, kGold);
    DrawText(picture, "VELTRUM", 128, 32, Centred(40, kLight, TextFace::Bold));
    DrawText(picture, "Orvantis", 128, 78, Centred(22, kGold, TextFace::Regular));
    picture.FillRect(24, 108, 208, 3, kGold);
    return picture;
}

} // namespace

void BuildLogos(const BuildContext&, OutputSet& output)
{
    output.Add("logo_quorvane.tex", EncodePng(EngineLogo()));
    output.Add("logo_veltrum.tex", EncodePng(StudioLogo()));
    output.Add("logo_kestrow.tex", EncodePng(TitleLogo()));
}

} // namespace databuild
