// Campaign units entering a battle: each unit becomes a battle unit with its effective values; a
// city's garrison fights with the city's unit bonuses and its foot units with the strength bonus
// of the city's fortification.
#include "battle/BattleUnit.h"
#include "campaign/Army.h"
#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/ICampaignAI.h"
#include "campaign/UnitLite.h"

#include <algorithm>

namespace {

// A city's bonuses to the values of its garrison's units.
struct CityUnitBonus {
    u8 all = 0;
    u8 defence = 0;
    u8 attack = 0;
};

CityUnitBonus UnitBonusOf(const City& city)
{
    return {city.UnitBonusAll(), city.UnitBonusDefence(), city.UnitBonusAttack()};
}

// Strength added to the garrison's foot units: by the fortification's level, or the bonus of a
// city without one.
u8 FortificationBonus(const City& city)
{
    const AIParams& params = ICampaignAI::Get()->Params();
    const Building* fort = city.FindBuilding(BuildingTypes::Fortification);
    if (!fort)
        return params.NOFORT_HP_BATTLE_START_BONUS;
    return fort->Level() < std::size(params.FORT_HP_BATTLE_START_BONUS) ? params.FORT_HP_BATTLE_START_BONUS[fort->Level()]
                                                                          : 0;
}

} // namespace

std::unique_ptr<BattleUnit> UnitLite::MakeBattleUnit(u8 all, u8 defence, u8 attack)
{
    UnitTypeRecord values;
    EffectiveStats(values, all, defence, attack);
    return std::make_unique<BattleUnit>(0, static_cast<u32>(type), values.unitClass, values.battleMove,
                                        values.meleeVsFoot, values.meleeVsMounted, values.defence, values.rangedAttack,
                                        values.range, values.ammunition, 0, strength, this);
}

std::vector<std::unique_ptr<BattleUnit>> Army::MakeBattleUnits() const
{
    std::vector<std::unique_ptr<BattleUnit>> battleUnits;
    battleUnits.reserve(units_.size());
    const City* city = IsGarrison() ? CitiesManager::Instance()->FindCity(position, NoNation) : nullptr;
    if (!city) {
        for (UnitLite* unit : units_)
            battleUnits.push_back(unit->MakeBattleUnit(0, 0, 0));
        return battleUnits;
    }
    const CityUnitBonus bonus = UnitBonusOf(*city);
    const u8 strengthBonus = FortificationBonus(*city);
    for (UnitLite* unit : units_) {
        if (IsMountedClass(UnitTypeClass(unit->type))) {
            battleUnits.push_back(unit->MakeBattleUnit(bonus.all, 0, 0));
            continue;
        }
        std::unique_ptr<BattleUnit> battleUnit = unit->MakeBattleUnit(bonus.all, bonus.defence, bonus.attack);
        battleUnit->SetStrength(static_cast<u8>(std::min<u8>(unit->strength, UnitLite::FullStrength) + strengthBonus));
        battleUnits.push_back(std::move(battleUnit));
    }
    return battleUnits;
}
