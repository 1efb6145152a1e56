// The building side of a computer city: its plan in the choice table, the next building it
// wants, the demolition that makes room, and the Vault request.
#include "ai/AIChoiceTable.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/CityAI.h"
#include "ai/CityAIManager.h"
#include "campaign/Building.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <set>

namespace {

// Levels count from 0, the plain building, to 2. IsAttainable refuses a goal above this, and
// CanRaiseVault tries one level more only while the Vault stands at 0 or 1.
constexpr u8 TopLevel = 2;

bool CityManagement() { return GameModeSettings::Instance()->CityManagement(); }
bool IsUnique(u32 type) { return type >= BuildingTypes::FirstUnique && type <= BuildingTypes::LastUnique; }

} // namespace

// Gives 0 both for a missing building and for one at its lowest level, so a caller that must tell
// the two apart asks Has first, as CanRaiseVault does.
u8 CityAI::Level(BuildingType type) const
{
    const Building* building = city_ ? city_->FindBuilding(type) : nullptr;
    return building ? building->Level() : 0;
}

bool CityAI::Has(BuildingType type) const { return city_ && city_->HasBuilding(type, 0); }

void CityAI::SetUpPlan()
{
    buildWeight_ = BuildWeight;
    recruitWeight_ = RecruitWeight;
    if (!CityManagement() || !city_)
        return;
    ChoosePlan();
    OrderUnitBuildings();
    // Has to come after OrderUnitBuildings: the blocked flag depends on the next planned building,
    // and a unit-building entry of the plan resolves to NoSlot while the order is still empty.
    if (planFromSave_)
        UpdateBlocked();
}

void CityAI::ChoosePlan()
{
    if (planFromSave_)
        return;
    // Without a manager the share counts as 0. The test below is strict: against a limit of 0.5, a
    // share of 0.25 passes 1 to the table and a share of exactly 0.5 passes 0.
    const f32 share = manager_ ? manager_->GroupOnePlanShare() : 0.0f;
    std::vector<BuildingLevel> buildings;
    city_->BuildingLevels(buildings);
    const u8 firstGroup = share < AIManager::Instance()->Params().GroupOnePlanShare ? 1 : 0;
    AIChoiceTable::Instance().PlanForNewCity(buildings, saved_.planGroup, saved_.planChoice, saved_.planStep, firstGroup);
}

void CityAI::OrderUnitBuildings()
{
    // Unit buildings the city lacks come first, in the fixed order of the loop; those it already
    // has follow in random order. A city with only Stables gets Armoury, PractiseRange, Stables.
    unitBuildingOrder_.clear();
    for (const BuildingType type : {BuildingTypes::Armoury, BuildingTypes::Stables, BuildingTypes::PractiseRange})
        if (!Has(type))
            unitBuildingOrder_.push_back(type);
    while (unitBuildingOrder_.size() < 3) {
        // Relies on the three unit-building types being consecutive numbers from Armoury on. A
        // type already listed is drawn again, so the loop ends with each of them listed once.
        const BuildingType type = BuildingTypes::Armoury + GameRandom::NextBelow(3);
        if (std::find(unitBuildingOrder_.begin(), unitBuildingOrder_.end(), type) == unitBuildingOrder_.end())
            unitBuildingOrder_.push_back(type);
    }
}

void CityAI::PickChoiceList()
{
    AIChoiceTable::Instance().RandomPlan(saved_.planGroup, saved_.planChoice, saved_.planStep);
    // The flag belongs to the plan just replaced; left set, it would stop every unforced
    // ChooseAndStartBuilding call before the new plan is looked at.
    planFinished_ = false;
}

void CityAI::SetPlan(u8 group, u8 choice, u8 step)
{
    saved_.planGroup = group;
    saved_.planChoice = choice;
    saved_.planStep = step;
    planFinished_ = false;
}

// Does no range check; FinishPlanStep compares the step with the table's step count before calling
// it.
void CityAI::AdvancePlanStep() { ++saved_.planStep; }

const std::vector<BuildingLevel>& CityAI::PlanList() const
{
    return AIChoiceTable::Instance().List(saved_.planGroup, saved_.planChoice, saved_.planStep);
}

bool CityAI::PlanIncludes(BuildingType type) const
{
    return AIChoiceTable::Instance().Contains(type, saved_.planGroup, saved_.planChoice, saved_.planStep) != 0;
}

// A unique building already standing in the city wins over the one of the owner's nation, so a
// city that holds a different nation's building plans with that one. NoSlot when there is neither
// a building nor an owner.
BuildingType CityAI::UniqueBuildingType() const
{
    std::vector<BuildingLevel> built;
    if (city_)
        city_->BuildingLevels(built);
    for (const BuildingLevel& b : built)
        if (IsUnique(b.type))
            return b.type;
    const Player* owner = Owner();
    return owner ? NationUniqueBuilding(owner->NationId()) : BuildingTypes::NoSlot;
}

// Plan lists may hold placeholders instead of real types. UnitBuilding1 reads entry 0 of this
// city's own order, so one list can lead two cities to different buildings; other types pass
// through unchanged.
BuildingType CityAI::ResolvePlanType(u32 type) const
{
    if (type == AIChoiceTable::UniqueBuilding)
        return UniqueBuildingType();
    if (type >= AIChoiceTable::UnitBuilding1 && type <= AIChoiceTable::UnitBuilding3) {
        const std::size_t at = type - AIChoiceTable::UnitBuilding1;
        return at < unitBuildingOrder_.size() ? unitBuildingOrder_[at] : BuildingTypes::NoSlot;
    }
    return type;
}

// Takes the first entry of the step's list that the city lacks, then returns a missing
// prerequisite of it if there is one. NoSlot means that everything in the step is built. The city
// must be set, which the callers here check beforehand.
BuildingLevel CityAI::NextPlannedBuilding() const
{
    const Player* owner = Owner();
    const PlayerCityRecord* record = owner ? CitiesManager::Instance()->NationRecord(owner->NationId()) : nullptr;
    BuildingLevel goal{BuildingTypes::NoSlot, 0};
    for (const BuildingLevel& planned : PlanList()) {
        BuildingLevel wanted{ResolvePlanType(planned.type), planned.level};
        // A nation holds one unique building: another city walls itself instead.
        if (IsUnique(wanted.type) && !Has(UniqueBuildingType()) && record && record->uniqueBuilt)
            wanted.type = BuildingTypes::Fortification;
        if (!city_->HasBuildingLevel(wanted)) {
            goal = wanted;
            break;
        }
    }
    if (goal.type == BuildingTypes::NoSlot)
        return goal;
    BuildingLevel first{};
    CitiesManager::Instance()->NextMissingPrerequisite(first, city_, goal);
    return first.type == BuildingTypes::NoSlot ? goal : first;
}

// Compares cost and population with the caps, not with what is in hand now: true means that
// waiting can be enough, false that it can't under the present caps. Without a nation record the
// treasury cap is 0, so anything that costs gold is out of reach.
bool CityAI::IsAttainable(const BuildingLevel& goal) const
{
    if (goal.level > TopLevel)
        return false;
    CitiesManager* cities = CitiesManager::Instance();
    const Player* owner = Owner();
    const PlayerCityRecord* record = owner ? cities->NationRecord(owner->NationId()) : nullptr;
    const u16 cap = record ? record->treasuryCap : 0;
    return cities->GetBuildingCostForCity(city_, goal.type, goal.level) <= cap &&
           cities->GetBuildingPopulation(city_, goal.type, goal.level) <= city_->PopulationCap();
}

bool CityAI::CanRaiseVault() const
{
    if (!Has(BuildingTypes::Vault))
        return false;
    const u8 level = Level(BuildingTypes::Vault);
    return level < TopLevel && IsAttainable({BuildingTypes::Vault, static_cast<u8>(level + 1)});
}

void CityAI::UpdateBlocked()
{
    const BuildingLevel goal = NextPlannedBuilding();
    // A goal beyond the caps is not yet a block while the Vault can still be raised, as
    // OrderOrWait then raises it. A finished step has no goal and so never counts as blocked.
    blocked_ = goal.type != BuildingTypes::NoSlot && !IsAttainable(goal) && !CanRaiseVault();
}

// True ends the caller's building step, even when nothing was ordered; false lets the plan go on.
// A Vault at level 1 that can be raised gives the goal level 2, and a city without a Vault gives
// level 0.
bool CityAI::ServeVaultRequest()
{
    const BuildingLevel goal = CanRaiseVault()
                                   ? BuildingLevel{BuildingTypes::Vault, static_cast<u8>(Level(BuildingTypes::Vault) + 1)}
                                   : BuildingLevel{BuildingTypes::Vault, 0};
    if (IsAttainable(goal)) {
        // When the goal is attainable but can't be ordered yet, both flags stay, so the request is
        // tried again on a later call.
        if (city_->CanOrderBuildingLevel(goal)) {
            city_->OrderBuildingLevel(goal);
            blocked_ = false;
            vaultWanted_ = false;
        }
    } else {
        // Waiting would not help here, so the request is dropped instead of holding up the plan on
        // later calls.
        blocked_ = false;
        vaultWanted_ = false;
    }
    if (!Has(BuildingTypes::Vault) || Level(BuildingTypes::Vault) < TopLevel)
        return true;
    blocked_ = false;
    vaultWanted_ = false;
    return false;
}

BuildingLevel CityAI::AdjustTarget(BuildingLevel target)
{
    // Only a new building, level 0, needs a free slot; upgrades skip this step. In a full city the
    // target either becomes the Town Hall at level 2 or stays as it is while a building is torn
    // down for it.
    if (target.level == 0 && city_->CountEmptySlots() == 0) {
        if ((Has(BuildingTypes::Vault) || Has(BuildingTypes::Fortification)) && Level(BuildingTypes::TownHall) < TopLevel)
            target = {BuildingTypes::TownHall, TopLevel};
        else
            DemolishUnplannedBuilding();
    }
    if (target == BuildingLevel{BuildingTypes::TownHall, TopLevel} && Has(BuildingTypes::Quarry) &&
        Level(BuildingTypes::Quarry) < 1)
        target = {BuildingTypes::Quarry, 1};
    // Looked up again because the target may have changed since NextPlannedBuilding checked its
    // prerequisites.
    BuildingLevel first{};
    CitiesManager::Instance()->NextMissingPrerequisite(first, city_, target);
    return first.type == BuildingTypes::NoSlot ? target : first;
}

void CityAI::ChooseAndStartBuilding(u8 force)
{
    if (!city_ || !CityManagement())
        return;
    // A forced call passes both tests, so a start bonus is placed even when the plan is finished
    // or the city has no possible order.
    if (force == 0 && (planFinished_ || !city_->HasPossibleOrder()))
        return;
    if (vaultWanted_ && ServeVaultRequest())
        return;
    BuildingLevel target = NextPlannedBuilding();
    if (target.type == BuildingTypes::NoSlot) {
        // With the step fully built, a city with Stables and a Blacksmith at level 1 raises the
        // Blacksmith to 2 before the plan moves on.
        const bool smithy = Has(BuildingTypes::Stables) && Level(BuildingTypes::Blacksmith) == 1;
        if (!smithy) {
            FinishPlanStep(force != 0);
            return;
        }
        target = {BuildingTypes::Blacksmith, TopLevel};
    }
    target = AdjustTarget(target);
    if (force != 0)
        PlaceForced(target);
    else
        OrderOrWait(target);
}

void CityAI::PlaceForced(const BuildingLevel& target)
{
    // The level only chooses between upgrading and placing and is not passed on. An upgrade of a
    // building the city doesn't have does nothing.
    if (target.level > 0) {
        if (const Building* building = city_->FindBuilding(target.type))
            city_->UpgradeBuilding(building->Slot());
        return;
    }
    // No free slot: nothing is placed rather than a building in a slot that does not exist.
    const u8 slot = city_->RandomFreeSlot();
    if (slot != City::NoSlot)
        city_->SetBuilding(target.type, slot);
}

void CityAI::OrderOrWait(const BuildingLevel& target)
{
    // Four outcomes, tried in order: order the target now, wait for it if it is within the caps,
    // raise the Vault if it is not, and otherwise mark the city blocked and recruit instead.
    if (city_->CanOrderBuildingLevel(target)) {
        city_->OrderBuildingLevel(target);
        saved_.mode = CityAIMode::Undecided;
    } else if (IsAttainable(target)) {
        blocked_ = false;
    } else if (CanRaiseVault()) {
        const BuildingLevel vault{BuildingTypes::Vault, static_cast<u8>(Level(BuildingTypes::Vault) + 1)};
        if (city_->CanOrderBuildingLevel(vault))
            city_->OrderBuildingLevel(vault);
    } else {
        blocked_ = true;
        if (CanRecruit(true))
            Recruit();
    }
}

void CityAI::FinishPlanStep(bool force)
{
    // With three steps, steps 0 and 1 move on and step 2 marks the plan finished. One of the two
    // happens before the turn is taken again, so a city whose steps are all built runs through
    // them and then stops.
    if (saved_.planStep + 1 < AIChoiceTable::Instance().StepCount(saved_.planGroup, saved_.planChoice))
        AdvancePlanStep();
    else
        planFinished_ = true;
    saved_.mode = CityAIMode::Undecided;
    // A start bonus is no city turn: the next bonus building follows the new step.
    if (!force)
        TakeTurn(true);
}

void CityAI::DemolishUnplannedBuilding()
{
    // Entries are resolved first, since the city's building list holds real types. Levels are
    // ignored: a planned type is spared here at whatever level it stands.
    std::set<u32> planned;
    for (const BuildingLevel& goal : PlanList())
        planned.insert(ResolvePlanType(goal.type));
    std::vector<BuildingLevel> built;
    city_->BuildingLevels(built);
    for (const BuildingLevel& b : built) {
        if (!planned.count(b.type) && city_->CanRemoveBuildingLevel(b.type, b.level, true)) {
            city_->DemolishBuilding(b.type, true);
            return;
        }
    }
    const std::vector<BuildingLevel>& list = PlanList();
    // Reached when no unplanned building could be removed. Goes through the plan from its end, so
    // the latest planned entry standing at exactly that level is given up; if that is the Town
    // Hall, nothing is demolished.
    for (auto goal = list.rbegin(); goal != list.rend(); ++goal) {
        if (std::find(built.begin(), built.end(), *goal) == built.end())
            continue;
        if (goal->type != BuildingTypes::TownHall)
            city_->DemolishBuilding(goal->type, true);
        return;
    }
}

void CityAI::DemolishAllBuildings()
{
    if (!city_ || !CityManagement())
        return;
    for (u8 slot = 0; slot < City::SlotCount; ++slot) {
        const Building* building = city_->BuildingAt(slot);
        if (building && building->Type() != BuildingTypes::TownHall &&
            building->Type() != BuildingTypes::EmptyBuildingSlot)
            city_->DemolishBuilding(building->Type(), false);
    }
    // Done once after the loop, when the last building is gone, and not per slot.
    city_->RecomputeValues();
    // A unique building may have gone with the rest.
    CitiesManager::Instance()->UpdateUniqueBuildingFlags();
}

// Only level 0 entries of the list cover a building. A list that names Stables at level 1 but not
// at 0 leaves standing Stables counted as outside the plan.
u32 CityAI::CountBuildingsOutsidePlan(const std::vector<BuildingLevel>& list) const
{
    std::vector<BuildingLevel> built;
    city_->BuildingLevels(built);
    return static_cast<u32>(std::count_if(built.begin(), built.end(), [&list](const BuildingLevel& b) {
        return std::none_of(list.begin(), list.end(),
                            [&b](const BuildingLevel& goal) { return goal.level == 0 && goal.type == b.type; });
    }));
}
