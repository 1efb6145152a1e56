#pragma once
// The animals and cars of the unit pictures, facing right: a horse or a camel standing on the
// picture's ground line, a horse's cloth armour, and a chariot's box, wheel and pole. Horses are
// placed by their body's left and right ends and its top; a chariot's box stands at the left.
#include "databuild/Canvas.h"

namespace databuild::unitart {

enum class Wheel { Solid, Six, Eight, Scythed };

void DrawHorse(Canvas& c, f64 left, f64 right, f64 top, Rgba coat);
// A cloth in the army's colour over the horse's back and neck and a metal plate on its head.
void DrawBarding(Canvas& c, f64 left, f64 right, f64 top, Rgba army);
// The camel's hump rises 14 pixels above top.
void DrawCamel(Canvas& c, f64 left, f64 right, f64 top);
// A chariot's box in the army's colour, or a cart's planked box with a band of it.
void DrawCarBox(Canvas& c, Rgba army, bool planked);
void DrawWheel(Canvas& c, Wheel wheel);
// The shaft from the box to the horse's chest.
void DrawPole(Canvas& c, Point horse);

} // namespace databuild::unitart
