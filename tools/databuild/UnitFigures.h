#pragma once
// The people of the unit pictures, facing right: bodies, head gear, armour, shields and weapons,
// each placed by the centre of the wearer's head. The army's colour is passed in; every other
// colour is fixed, so that a picture stays a straight mix of the army's colour (the unit
// pictures are mixed from two drawings of each type).
#include "databuild/Canvas.h"

namespace databuild::unitart {

constexpr Rgba kDark{34, 28, 22, 255};
constexpr Rgba kSkin{226, 186, 140, 255};
constexpr Rgba kMetal{196, 196, 206, 255};
constexpr Rgba kIron{92, 96, 108, 255};
constexpr Rgba kBronze{196, 142, 64, 255};
constexpr Rgba kGold{236, 196, 64, 255};
constexpr Rgba kWood{124, 84, 44, 255};
constexpr Rgba kLinen{236, 230, 212, 255};
constexpr f64 kHeadRadius = 7;

enum class Stance { Stand, Run, Robe, ArmyRobe, Seated, Crew };
enum class Head { Hair, Beard, Band, Cap, Dome, Cone, Crest, Plume, GoldPlume, Mitre, Visor, TallCone, Crown, Cloth, Felt };
enum class Armour { None, Metal, Iron, Bronze, Gold, Scale };
enum class Shield { None, Wicker, Buckler, Round, Royal, Tower, Oblong, Aspis, Plated, Tall, Sun };
enum class Weapon {
    None, Fork, Spear, ShortSpear, Axe, Sword, Staff, Mace, Sling, Bow, Recurve, DrawnBow, Javelins, Javelin, Lance,
    Sabre
};

// The body below the head: legs and tunic (or robe) for one standing on foot, a torso and a
// leg hanging down a horse's side for a rider, a torso alone for a chariot's crew.
void DrawBody(Canvas& c, Point head, Stance stance, Rgba army);
void DrawHead(Canvas& c, Point head, Head gear, Rgba army);
void DrawArmour(Canvas& c, Point head, Armour armour);
// Shields carried on the far arm are drawn before the body, those held in front after it.
bool ShieldInFront(Shield shield);
void DrawShield(Canvas& c, Point head, Shield shield, Rgba army);
// The weapon with the arm that holds it.
void DrawWeapon(Canvas& c, Point head, Weapon weapon, Rgba army);
// The arrows on the back of bowmen and slingers' stones, in a bag of the given colour.
void DrawQuiver(Canvas& c, Point head, Rgba bag);

} // namespace databuild::unitart
