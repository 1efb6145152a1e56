/*
 * Keeps an army's units in two lists changed together: owned_ holds their lifetimes, while units_
 * holds the raw pointers that the strength and upkeep loops walk. Upkeep is priced afresh through
 * CitiesManager on each call. Visibility joins the owner's reveal list with the army's own knownBy
 * list.
 */
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/Player.h"

#include <algorithm>

Army::Army(NationId owner, bool garrison, u8) : owner(owner), garrison_(garrison ? 1 : 0) {}

bool Army::IsKnownBy(Player* player) const
{
    const Player* ownerPlayer = PlayersManager::Instance()->PlayerByNation(owner);
    return (ownerPlayer && ownerPlayer->InArmyRevealList(player)) ||
           std::find(knownBy.begin(), knownBy.end(), player) != knownBy.end();
}

void Army::AddUnit(std::unique_ptr<UnitLite> unit, bool)
{
    if (units_.size() >= MaxUnits)
        return;
    units_.push_back(unit.get());
    owned_.push_back(std::move(unit));
}

std::unique_ptr<UnitLite> Army::RemoveUnit(UnitLite* unit, bool destroy, bool)
{
    const auto at = std::find_if(owned_.begin(), owned_.end(), [unit](const auto& u) { return u.get() == unit; });
    if (at == owned_.end())
        return nullptr;
    // The unit is moved out before its slot is erased, so it survives both erasures. With destroy
    // set it dies on return, and the caller gets null just as for a unit not found.
    std::unique_ptr<UnitLite> removed = std::move(*at);
    owned_.erase(at);
    units_.erase(std::find(units_.begin(), units_.end(), unit));
    return destroy ? nullptr : std::move(removed);
}

void Army::DeleteAllUnits(bool)
{
    units_.clear();
    owned_.clear();
}

void Army::RestoreFullStrength(bool)
{
    for (UnitLite* unit : units_)
        unit->strength = UnitLite::FullStrength;
}

u16 Army::UpkeepBase() const
{
    u16 sum = 0;
    for (const UnitLite* unit : units_) {
        UnitCost cost;
        CitiesManager::Instance()->GetUnitCost(cost, nullptr, unit->type);
        sum = static_cast<u16>(sum + cost.cost);
    }
    return sum;
}

void Army::ApplyUnpaidAttrition()
{
    // Strength stops at 1, so attrition never removes a unit: 3 becomes 2, then 1, then stays.
    for (UnitLite* unit : units_)
        if (unit->strength > 1)
            --unit->strength;
}

bool UnitTypeAllowed(i32, i32) { return true; }
