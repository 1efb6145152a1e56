#pragma once
// How far apart two colours look: the CIEDE2000 difference of the two sRGB colours in CIE Lab
// (D65 white). The player colours are drawn half transparent and as tints over shaded art, so
// their lightness tells two sides apart less than their hue and chroma do; the sides' check
// therefore weighs lightness at half (the formula's lightness factor kL = 2).
#include "core/Types.h"

#include <array>

namespace databuild {

using Rgb = std::array<u8, 3>;

// A colour in CIE Lab (D65 white): lightness 0..100 and the two colour axes.
struct Lab {
    f64 l = 0;
    f64 a = 0;
    f64 b = 0;
};
Lab ToLab(Rgb colour);

// The hue angle of a Lab colour in degrees, 0..360 (0 for a grey).
f64 LabHue(const Lab& colour);

// The CIEDE2000 colour difference with the lightness factor given (1 is the plain formula).
f64 Ciede2000(Rgb a, Rgb b, f64 lightnessFactor = 1.0);

// Two sides' colours a player may take one for the other: their difference, lightness at half
// weight, is below SidesApartLimit.
inline constexpr f64 SideLightnessFactor = 2.0;
inline constexpr f64 SidesApartLimit = 19.0;
bool SideColoursLookAlike(Rgb a, Rgb b);

} // namespace databuild
