/*
 * Paints mounts and chariot parts as layered shapes, where each later shape covers the earlier
 * ones, so the order of the calls is part of the picture. Animals are laid out from the left,
 * right and top they are given, while the box, the wheel and the pole's near end sit at fixed
 * pixels. Horse and camel share the leg routine, which reaches down to one ground line, and the
 * wheel kinds share the spoke routine and one hub point.
 */
#include "databuild/UnitMounts.h"

#include "databuild/UnitFigures.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace databuild::unitart {

namespace {

constexpr f64 kPi = std::numbers::pi;
// Feet end here whatever the animal's top is: a horse with top 46 merely gets longer legs than one
// with top 50.
constexpr f64 kGround = 94;
constexpr Rgba kCamel{200, 164, 106, 255};
const Point kWheelCentre{19, 79};
constexpr f64 kWheelRadius = 13;

// Four legs from the body's underside to the ground, the near pair a little apart.
void AnimalLegs(Canvas& c, f64 left, f64 right, f64 underside, f64 width, Rgba colour)
{
    // Each pair is a leg's x at the body and the sideways shift of its foot. For a horse from 10
    // to 58 the legs start at 16, 23, 45 and 53 and the feet land at 12, 27, 42 and 57.
    for (const auto& [x, slant] : {std::pair<f64, f64>{left + 6, -4}, {left + 13, 4}, {right - 13, -3}, {right - 5, 4}}) {
        c.DrawLine({x, underside}, {x + slant, kGround}, width, colour);
        c.DrawLine({x + slant - 1.5, kGround}, {x + slant + 2, kGround}, 2.5, kDark);
    }
}

void Spokes(Canvas& c, int count)
{
    c.FillRing(kWheelCentre, kWheelRadius, 3, kDark);
    // One line through the hub makes two spokes, so count must be even: 6 gives three lines at 0,
    // 60 and 120 degrees, while 5 would give only two lines.
    for (int k = 0; k < count / 2; ++k) {
        const f64 a = 2 * kPi * k / count;
        // The ends stop at 12 of the radius 13, so the spokes meet the rim without poking out of
        // it.
        const Point out{std::cos(a) * (kWheelRadius - 1), std::sin(a) * (kWheelRadius - 1)};
        c.DrawLine({kWheelCentre.x - out.x, kWheelCentre.y - out.y}, {kWheelCentre.x + out.x, kWheelCentre.y + out.y},
                   1.6, kDark);
    }
    c.FillDisc(kWheelCentre, 3, kMetal);
}

// Curved blades reaching forward and back from the hub.
void Scythes(Canvas& c)
{
    // The rear blade is the shorter one because the hub is at x 19: its tip, 19 back, lands
    // exactly on the picture's left edge, while the front tip reaches x 52.
    const Point hub = kWheelCentre;
    c.FillPolygon({{hub.x + 2, hub.y - 2}, {hub.x + 24, hub.y - 8}, {hub.x + 33, hub.y - 14}, {hub.x + 28, hub.y - 4},
                   {hub.x + 2, hub.y + 2}},
                  kMetal);
    c.FillPolygon({{hub.x - 2, hub.y - 2}, {hub.x - 12, hub.y - 5}, {hub.x - 19, hub.y - 11}, {hub.x - 16, hub.y - 1},
                   {hub.x - 2, hub.y + 2}},
                  kMetal);
    c.DrawLine({hub.x + 24, hub.y - 8}, {hub.x + 33, hub.y - 14}, 1.2, kDark);
    c.DrawLine({hub.x - 12, hub.y - 5}, {hub.x - 19, hub.y - 11}, 1.2, kDark);
}

} // namespace

void DrawHorse(Canvas& c, f64 left, f64 right, f64 top, Rgba coat)
{
    // Tail and legs come first so that the body covers their upper ends; the legs start at top +
    // 15, inside a body 19 high. The muzzle reaches right + 16, so in a picture 80 wide a right
    // above 64 would cut it off.
    c.DrawLine({left + 2, top + 4}, {left - 8, top + 21}, 4, Shaded(coat, 0.55));
    AnimalLegs(c, left, right, top + 15, 3.5, Shaded(coat, 0.75));
    c.FillRoundedRect(left, top, right - left, 19, 8, coat);
    c.FillPolygon({{right - 10, top + 3}, {right + 1, top - 17}, {right + 9, top - 13}, {right + 3, top + 12}}, coat);
    c.FillPolygon({{right + 1, top - 17}, {right + 6, top - 21}, {right + 16, top - 9}, {right + 12, top - 5},
                   {right + 5, top - 10}},
                  coat);
    c.FillPolygon({{right + 2, top - 19}, {right + 3, top - 25}, {right + 6, top - 20}}, coat);
    c.DrawLine({right - 8, top + 1}, {right + 2, top - 18}, 3, Shaded(coat, 0.45));
    c.FillDisc({right + 7, top - 15}, 1.1, kDark);
}

void DrawBarding(Canvas& c, f64 left, f64 right, f64 top, Rgba army)
{
    // These points follow the neck and head in DrawHorse, so call this after it with the same
    // left, right and top, and change both together.
    c.FillPolygon({{right - 10, top + 3}, {right, top - 14}, {right + 6, top - 11}, {right + 3, top + 10}}, army);
    // The cloth is a pixel wider than the body at each end but ends at top + 15, leaving the
    // lowest 4 pixels of the coat in view.
    c.FillRoundedRect(left - 1, top - 1, right - left + 2, 16, 6, army);
    c.DrawLine({left + 1, top + 14}, {right - 1, top + 14}, 2, kDark);
    c.FillPolygon({{right + 4, top - 19}, {right + 15, top - 9}, {right + 12, top - 6}, {right + 5, top - 12}}, kMetal);
}

void DrawCamel(Canvas& c, f64 left, f64 right, f64 top)
{
    c.DrawLine({left + 1, top + 4}, {left - 4, top + 16}, 3, Shaded(kCamel, 0.55));
    AnimalLegs(c, left, right, top + 14, 3, Shaded(kCamel, 0.75));
    // The hump's peak is tied to the left end, at left + 14, not to the middle: with left 12 it
    // stands at x 26, and a rider must be placed to match.
    c.FillPolygon({{left, top + 4}, {left + 6, top - 4}, {left + 14, top - 14}, {left + 24, top - 4}, {right - 2, top},
                   {right + 2, top + 8}, {right - 2, top + 18}, {left + 2, top + 18}},
                  kCamel);
    c.DrawLine({right - 2, top + 6}, {right + 8, top + 4}, 8, kCamel);
    c.DrawLine({right + 8, top + 4}, {right + 9, top - 16}, 6, kCamel);
    c.FillPolygon({{right + 5, top - 20}, {right + 9, top - 24}, {right + 19, top - 17}, {right + 17, top - 12},
                   {right + 8, top - 13}},
                  kCamel);
    c.FillDisc({right + 11, top - 19}, 1.1, kDark);
}

void DrawCarBox(Canvas& c, Rgba army, bool planked)
{
    if (!planked) {
        c.FillPolygon({{4, 50}, {34, 50}, {32, 72}, {6, 72}}, army);
        c.DrawLine({4, 50}, {34, 50}, 2.5, kDark);
        c.DrawLine({32, 72}, {6, 72}, 1.5, kDark);
        return;
    }
    // The band covers y 54 to 63, the same heights as the two inner lines below, so move them
    // together.
    c.FillRect(2, 46, 34, 26, kWood);
    c.FillRect(2, 54, 34, 9, army);
    for (const f64 y : {46.0, 54.0, 63.0, 72.0})
        c.DrawLine({2, y}, {36, y}, 1.5, kDark);
}

void DrawWheel(Canvas& c, Wheel wheel)
{
    switch (wheel) {
    case Wheel::Solid:
        c.FillDisc(kWheelCentre, kWheelRadius, Shaded(kWood, 1.2));
        c.FillRing(kWheelCentre, kWheelRadius, 3, kDark);
        // At 5 pixels from the hub the ends lie about 11.2 from it, inside the radius of 13, so
        // the plank lines stay within the wheel.
        c.DrawLine({kWheelCentre.x - 10, kWheelCentre.y - 5}, {kWheelCentre.x + 10, kWheelCentre.y - 5}, 1.2, kDark);
        c.DrawLine({kWheelCentre.x - 10, kWheelCentre.y + 5}, {kWheelCentre.x + 10, kWheelCentre.y + 5}, 1.2, kDark);
        c.FillDisc(kWheelCentre, 4, kDark);
        return;
    case Wheel::Six:
        return Spokes(c, 6);
    case Wheel::Eight:
        return Spokes(c, 8);
    case Wheel::Scythed:
        // The blades go first so that the rim, spokes and hub cover their roots.
        Scythes(c);
        return Spokes(c, 6);
    }
}

void DrawPole(Canvas& c, Point horse)
{
    // This end lies inside either kind of box, so a box drawn afterwards hides it.
    c.DrawLine({30, 60}, horse, 2.5, kWood);
}

} // namespace databuild::unitart
