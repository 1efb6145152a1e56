#pragma once
// A building in one of a city's slots: its type and level, its picture on the city screen, the
// box the pointer hits, and the context menu through which the player upgrades or demolishes it,
// raises units or manages the garrison. What a building does for its city the city computes from
// its buildings; the costs and prerequisites of each type and level are the cities manager's.
#include "campaign/BuildingRules.h"
#include "campaign/BuildingMenu.h"

#include <vector>

class City;
class Sprite;

class Building {
public:
    Building(BuildingType type, City* city, u8 slot, u8 level);
    virtual ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // Builds the building's context menu (options and their actions) and shows it.
    virtual void OpenMenu();
    // The picture in atlas "CityBuildings" at the slot's place; nothing while that atlas is not
    // loaded.
    virtual void CreateSprite();
    virtual void DestroySprite();
    // Inside the 150 x 150 design-pixel box hanging from the sprite's far edge, edges included;
    // false without a sprite.
    virtual bool HitTest(f32 x, f32 y);
    // The next level is paid and the city's upgrade task begins.
    virtual void StartUpgrade();

    BuildingType Type() const { return type_; }
    u8 Level() const { return level_; }
    u8 Slot() const { return slot_; }
    City* GetCity() const { return city_; }
    void GetTypeAndLevel(BuildingLevel& out) const { out = {type_, level_}; }
    void RaiseLevel() { ++level_; }
    void LowerLevel() { --level_; }
    bool IsHighlighted() const { return highlighted_ != 0; }
    void SetHighlighted(bool on);
    void SetSelectionAnchor(Sprite* anchor) { anchor_ = anchor; }
    Sprite* GetSprite() const { return sprite_; }
    // The frame of the building at its level in atlas "CityBuildings".
    u16 SpriteFrame() const;

    // The restricted menu of a town hall (a city shown without its owner's rights): the garrison
    // option only.
    void OpenGarrisonMenu();

    // The options of the menus, in order; OpenMenu shows what MenuOptions gives.
    virtual std::vector<BuildingMenuOption> MenuOptions();
    std::vector<BuildingMenuOption> GarrisonMenuOptions();
    // The upgrade option, absent at the top level; the demolish option.
    void AddUpgradeOption(std::vector<BuildingMenuOption>& options);
    void AddDemolishOption(std::vector<BuildingMenuOption>& options);
    // What a confirmed demolition refunds and the menu shows: 0.7 (in single precision) of the
    // 16-bit sum of the costs of levels 0 up to the current one, truncated.
    u16 DemolishValue() const;

    // The hit box of a sprite at (sx, sy) of size (sw, sh): 150 x 150 design pixels from the
    // horizontal centre less 75, up from the far edge; both bounds included.
    static bool HitBoxContains(f32 sx, f32 sy, f32 sw, f32 sh, f32 x, f32 y);

protected:
    // Opens the menu at the sprite, titled with the building's name, and shows options.
    void ShowMenu(const std::vector<BuildingMenuOption>& options);

private:
    BuildingType type_;
    u8 level_;
    u8 highlighted_ = 0;
    Sprite* sprite_ = nullptr; // owned
    City* city_;
    u8 slot_;
    Sprite* anchor_ = nullptr;
};

// The buildings without a menu of their own.
template <BuildingType Id>
class PlainBuilding : public Building {
public:
    PlainBuilding(City* city, u8 slot, u8 level) : Building(Id, city, slot, level) {}
};

using Houses = PlainBuilding<BuildingTypes::Houses>;
using Well = PlainBuilding<BuildingTypes::Well>;
using Inn = PlainBuilding<BuildingTypes::Inn>;
using Market = PlainBuilding<BuildingTypes::Market>;
using Quarry = PlainBuilding<BuildingTypes::Quarry>;
using Mine = PlainBuilding<BuildingTypes::Mine>;
using Vault = PlainBuilding<BuildingTypes::Vault>;
using IronMine = PlainBuilding<BuildingTypes::IronMine>;
using Blacksmith = PlainBuilding<BuildingTypes::Blacksmith>;
using Armoury = PlainBuilding<BuildingTypes::Armoury>;
using Stables = PlainBuilding<BuildingTypes::Stables>;
using PractiseRange = PlainBuilding<BuildingTypes::PractiseRange>;
using Fortification = PlainBuilding<BuildingTypes::Fortification>;
using Castle = PlainBuilding<BuildingTypes::Castle>;
using IshtarGate = PlainBuilding<BuildingTypes::IshtarGate>;
using Ziggurat = PlainBuilding<BuildingTypes::Ziggurat>;
using Pyramid = PlainBuilding<BuildingTypes::Pyramid>;
using Tumulus = PlainBuilding<BuildingTypes::Tumulus>;
using Babel = PlainBuilding<BuildingTypes::Babel>;
using Palace = PlainBuilding<BuildingTypes::Palace>;

class TownHall : public Building {
public:
    TownHall(City* city, u8 slot, u8 level) : Building(BuildingTypes::TownHall, city, slot, level) {}
    std::vector<BuildingMenuOption> MenuOptions() override;
};

class Barracks : public Building {
public:
    Barracks(City* city, u8 slot, u8 level) : Building(BuildingTypes::Barracks, city, slot, level) {}
    std::vector<BuildingMenuOption> MenuOptions() override;
    // The submenu of the recruit option: the unit lists of the military buildings the city has.
    void OpenRecruitMenu();
    std::vector<BuildingMenuOption> RecruitMenuOptions();
};

class EmptyBuildingSlot : public Building {
public:
    EmptyBuildingSlot(City* city, u8 slot) : Building(BuildingTypes::EmptyBuildingSlot, city, slot, 0) {}
    void OpenMenu() override;
    std::vector<BuildingMenuOption> MenuOptions() override;
};

// A new building of the type in the slot, by the type's class; null for 16 and unknown types.
// An empty slot (15) is always at level 0.
Building* MakeBuilding(BuildingType type, City* city, u8 slot, u8 level);
// The unique building each nation may raise once.
BuildingType NationUniqueBuilding(i32 nation);
// The frame of a bare type in the city screen's lists (walls at level 0).
u16 BuildingTypeFrame(BuildingType type);
bool IsUniqueBuilding(BuildingType type);
// The 16-bit sum of the rules costs of levels 0 up to level (not scaled for a computer player).
u16 CostOfLevels(BuildingType type, u8 level);
bool ByteLess(u8 a, u8 b);
