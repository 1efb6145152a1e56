/*
 * Turns sRGB colours into CIE Lab and measures how different two of them look. ToLab undoes the
 * sRGB curve, goes through XYZ and ends in Lab; Ciede2000 adjusts both results' chroma and hue and
 * joins the weighted lightness, chroma and hue steps into one number. The side check compares that
 * number with a limit.
 */
#include "databuild/ColourDifference.h"

#include <cmath>
#include <numbers>

namespace databuild {

namespace {

f64 Linear(u8 channel)
{
    const f64 v = channel / 255.0;
    // Dark values lie on a straight line, the rest on a power curve: 10 / 255 = 0.039 takes the
    // line, 11 / 255 = 0.043 the curve.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

f64 LabCurve(f64 t)
{
    constexpr f64 Epsilon = 216.0 / 24389.0;
    constexpr f64 Kappa = 24389.0 / 27.0;
    // Both branches give 6 / 29 at t = Epsilon; changing one constant alone would put a jump
    // there.
    return t > Epsilon ? std::cbrt(t) : (Kappa * t + 16.0) / 116.0;
}

f64 Degrees(f64 radians) { return radians * 180.0 / std::numbers::pi; }
f64 Radians(f64 degrees) { return degrees * std::numbers::pi / 180.0; }

// The hue angle in degrees, 0..360; 0 for a grey.
f64 Hue(f64 b, f64 a)
{
    if (a == 0.0 && b == 0.0)
        return 0.0;
    const f64 h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

f64 Pow7Share(f64 c)
{
    const f64 c7 = std::pow(c, 7.0);
    return std::sqrt(c7 / (c7 + std::pow(25.0, 7.0)));
}

} // namespace

Lab ToLab(Rgb colour)
{
    const f64 r = Linear(colour[0]);
    const f64 g = Linear(colour[1]);
    const f64 b = Linear(colour[2]);
    // sRGB to XYZ, each divided by the D65 white's own value.
    const f64 x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const f64 y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const f64 z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const f64 fx = LabCurve(x);
    const f64 fy = LabCurve(y);
    const f64 fz = LabCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

f64 LabHue(const Lab& colour) { return Hue(colour.b, colour.a); }

f64 Ciede2000(Rgb first, Rgb second, f64 lightnessFactor)
{
    const Lab p = ToLab(first);
    const Lab q = ToLab(second);
    const f64 chromaMean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2.0;
    // g falls from 0.5 at no chroma towards 0, so the a axis is stretched most, by up to 1.5, for
    // dull colours.
    const f64 g = 0.5 * (1.0 - Pow7Share(chromaMean));
    const f64 a1 = (1.0 + g) * p.a;
    const f64 a2 = (1.0 + g) * q.a;
    const f64 c1 = std::hypot(a1, p.b);
    const f64 c2 = std::hypot(a2, q.b);
    const f64 h1 = Hue(p.b, a1);
    const f64 h2 = Hue(q.b, a2);
    const bool grey = c1 * c2 == 0.0;

    // The shorter way round the circle: from 350 to 10 degrees the raw step is -340, which becomes
    // 20.
    f64 hueStep = grey ? 0.0 : h2 - h1;
    if (hueStep > 180.0)
        hueStep -= 360.0;
    else if (hueStep < -180.0)
        hueStep += 360.0;
    const f64 dl = q.l - p.l;
    const f64 dc = c2 - c1;
    const f64 dh = 2.0 * std::sqrt(c1 * c2) * std::sin(Radians(hueStep / 2.0));

    const f64 lMean = (p.l + q.l) / 2.0;
    const f64 cMean = (c1 + c2) / 2.0;
    // The mean must lie on the shorter arc too: 350 and 10 are over 180 apart and add up to 360,
    // giving 0 and not 180. A colour without chroma has hue 0, so the plain sum is then the other
    // colour's hue.
    f64 hMean = h1 + h2;
    if (!grey)
        hMean = std::abs(h1 - h2) <= 180.0 ? hMean / 2.0 : (hMean < 360.0 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0);
    const f64 t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                  0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const f64 rotation = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const f64 rt = -std::sin(Radians(2.0 * rotation)) * 2.0 * Pow7Share(cMean);
    const f64 sl = 1.0 + 0.015 * (lMean - 50.0) * (lMean - 50.0) / std::sqrt(20.0 + (lMean - 50.0) * (lMean - 50.0));
    const f64 sc = 1.0 + 0.045 * cMean;
    const f64 sh = 1.0 + 0.015 * cMean * t;
    const f64 lt = dl / (lightnessFactor * sl);
    const f64 ct = dc / sc;
    const f64 ht = dh / sh;
    // The last term can be negative, so dc and dh must keep their signs up to here.
    return std::sqrt(lt * lt + ct * ct + ht * ht + rt * ct * ht);
}

bool SideColoursLookAlike(Rgb a, Rgb b) { return Ciede2000(a, b, SideLightnessFactor) < SidesApartLimit; }

} // namespace databuild
