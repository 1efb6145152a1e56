#include "databuild/UnitPictures.h"

#include "campaign/UnitTypes.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/SideMarks.h"
#include "databuild/SoundRecipe.h"
#include "databuild/UnitFigures.h"
#include "databuild/UnitMounts.h"

#include <cmath>
#include <vector>

namespace databuild {

namespace {

using namespace unitart;

constexpr int kUnitWidth = 80;
constexpr int kUnitHeight = 100;
// The player's mark in the picture's upper left corner (upper right when mirrored), clear of
// the figure, so that sides whose colours look alike still read apart.
constexpr f64 BadgeMargin = 2;
constexpr f64 BadgeSize = 18;

// How the picture is built: one soldier on foot, a rank of three, a rider on a horse or a camel,
// or a car with a driver and a fighter behind one or two horses.
enum class Frame { Foot, Rank, Horse, Camel, Cart, Chariot, TwoHorses };
enum class Bag { None, Army, Leather, Gold };

struct UnitLook {
    Frame frame = Frame::Foot;
    Stance stance = Stance::Stand;
    Head head = Head::Hair;
    Armour armour = Armour::None;
    Shield shield = Shield::None;
    Weapon weapon = Weapon::None;
    Bag bag = Bag::None;
    Rgba coat{128, 86, 52, 255};  // the horse's
    bool barding = false;
    Wheel wheel = Wheel::Six;
};

constexpr Rgba kBay{128, 86, 52, 255};
constexpr Rgba kDun{176, 142, 92, 255};
constexpr Rgba kChestnut{152, 82, 42, 255};
constexpr Rgba kBlack{58, 50, 46, 255};
constexpr Rgba kGrey{200, 196, 186, 255};

// By unit type.
const UnitLook kLooks[UnitTypes::Count] = {
    /* 0 shield bearers */ {Frame::Foot, Stance::Stand, Head::Cap, Armour::None, Shield::Tower, Weapon::ShortSpear},
    /* 1 militia */ {Frame::Foot, Stance::Stand, Head::Hair, Armour::None, Shield::None, Weapon::Fork},
    /* 2 heavy spearmen */ {Frame::Foot, Stance::Stand, Head::Dome, Armour::Metal, Shield::Oblong, Weapon::Spear},
    /* 3 spearmen */ {Frame::Foot, Stance::Stand, Head::Cap, Armour::None, Shield::Wicker, Weapon::Spear},
    /* 4 temple guard */ {Frame::Foot, Stance::Robe, Head::Mitre, Armour::None, Shield::Sun, Weapon::Staff},
    /* 5 hoplites */ {Frame::Foot, Stance::Stand, Head::Crest, Armour::Bronze, Shield::Aspis, Weapon::Spear},
    /* 6 skirmishers */ {Frame::Foot, Stance::Run, Head::Band, Armour::None, Shield::Buckler, Weapon::Sword},
    /* 7 axemen */ {Frame::Foot, Stance::Stand, Head::Beard, Armour::None, Shield::None, Weapon::Axe},
    /* 8 phalanx */ {Frame::Rank, Stance::Stand, Head::Dome, Armour::None, Shield::Aspis, Weapon::None},
    /* 9 iron warriors */ {Frame::Foot, Stance::Stand, Head::Visor, Armour::Iron, Shield::Plated, Weapon::Sword},
    /* 10 bronze guard */ {Frame::Foot, Stance::Stand, Head::TallCone, Armour::Scale, Shield::Tall, Weapon::Mace},
    /* 11 veteran infantry */ {Frame::Foot, Stance::Stand, Head::Cone, Armour::Metal, Shield::Round, Weapon::Sword},
    /* 12 royal guard */ {Frame::Foot, Stance::Stand, Head::GoldPlume, Armour::Gold, Shield::Royal, Weapon::Spear},
    /* 13 light horsemen */ {Frame::Horse, Stance::Seated, Head::Hair, Armour::None, Shield::None,
                             Weapon::ShortSpear, Bag::None, kBay},
    /* 14 desert riders */ {Frame::Camel, Stance::Seated, Head::Cloth, Armour::None, Shield::None, Weapon::Spear},
    /* 15 war carts */ {Frame::Cart, Stance::Crew, Head::Cap, Armour::None, Shield::None, Weapon::ShortSpear,
                        Bag::None, kDun, false, Wheel::Solid},
    /* 16 light chariots */ {Frame::Chariot, Stance::Crew, Head::Band, Armour::None, Shield::None, Weapon::Bow,
                             Bag::None, kChestnut, false, Wheel::Six},
    /* 17 lancers */ {Frame::Horse, Stance::Seated, Head::Cone, Armour::None, Shield::None, Weapon::Lance, Bag::None,
                      kChestnut},
    /* 18 raiders */ {Frame::Horse, Stance::Seated, Head::Band, Armour::None, Shield::None, Weapon::Sabre, Bag::None,
                      kBlack},
    /* 19 heavy cavalry */ {Frame::Horse, Stance::Seated, Head::Crest, Armour::Metal, Shield::Round,
                            Weapon::ShortSpear, Bag::None, kGrey, true},
    /* 20 heavy chariots */ {Frame::TwoHorses, Stance::Crew, Head::Dome, Armour::Metal, Shield::None,
                             Weapon::Spear, Bag::None, kBay, false, Wheel::Eight},
    /* 21 scythed chariots */ {Frame::TwoHorses, Stance::Crew, Head::Cone, Armour::None, Shield::None,
                               Weapon::Sabre, Bag::None, kBlack, false, Wheel::Scythed},
    /* 22 slingers */ {Frame::Foot, Stance::Stand, Head::Hair, Armour::None, Shield::None, Weapon::Sling,
                       Bag::Leather},
    /* 23 archers */ {Frame::Foot, Stance::Stand, Head::Cap, Armour::None, Shield::None, Weapon::Bow, Bag::Army},
    /* 24 javelin throwers */ {Frame::Foot, Stance::Run, Head::Band, Armour::None, Shield::None, Weapon::Javelins},
    /* 25 composite bowmen */ {Frame::Foot, Stance::Stand, Head::Felt, Armour::Scale, Shield::None,
                               Weapon::Recurve, Bag::Army},
    /* 26 elite archers */ {Frame::Foot, Stance::Stand, Head::Plume, Armour::Metal, Shield::None,
                            Weapon::DrawnBow, Bag::Army},
    /* 27 royal bowmen */ {Frame::Foot, Stance::ArmyRobe, Head::Crown, Armour::None, Shield::None, Weapon::Bow,
                           Bag::Gold},
};

Rgba BagColour(Bag bag, Rgba army)
{
    switch (bag) {
    case Bag::Army:
        return Shaded(army, 0.7);
    case Bag::Gold:
        return kGold;
    default:
        return {150, 104, 60, 255};
    }
}

// Everything a person shows, from the back to the front.
void Person(Canvas& c, const UnitLook& look, Point head, Rgba army)
{
    if (look.bag != Bag::None)
        DrawQuiver(c, head, BagColour(look.bag, army));
    DrawBody(c, head, look.stance, army);
    DrawArmour(c, head, look.armour);
    DrawHead(c, head, look.head, army);
    if (!ShieldInFront(look.shield))
        DrawShield(c, head, look.shield, army);
    DrawWeapon(c, head, look.weapon, army);
    if (ShieldInFront(look.shield))
        DrawShield(c, head, look.shield, army);
}

// Three men deep, each with a long pike raised forward, the front one behind his shield.
void Rank(Canvas& c, const UnitLook& look, Rgba army)
{
    const f64 shades[] = {0.7, 0.85, 1.0};
    for (int k = 0; k < 3; ++k) {
        const Point head{18.0 + 12 * k, 35};
        const Rgba tunic = Shaded(army, shades[k]);
        DrawBody(c, head, Stance::Stand, tunic);
        DrawHead(c, head, look.head, tunic);
        const Point foot{head.x - 6, head.y + 40};
        const Point tip{head.x + 36, head.y - 34};
        c.DrawLine(foot, tip, 2.4, kWood);
        c.FillPolygon({tip, {tip.x - 6, tip.y + 7}, {tip.x - 2, tip.y + 9}}, kMetal);
        c.DrawLine({head.x + 5, head.y + 13}, {head.x + 13, head.y + 6}, 4, kSkin);
    }
    DrawShield(c, {42, 35}, look.shield, army);
}

void Rider(Canvas& c, const UnitLook& look, Rgba army)
{
    if (look.frame == Frame::Camel) {
        DrawCamel(c, 12, 56, 60);
        return Person(c, look, {27, 15}, army);
    }
    DrawHorse(c, 10, 58, 50, look.coat);
    if (look.barding)
        DrawBarding(c, 10, 58, 50, army);
    Person(c, look, {32, 19}, army);
}

// The driver behind, the fighter in front with his weapon; the box hides their legs.
void Car(Canvas& c, const UnitLook& look, Rgba army)
{
    if (look.frame == Frame::TwoHorses)
        DrawHorse(c, 46, 64, 46, Shaded(look.coat, 0.7));
    DrawHorse(c, 42, 60, 50, look.coat);
    DrawPole(c, {44, 58});
    const Point driver{13, 35};
    const Point fighter{26, 32};
    for (const Point head : {driver, fighter}) {
        DrawBody(c, head, look.stance, army);
        DrawArmour(c, head, look.armour);
        DrawHead(c, head, look.head, army);
    }
    c.DrawLine({driver.x + 5, driver.y + 13}, {48, 44}, 1.4, kDark);
    DrawCarBox(c, army, look.frame == Frame::Cart);
    DrawWheel(c, look.wheel);
    DrawWeapon(c, fighter, look.weapon, army);
}

Canvas DrawUnitPicture(u32 type, Rgba army)
{
    Canvas picture(kUnitWidth, kUnitHeight);
    const UnitLook& look = kLooks[type];
    switch (look.frame) {
    case Frame::Foot:
        Person(picture, look, {38, 35}, army);
        break;
    case Frame::Rank:
        Rank(picture, look, army);
        break;
    case Frame::Horse:
    case Frame::Camel:
        Rider(picture, look, army);
        break;
    default:
        Car(picture, look, army);
        break;
    }
    return picture;
}

// Every step of a picture is a blend, so each of its pixels is a straight mix between the
// picture drawn in black and the picture drawn in white, weighted by the army's colour. Each type
// is drawn those two ways once; the armies' pictures are mixed from them.
struct UnitTemplate {
    Canvas black;
    Canvas white;
};

const UnitTemplate& TemplateOf(u32 type)
{
    // Built once, for every type, by whichever atlas asks first.
    static const std::vector<UnitTemplate> templates = [] {
        std::vector<UnitTemplate> all;
        all.reserve(UnitTypes::Count);
        for (u32 t = 0; t < UnitTypes::Count; ++t)
            all.push_back({DrawUnitPicture(t, {0, 0, 0, 255}), DrawUnitPicture(t, {255, 255, 255, 255})});
        return all;
    }();
    return templates[type];
}

Canvas UnitPicture(u32 type, Rgba colour)
{
    const UnitTemplate& drawn = TemplateOf(type);
    Canvas picture(drawn.black.Width(), drawn.black.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba dark = drawn.black.Get(x, y);
            const Rgba light = drawn.white.Get(x, y);
            Rgba mixed{0, 0, 0, dark[3]};
            for (int k = 0; k < 3; ++k)
                mixed[k] = RoundedByte(dark[k] + (light[k] - dark[k]) * colour[k] / 255.0);
            picture.Set(x, y, mixed);
        }
    }
    return picture;
}

} // namespace

bool IsUnitPicturesLine(const std::string& keyword)
{
    return keyword == "unitpictures";
}

bool PictureShowsMissileWeapon(u32 type)
{
    if (type >= UnitTypes::Count)
        return false;
    switch (kLooks[type].weapon) {
    case Weapon::Sling:
    case Weapon::Bow:
    case Weapon::Recurve:
    case Weapon::DrawnBow:
    case Weapon::Javelins:
    case Weapon::Javelin:
        return true;
    default:
        return false;
    }
}

std::vector<Canvas> DrawUnitPictures(const RecipeLine& line)
{
    line.CheckKeys({"colour", "player"});
    const Rgba colour = line.values.count("colour") ? RecipeColour(line, "colour") : Rgba{255, 255, 255, 255};
    std::vector<Canvas> pictures(UnitTypes::Count);
    for (u32 type = 0; type < UnitTypes::Count; ++type)
        pictures[UnitTypesDetail::Frames[type]] = UnitPicture(type, colour);
    if (line.values.count("player")) {
        const auto player = static_cast<u8>(line.Number("player", 0, SideCount - 1));
        for (Canvas& picture : pictures)
            DrawSideMark(player, picture, {BadgeMargin, BadgeMargin}, BadgeSize);
    }
    return pictures;
}

} // namespace databuild
