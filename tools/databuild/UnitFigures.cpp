/*
 * Paints a figure as a stack of flat shapes: body, head, armour, shield, weapon and quiver are
 * separate calls that share only the head's centre, from which their parts are placed by fixed,
 * unscaled offsets. The public functions choose by enum value and leave the larger pieces to small
 * helpers. Nothing is remembered between calls and later paint covers earlier, so the caller's
 * order decides what lies on top; armour, for one, has to follow the body it covers. ShieldInFront
 * tells which of the two shield groups a shield belongs to.
 */
#include "databuild/UnitFigures.h"

#include <cmath>
#include <numbers>
#include <initializer_list>
#include <utility>
#include <vector>

namespace databuild::unitart {

namespace {

constexpr f64 kPi = std::numbers::pi;
constexpr Rgba kHair{70, 44, 28, 255};
constexpr Rgba kLeather{150, 104, 60, 255};
constexpr Rgba kSand{214, 196, 150, 255};
constexpr Rgba kFelt{176, 146, 96, 255};
constexpr Rgba kHorn{92, 58, 36, 255};
constexpr Rgba kCord{240, 240, 230, 255};

// Offsets run to the right, where the figure faces, and downwards: the eye is at (4, -1.5), the
// shoulders are near 9 and a standing figure's feet are at 58. Negative dx is behind the figure,
// negative dy above the head's centre.
Point At(Point head, f64 dx, f64 dy)
{
    return {head.x + dx, head.y + dy};
}

// Keeps the order of the offsets, which must walk round the shape, as neighbouring points become
// its edges.
std::vector<Point> Around(Point head, std::initializer_list<std::pair<f64, f64>> offsets)
{
    std::vector<Point> points;
    for (const auto& [dx, dy] : offsets)
        points.push_back(At(head, dx, dy));
    return points;
}

// The upper half of a disc: a cap or helmet seen from the side.
void Dome(Canvas& c, Point centre, f64 r, Rgba colour)
{
    std::vector<Point> points;
    for (int k = 0; k <= 16; ++k) {
        // From pi to 2 pi the sine is negative, which is upwards on the canvas: k = 0 gives the
        // left end, k = 8 the top and k = 16 the right end. The polygon's closing edge is the flat
        // underside.
        const f64 a = kPi + kPi * k / 16;
        points.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    c.FillPolygon(points, colour);
}

void Outlined(Canvas& c, const std::vector<Point>& points, Rgba colour)
{
    c.FillPolygon(points, colour);
    // The modulo closes the outline: with four points, i = 3 draws from point 3 back to point 0.
    for (size_t i = 0; i < points.size(); ++i)
        c.DrawLine(points[i], points[(i + 1) % points.size()], 1.5, kDark);
}

// spread moves the feet outwards from the hips at -4 and 4. The running stance passes 11, which
// puts them at -15 and 15; the ordinary stance passes 4, for -8 and 8.
void Legs(Canvas& c, Point h, f64 spread)
{
    c.DrawLine(At(h, -4, 35), At(h, -4 - spread, 58), 5, kDark);
    c.DrawLine(At(h, 4, 35), At(h, 4 + spread, 58), 5, kDark);
}

void Robe(Canvas& c, Point h, Rgba cloth, Rgba trim)
{
    // The feet come first so that the robe's hem at 56 covers their tops.
    c.FillDisc(At(h, -7, 58), 3, kDark);
    c.FillDisc(At(h, 8, 58), 3, kDark);
    Outlined(c, Around(h, {{-10, 9}, {10, 9}, {15, 56}, {-15, 56}}), cloth);
    // The band's upper corners follow the robe's slanting side, which widens from 10 at y = 9 to
    // 15 at y = 56 and so is about 14.6 at y = 52. A change to the robe's corners needs a new
    // value here.
    c.FillPolygon(Around(h, {{-14.6, 52}, {14.6, 52}, {15, 56}, {-15, 56}}), trim);
    c.DrawLine(At(h, -8, 12), At(h, 11, 34), 4.5, trim);
}

void Hair(Canvas& c, Point h)
{
    Dome(c, At(h, -1, -0.5), kHeadRadius + 0.8, kHair);
    c.FillPolygon(Around(h, {{-7.8, -1}, {-2, -1}, {-4, 5}, {-8, 4}}), kHair);
}

void Cheek(Canvas& c, Point h, Rgba colour)
{
    c.FillPolygon(Around(h, {{-9, -1}, {-2, -1}, {-3, 7}, {-8, 6}}), colour);
}

void NeckGuard(Canvas& c, Point h, Rgba colour)
{
    c.FillPolygon(Around(h, {{-8.5, -1}, {-4, -1}, {-6, 9}, {-11, 8}}), colour);
}

void Helmet(Canvas& c, Point h, Rgba colour)
{
    Dome(c, At(h, 0, 0.5), kHeadRadius + 2, colour);
    Cheek(c, h, colour);
    // The brim is drawn last, over the seam where the dome meets the cheek piece.
    c.DrawLine(At(h, -9, 0.5), At(h, 9, 0.5), 1.5, kDark);
}

void Plume(Canvas& c, Point h, Rgba army)
{
    c.FillPolygon(Around(h, {{-2, -7}, {3, -7}, {1, -19}, {-9, -24}, {-6, -15}}), army);
}

// The shoulder is fixed at (5, 13), while hand is a canvas point and not an offset. A weapon drawn
// before this call lies under the hand, one drawn after it lies over the hand.
void Arm(Canvas& c, Point h, Point hand)
{
    c.DrawLine(At(h, 5, 13), hand, 4, kSkin);
    c.FillDisc(hand, 2.4, kSkin);
}

// A shaft with a metal point at its upper end.
void Pointed(Canvas& c, Point foot, Point tip, f64 width, f64 head)
{
    const f64 dx = tip.x - foot.x;
    const f64 dy = tip.y - foot.y;
    const f64 length = std::sqrt(dx * dx + dy * dy);
    // A direction of length 1. Foot and tip must differ, or this divides by zero.
    const Point along{dx / length, dy / length};
    // The shaft stops where the metal begins, head units short of the tip, so that no wood shows
    // beside the narrowing point.
    const Point base{tip.x - along.x * head, tip.y - along.y * head};
    c.DrawLine(foot, base, width, kWood);
    const f64 half = head * 0.35;
    // The two rear corners lie at right angles to the shaft. With head = 10 they are 3.5 to either
    // side, which makes a point 10 long and 7 wide.
    c.FillPolygon({tip, {base.x - along.y * half, base.y + along.x * half}, {base.x + along.y * half, base.y - along.x * half}},
                  kMetal);
}

// reach is half the bow's angle in radians, measured from straight ahead, so the wood bulges to
// the right and the string stands upright behind it. With r = 24 and reach = 1.2 the string is
// about 8.7 right of the centre and runs about 22.4 up and down.
void Bow(Canvas& c, Point centre, f64 r, f64 reach, Rgba wood)
{
    c.DrawArc(centre, r, -reach, reach, 3.2, wood);
    const Point top{centre.x + std::cos(-reach) * r, centre.y + std::sin(-reach) * r};
    const Point bottom{centre.x + std::cos(reach) * r, centre.y + std::sin(reach) * r};
    c.DrawLine(top, bottom, 1, kCord);
}

void Recurve(Canvas& c, Point h)
{
    const Point centre = At(h, 10, 23);
    // The radius 18 and reach 1.05 are repeated below to find the bow's ends again; the three
    // places must agree or the tips come loose from the wood.
    Bow(c, centre, 18, 1.05, kHorn);
    // The tips bend forward, away from the archer.
    const Point top{centre.x + std::cos(-1.05) * 18, centre.y + std::sin(-1.05) * 18};
    const Point bottom{centre.x + std::cos(1.05) * 18, centre.y + std::sin(1.05) * 18};
    c.DrawLine(top, {top.x + 6, top.y - 1}, 3, kLinen);
    c.DrawLine(bottom, {bottom.x + 6, bottom.y + 1}, 3, kLinen);
    Arm(c, h, At(h, 18, 23));
}

void DrawnBow(Canvas& c, Point h)
{
    const Point centre = At(h, 8, 19);
    const f64 r = 19;
    const f64 reach = 1.15;
    c.DrawArc(centre, r, -reach, reach, 3.4, kWood);
    const Point top{centre.x + std::cos(-reach) * r, centre.y + std::sin(-reach) * r};
    const Point bottom{centre.x + std::cos(reach) * r, centre.y + std::sin(reach) * r};
    // The string is bent back to this point, which is why the bow is put together here and not by
    // Bow, whose string is straight. The arrow's foot and the rear hand share the point.
    const Point pull = At(h, 3, 18);
    c.DrawLine(top, pull, 1, kCord);
    c.DrawLine(bottom, pull, 1, kCord);
    Pointed(c, pull, At(h, 36, 18), 1.6, 5);
    Arm(c, h, At(h, 26, 19));
    c.DrawLine(At(h, 4, 13), pull, 4, kSkin);
}

void Sling(Canvas& c, Point h)
{
    const Point hand = At(h, 12, -6);
    Arm(c, h, hand);
    c.DrawArc(At(h, 12, -16), 10, 1.9, 1.9 + 5.2, 1.6, kCord);
    // The stone hangs at the angle where the cord's arc ends, 1.9 + 5.2 = 7.1, about (18.8, -8.7)
    // from the head. The arc's other end is near the hand, so both angles and the radius must
    // match the line above.
    c.FillDisc(At(h, 12 + std::cos(1.9 + 5.2) * 10, -16 + std::sin(1.9 + 5.2) * 10), 3, {150, 150, 150, 255});
    c.DrawArc(At(h, 12, -16), 14, 4.2, 5.6, 1.2, {240, 240, 230, 150});
}

void Axe(Canvas& c, Point h)
{
    c.DrawLine(At(h, 4, 22), At(h, 22, -24), 3.5, kWood);
    Outlined(c, Around(h, {{17, -26}, {28, -33}, {33, -20}, {29, -7}, {19, -13}}), kMetal);
    // Both hands lie on the shaft: from (4, 22) to (22, -24) it passes x = 11.8 at y = 2 and x =
    // 7.9 at y = 12. If the shaft moves, they must move with it.
    Arm(c, h, At(h, 12, 2));
    Arm(c, h, At(h, 8, 12));
}

void Sword(Canvas& c, Point h, Point hand, Point tip)
{
    Arm(c, h, hand);
    c.DrawLine(hand, tip, 3.6, kMetal);
    const f64 dx = tip.x - hand.x;
    const f64 dy = tip.y - hand.y;
    const f64 length = std::sqrt(dx * dx + dy * dy);
    // The blade's direction turned by a right angle and made 5 long, which gives a crossguard of
    // 10 centred on the hand. For a blade going (14, -26) it is about (4.4, 2.4). Hand and tip
    // must differ.
    const Point across{-dy / length * 5, dx / length * 5};
    c.DrawLine({hand.x + across.x, hand.y + across.y}, {hand.x - across.x, hand.y - across.y}, 2.5, kDark);
}

void Staff(Canvas& c, Point h)
{
    c.DrawLine(At(h, 17, -21), At(h, 15, 58), 2.6, kWood);
    // Angles 0 to pi are the lower half here, as y grows downwards, so the crescent opens upwards.
    // Its lowest point, -30 + 9 = -21, meets the top of the shaft.
    c.DrawArc(At(h, 17, -30), 9, 0, kPi, 4, kGold);
    c.FillDisc(At(h, 17, -21), 2.5, kGold);
    Arm(c, h, At(h, 16, 20));
}

void Mace(Canvas& c, Point h)
{
    Arm(c, h, At(h, 15, 10));
    c.DrawLine(At(h, 13, 15), At(h, 23, -12), 3, kWood);
    for (int k = 0; k < 4; ++k) {
        // Four spikes on the diagonals. They reach 9 from the centre and the head painted over
        // them has radius 6, so 3 of each shows.
        const f64 a = kPi / 4 + kPi / 2 * k;
        c.DrawLine(At(h, 24, -15), At(h, 24 + std::cos(a) * 9, -15 + std::sin(a) * 9), 3, kBronze);
    }
    c.FillDisc(At(h, 24, -15), 6, kBronze);
    c.FillRing(At(h, 24, -15), 6, 1.2, kDark);
}

void Fork(Canvas& c, Point h)
{
    c.DrawLine(At(h, 17, -20), At(h, 15, 58), 2.6, kWood);
    c.DrawLine(At(h, 10, -20), At(h, 24, -20), 2.4, kIron);
    // The prongs rise from both ends and the middle of the crossbar; the middle one carries on the
    // shaft's line.
    for (const f64 x : {10.0, 17.0, 24.0})
        c.DrawLine(At(h, x, -20), At(h, x, -33), 2.2, kIron);
    Arm(c, h, At(h, 16, 20));
}

void Javelins(Canvas& c, Point h)
{
    Pointed(c, At(h, 13, 52), At(h, 15, -12), 2, 6);
    Pointed(c, At(h, 18, 52), At(h, 20, -8), 2, 6);
    Arm(c, h, At(h, 16, 24));
    // The third javelin is held ready to throw. Its line passes y = -11.1 at x = -9, where the
    // raised hand is drawn.
    Pointed(c, At(h, -24, -8), At(h, 34, -20), 2.2, 7);
    // Drawn by hand because Arm starts from the front shoulder and this arm needs the rear one.
    c.DrawLine(At(h, -6, 11), At(h, -9, -11), 4, kSkin);
    c.FillDisc(At(h, -9, -11), 2.4, kSkin);
}

void Lance(Canvas& c, Point h, Rgba army)
{
    Pointed(c, At(h, -22, 31), At(h, 42, -5), 2.8, 8);
    // The pennant's first two corners lie on the shaft, which falls back by 0.5625 a unit: y is
    // 2.3 at x = 29 and 7.4 at x = 20.
    c.FillPolygon(Around(h, {{29, 2.4}, {20, 7.3}, {26, 13}}), army);
    Arm(c, h, At(h, 12, 15));
}

// A curved blade raised forward, bending up and back from the hand.
void Sabre(Canvas& c, Point h)
{
    const Point hand = At(h, 10, -3);
    Arm(c, h, hand);
    // At 3.25 the arc begins at about (10.1, -3), in the hand; at 4.65, just short of straight up,
    // it ends at about (26.9, -19).
    c.DrawArc(At(h, 28, -1), 18, 3.25, 4.65, 3.6, kMetal);
    c.DrawLine(At(h, 7, -8), At(h, 13, 2), 2.5, kDark);
}

void Rim(Canvas& c, Point centre, f64 r, f64 width, Rgba colour)
{
    c.FillRing(centre, r, width, colour);
    // A thin dark edge over the coloured band, at the same radius. The shield's face has to be
    // filled before Rim is called.
    c.FillRing(centre, r, 1, kDark);
}

// A mark symmetric about its own upright axis: a chevron pointing up.
void Chevron(Canvas& c, Point centre, f64 size, Rgba colour)
{
    c.DrawLine({centre.x - size, centre.y + size * 0.6}, {centre.x, centre.y - size * 0.6}, 3, colour);
    c.DrawLine({centre.x + size, centre.y + size * 0.6}, {centre.x, centre.y - size * 0.6}, 3, colour);
}

void Sun(Canvas& c, Point centre)
{
    for (int k = 0; k < 8; ++k) {
        const f64 a = kPi / 4 * k;
        // The rays start at 5 and the disc ends at 4.5, which leaves a narrow gap between them.
        c.DrawLine({centre.x + std::cos(a) * 5, centre.y + std::sin(a) * 5},
                   {centre.x + std::cos(a) * 9.5, centre.y + std::sin(a) * 9.5}, 2, kGold);
    }
    c.FillDisc(centre, 4.5, kGold);
}

void BackShield(Canvas& c, Point h, Shield shield, Rgba army)
{
    const Point centre = At(h, -11, 24);
    // The last branch takes every value not named here, front shields too, so DrawShield has to
    // sort them out beforehand.
    switch (shield) {
    case Shield::Wicker:
        c.FillDisc(centre, 10.5, {176, 136, 76, 255});
        for (const f64 r : {3.5, 7.0})
            c.FillRing(centre, r, 1.5, {128, 92, 48, 255});
        Rim(c, centre, 10.5, 2, {128, 92, 48, 255});
        break;
    case Shield::Buckler:
        c.FillDisc(At(h, -9, 22), 6.5, kMetal);
        Rim(c, At(h, -9, 22), 6.5, 1.5, kIron);
        break;
    case Shield::Round:
        c.FillDisc(centre, 11, army);
        Rim(c, centre, 11, 2, kDark);
        c.FillDisc(centre, 3.2, kMetal);
        break;
    default: // the royal shield
        c.FillDisc(centre, 12, army);
        Rim(c, centre, 12, 3, kGold);
        c.FillDisc(centre, 4, kGold);
        break;
    }
}

void FrontShield(Canvas& c, Point h, Shield shield, Rgba army)
{
    switch (shield) {
    case Shield::Tower:
        // The rectangle calls take a corner and a size. The boss belongs in the middle: 1 + 27 / 2
        // = 14.5 across and 2 + 60 / 2 = 32 down. The oblong shield's (14, 29) comes about the
        // same way.
        c.FillRoundedRect(h.x + 1, h.y + 2, 27, 60, 3, army);
        c.DrawRoundedBorder(h.x + 1, h.y + 2, 27, 60, 3, 2, kDark);
        c.DrawLine(At(h, 14.5, 6), At(h, 14.5, 58), 3, kMetal);
        c.FillDisc(At(h, 14.5, 32), 4, kMetal);
        break;
    case Shield::Oblong:
        c.FillRoundedRect(h.x + 2, h.y + 7, 24, 44, 5, army);
        c.DrawRoundedBorder(h.x + 2, h.y + 7, 24, 44, 5, 2, kDark);
        c.FillDisc(At(h, 14, 29), 4, kMetal);
        break;
    case Shield::Aspis:
        c.FillDisc(At(h, 15, 28), 17, army);
        Rim(c, At(h, 15, 28), 17, 4, kBronze);
        Chevron(c, At(h, 15, 28), 7, kBronze);
        break;
    case Shield::Plated:
        c.FillRect(h.x + 2, h.y + 6, 25, 46, kIron);
        c.FillRect(h.x + 2, h.y + 24, 25, 9, army);
        c.DrawBorder(h.x + 2, h.y + 6, 25, 46, 2, kDark);
        // One rivet in each corner, 4 in from both edges of a plate that spans 2 to 27 across and
        // 6 to 52 down.
        for (const f64 dx : {6.0, 23.0})
            for (const f64 dy : {10.0, 48.0})
                c.FillDisc(At(h, dx, dy), 1.6, kMetal);
        break;
    case Shield::Tall:
        c.FillRoundedRect(h.x + 2, h.y + 2, 24, 54, 12, kBronze);
        c.FillRect(h.x + 10, h.y + 4, 8, 50, army);
        c.DrawRoundedBorder(h.x + 2, h.y + 2, 24, 54, 12, 2, kDark);
        break;
    default: // the temple's sun shield
        c.FillDisc(At(h, 15, 27), 15, army);
        Rim(c, At(h, 15, 27), 15, 3, kGold);
        Sun(c, At(h, 15, 27));
        break;
    }
}

} // namespace

void DrawBody(Canvas& c, Point h, Stance stance, Rgba army)
{
    switch (stance) {
    case Stance::Robe:
        return Robe(c, h, kLinen, army);
    case Stance::ArmyRobe:
        return Robe(c, h, army, kGold);
    case Stance::Seated:
    case Stance::Crew:
        Outlined(c, Around(h, {{-7, 7}, {7, 7}, {9, 33}, {-9, 33}}), army);
        if (stance == Stance::Crew)
            return;
        // Only the seated figure gets this far: one leg, bent at the knee at (7, 44). The crew
        // figure ends at the tunic.
        c.DrawLine(At(h, 2, 33), At(h, 7, 44), 4.5, kDark);
        c.DrawLine(At(h, 7, 44), At(h, 4, 53), 4.5, kDark);
        return;
    default:
        // Legs first: they start at 35 and the tunic, which reaches down to 38, hides their upper
        // ends.
        Legs(c, h, stance == Stance::Run ? 11 : 4);
        Outlined(c, Around(h, {{-10, 9}, {10, 9}, {12, 38}, {-12, 38}}), army);
        return;
    }
}

void DrawHead(Canvas& c, Point h, Head gear, Rgba army)
{
    c.FillDisc(h, kHeadRadius, kSkin);
    c.FillRing(h, kHeadRadius, 1.5, kDark);
    c.FillDisc(At(h, 4, -1.5), 1.1, kDark);
    // The gear is painted over the bare head above. There is no default branch, so a value not
    // listed leaves the head bare.
    switch (gear) {
    case Head::Hair:
        return Hair(c, h);
    case Head::Beard:
        Hair(c, h);
        c.FillPolygon(Around(h, {{0, 3}, {7.5, 3}, {6, 12}, {0, 10}}), kHair);
        return;
    case Head::Band:
        Hair(c, h);
        c.DrawLine(At(h, -7, -2.5), At(h, 7, -2.5), 2.6, army);
        // The loose end of the band, hanging down behind from its rear end.
        c.DrawLine(At(h, -7, -2), At(h, -13, 5), 2.2, army);
        return;
    case Head::Cap:
        Dome(c, At(h, 0, -0.5), kHeadRadius + 1.5, kLeather);
        c.DrawLine(At(h, -9, -0.5), At(h, 10, -0.5), 2, Shaded(kLeather, 0.7));
        return;
    case Head::Dome:
        return Helmet(c, h, kMetal);
    case Head::Cone:
        c.FillPolygon(Around(h, {{-9, -1}, {9, -1}, {1, -18}}), kMetal);
        c.DrawLine(At(h, -9, -1), At(h, 9, -1), 1.5, kDark);
        c.DrawLine(At(h, 6, -1), At(h, 6, 4), 2, kMetal);
        return;
    case Head::Crest:
        Helmet(c, h, kBronze);
        // Straight up is 1.5 pi, about 4.71, so 3.5 to 5.95 runs over the top from the back to the
        // front of the helmet.
        c.DrawArc(h, 12, 3.5, 5.95, 5.5, army);
        return;
    case Head::Plume:
        Helmet(c, h, kMetal);
        return Plume(c, h, army);
    case Head::GoldPlume:
        Helmet(c, h, kGold);
        return Plume(c, h, army);
    case Head::Mitre:
        Outlined(c, Around(h, {{-8, -2}, {8, -2}, {6, -16}, {0, -23}, {-6, -16}}), kLinen);
        c.DrawLine(At(h, -8, -4), At(h, 8, -4), 2.5, kGold);
        return;
    case Head::Visor:
        NeckGuard(c, h, kIron);
        c.FillPolygon(Around(h, {{-2.5, -7}, {2.5, -7}, {0, -15}}), kIron);
        // This disc is larger than the head and hides the face with its eye, so the slit must be
        // drawn after it.
        c.FillDisc(h, kHeadRadius + 1.5, kIron);
        c.DrawLine(At(h, 1, -1), At(h, 8.5, -1), 1.8, kDark);
        return;
    case Head::TallCone:
        NeckGuard(c, h, kBronze);
        c.FillPolygon(Around(h, {{-9, 0}, {9, 0}, {1, -23}}), kBronze);
        c.DrawLine(At(h, -9, 0), At(h, 9, 0), 2, Shaded(kBronze, 0.6));
        return;
    case Head::Crown:
        Hair(c, h);
        // Three points, at -13, -15 and -13, with dips to -8 between them.
        c.FillPolygon(Around(h, {{-8, -2}, {8, -2}, {8, -13}, {4, -8}, {0, -15}, {-4, -8}, {-8, -13}}), kGold);
        c.DrawLine(At(h, -8, -2.5), At(h, 8, -2.5), 1.5, Shaded(kGold, 0.6));
        return;
    case Head::Cloth:
        c.FillPolygon(Around(h, {{-8.5, -1}, {-2, -1}, {-4, 11}, {-13, 10}}), kSand);
        // The dome covers the upper edge of the hanging cloth, and the band then goes over the
        // dome.
        Dome(c, At(h, 0, -0.5), kHeadRadius + 1.5, kSand);
        c.DrawLine(At(h, -8.5, -3), At(h, 8.5, -3), 2.2, army);
        return;
    case Head::Felt:
        // The corner at (12, -15) is the cap's tip, folded forward over the brow.
        c.FillPolygon(Around(h, {{-8, -1}, {8, -1}, {9, -9}, {4, -14}, {12, -15}, {7, -20}, {-2, -16}, {-8, -8}}), kFelt);
        c.DrawLine(At(h, -8, -1), At(h, 8, -1), 1.5, Shaded(kFelt, 0.6));
        return;
    }
}

void DrawArmour(Canvas& c, Point h, Armour armour)
{
    // Indexed by the number of the armour value, so the order must follow the enum; a value above
    // 5 would read past the end.
    static constexpr Rgba kColours[] = {kMetal, kMetal, kIron, kBronze, kGold, kBronze};
    if (armour == Armour::None)
        return;
    // The corners follow the standing tunic, which is 10 wide to either side at the top and about
    // 11 at y = 24.
    Outlined(c, Around(h, {{-10, 9}, {10, 9}, {11, 24}, {-11, 24}}), kColours[static_cast<int>(armour)]);
    c.DrawLine(At(h, -11, 24), At(h, 11, 24), 2.5, kDark);
    if (armour != Armour::Scale)
        return;
    // Five dots a row, from -7 to 7. The middle row moves by half a step, 1.75, so its dots fall
    // between those above and below. Steps of 3.5 are exact in floating point, so the dot at 7 is
    // not lost.
    for (const f64 dy : {13.0, 17.0, 21.0})
        for (f64 dx = -7; dx <= 7; dx += 3.5)
            c.FillDisc(At(h, dx + (dy == 17.0 ? 1.75 : 0), dy), 1, Shaded(kBronze, 0.5));
}

// Rests on the order of the enum: Tower and whatever is declared after it count as front shields,
// so a new shield must be added on the right side of Tower.
bool ShieldInFront(Shield shield)
{
    return shield >= Shield::Tower;
}

void DrawShield(Canvas& c, Point h, Shield shield, Rgba army)
{
    // Must come first, as both helpers would paint an unnamed value as a shield.
    if (shield == Shield::None)
        return;
    if (ShieldInFront(shield))
        FrontShield(c, h, shield, army);
    else
        BackShield(c, h, shield, army);
}

void DrawWeapon(Canvas& c, Point h, Weapon weapon, Rgba army)
{
    // Only the lance uses the army's colour, for its pennant.
    switch (weapon) {
    case Weapon::None:
        return;
    case Weapon::Fork:
        return Fork(c, h);
    case Weapon::Spear:
        // Reaches from the ground at 58 to well above the head; at the hand's height of 20 the
        // shaft is at x = 18.8, just under the hand at 19.
        Pointed(c, At(h, 18, 58), At(h, 20, -34), 2.6, 10);
        return Arm(c, h, At(h, 19, 20));
    case Weapon::ShortSpear:
        Pointed(c, At(h, 15, 44), At(h, 17, -18), 2.6, 9);
        return Arm(c, h, At(h, 16, 16));
    case Weapon::Axe:
        return Axe(c, h);
    case Weapon::Sword:
        return Sword(c, h, At(h, 15, 8), At(h, 29, -18));
    case Weapon::Staff:
        return Staff(c, h);
    case Weapon::Mace:
        return Mace(c, h);
    case Weapon::Sling:
        return Sling(c, h);
    case Weapon::Bow:
        Bow(c, At(h, 8, 23), 24, 1.2, kWood);
        return Arm(c, h, At(h, 18, 23));
    case Weapon::Recurve:
        return Recurve(c, h);
    case Weapon::DrawnBow:
        return DrawnBow(c, h);
    case Weapon::Javelins:
        return Javelins(c, h);
    case Weapon::Javelin:
        Pointed(c, At(h, -12, 8), At(h, 32, -14), 2.2, 7);
        return Arm(c, h, At(h, 10, -2));
    case Weapon::Lance:
        return Lance(c, h, army);
    case Weapon::Sabre:
        return Sabre(c, h);
    }
}

void DrawQuiver(Canvas& c, Point h, Rgba bag)
{
    // The arrows come before the bag, whose upper edge then hides their lower ends. The pale
    // feather strokes start from the arrows' upper ends, so the pairs of points must stay equal.
    c.DrawLine(At(h, -12, 5), At(h, -17, -6), 1.6, kWood);
    c.DrawLine(At(h, -9, 4), At(h, -11, -7), 1.6, kWood);
    c.DrawLine(At(h, -17, -6), At(h, -19, -2), 1.6, kLinen);
    c.DrawLine(At(h, -11, -7), At(h, -13, -3), 1.6, kLinen);
    Outlined(c, Around(h, {{-14, 5}, {-8, 3}, {-6, 31}, {-12, 33}}), bag);
}

} // namespace databuild::unitart
