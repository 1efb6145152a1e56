// A city's tasks: the orders that start them (paid at once), their cancellation with its refund,
// the queries of what may be ordered, and the city's turn step that advances and finishes them.
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "frontend/GRankingManager.h"
#include "shell/GameTexts.h"
#include "shell/TutorialHints.h"

#include <algorithm>

namespace {
// The share of the price given back once work has begun. CancelTask uses it from the first
// progress step on, and DemolishBuilding uses it for each level it takes down.
constexpr f32 LaterRefund = 0.7f;
constexpr u8 RecruitStrength = 10;
constexpr u8 IncomeCounter = 6;

CitiesManager* Cities() { return CitiesManager::Instance(); }

// amount × factor, truncated toward zero. The factor is a single-precision value, the product is
// not rounded to single precision: 0.7 of 100 is 69.
i16 Share(u16 amount, f32 factor)
{
    // The widening to double matters: 0.7f is slightly below 0.7, so 100 gives 69.9999988 and
    // truncates to 69, whereas a product rounded to single precision would become 70.
    return static_cast<i16>(static_cast<i32>(static_cast<double>(amount) * static_cast<double>(factor)));
}

bool IsRealUnitType(UnitTypeId type) { return type >= 0 && type < UnitTypes::Count; }
} // namespace

void City::UseHumanAction()
{
    GameModeSettings::Instance()->UseActionIfLimited();
}

// The subtraction is done in i32, so a reduction larger than the time goes negative instead of
// wrapping: time 3 with a reduction of 5 gives -2 and is raised to 1. The minimum of 1 is needed
// because OnTurn increments the progress before comparing it with the duration, so a duration of 0
// would be stepped over.
u8 City::TaskTime(u16 time, bool reduceByQuarry) const
{
    const i32 duration = reduceByQuarry ? static_cast<i32>(time) - buildTimeReduction_ : time;
    return static_cast<u8>(std::max(duration, 1));
}

// Overwrites a running task without any refund, so whoever may find one calls CancelTask first, as
// the computer's orders do. The target (slot, building type or unit type) is set by the caller
// afterwards.
void City::BeginTask(CityTask task, u16 time, bool reduceByQuarry)
{
    taskDuration_ = TaskTime(time, reduceByQuarry);
    taskProgress_ = 0;
    task_ = task;
}

// Charges for the next level at once but leaves the building as it is; UpgradeBuilding raises the
// level when the task finishes. Gold is not checked here, so the caller must have made sure that
// the order is affordable.
void City::StartUpgrade(Building* building, bool fromComputer)
{
    if (!building || Cities()->LevelCount(building->Type()) == 0)
        return;
    BuildingLevelCost cost;
    Cities()->GetBuildingCost(cost, building->Type(), static_cast<u8>(building->Level() + 1), fromComputer);
    Cities()->AddGold(owner_, static_cast<i16>(-static_cast<i32>(cost.cost)), false);
    BeginTask(UpgradeTask, cost.time, true);
    // The slot is stored instead of the building pointer, because demolition replaces the object
    // in the slot and a stored pointer would dangle. Cancelling, finishing and naming the task
    // look the building up again.
    taskSlot_ = building->Slot();
    if (fromComputer)
        return;
    UpdateInfoTexts();
    HideHintLine();
    UseHumanAction();
}

void City::StartConstruction(BuildingType type, u8 slot, bool fromComputer)
{
    // Only a slot of this city and a type the rules know.
    if (slot >= SlotCount || Cities()->LevelCount(type) == 0)
        return;
    BuildingLevelCost cost;
    Cities()->GetBuildingCost(cost, type, 0, fromComputer);
    Cities()->AddGold(owner_, static_cast<i16>(-static_cast<i32>(cost.cost)), false);
    BeginTask(ConstructionTask, cost.time, true);
    taskBuilding_ = type;
    taskSlot_ = slot;
    // A unique building counts as built from the moment it is ordered, not from its completion.
    // CancelTask therefore has to clear the mark again.
    if (IsUniqueBuilding(type))
        Cities()->SetUniqueBuilt(owner_, true);
    if (fromComputer)
        return;
    UpdateInfoTexts();
    UseHumanAction();
}

// Takes gold and population for one unit. The population is a u8 and is lowered without a check,
// so a shortage would wrap (3 - 5 gives 254); both callers ask CanRecruit first. Progress returns
// to 0, which keeps the new payment fully refundable until the next step.
void City::PayRecruit(UnitTypeId type)
{
    UnitCost cost;
    Cities()->GetUnitCost(cost, this, type);
    Cities()->AddGold(owner_, static_cast<i16>(-static_cast<i32>(cost.cost)), false);
    population_ = static_cast<u8>(population_ - cost.population);
    taskProgress_ = 0;
}

void City::StartRecruitment(UnitTypeId type, bool repeat, bool fromComputer)
{
    // The range check stands first so that CanRecruit is not asked about an id outside the unit
    // table.
    if (!IsRealUnitType(type) || !Cities()->CanRecruit(this, type))
        return;
    UnitCost cost;
    Cities()->GetUnitCost(cost, this, type);
    PayRecruit(type);
    // Training time is not shortened by the quarry reduction, which applies to upgrades and
    // constructions.
    BeginTask(RecruitmentTask, cost.time, false);
    taskUnit_ = type;
    // Written for either value, so a repetition left over from an earlier order cannot carry over
    // into this one.
    SetFlag(CityFlags::RepeatRecruit, repeat);
    if (IsScreenOpen())
        UpdateInfoTexts();
    if (!fromComputer)
        UseHumanAction();
}

void City::OrderConstruction(BuildingType type, u8 slot)
{
    if (PlayersManager::Instance()->IsHumanNation(owner_) && TutorialHints::Exists())
        TutorialHints::Instance()->ShowOnce(15, 0);
    StartConstruction(type, slot, false);
    HideHintLine();
}

void City::OrderRecruitment(UnitTypeId type)
{
    StartRecruitment(type, false, false);
    HideHintLine();
}

void City::CancelTask()
{
    // Progress 0 means no turn step has worked on the task yet, so everything is returned. After
    // that a price of 200 gives back 139, since Share truncates 139.9999976. The factor must be
    // taken before the progress is reset below.
    const f32 factor = taskProgress_ == 0 ? 1.0f : LaterRefund;
    // A repetition that waits for room has paid for its next unit and is refunded like any other
    // task; one that waits for gold or population has taken nothing and gives nothing back.
    if (task_ != NoTask && !recruitUnpaid_) {
        u16 cost = 0;
        BuildingLevelCost buildingCost;
        if (task_ == UpgradeTask && BuildingAt(taskSlot_)) {
            const Building* building = BuildingAt(taskSlot_);
            // The level rises only on completion, so the level being paid for is still the current
            // one plus one.
            Cities()->GetBuildingCost(buildingCost, building->Type(), static_cast<u8>(building->Level() + 1), false);
            cost = buildingCost.cost;
        } else if (task_ == ConstructionTask) {
            Cities()->GetBuildingCost(buildingCost, taskBuilding_, 0, false);
            cost = buildingCost.cost;
            if (IsUniqueBuilding(taskBuilding_))
                Cities()->SetUniqueBuilt(owner_, false);
        } else if (task_ == RecruitmentTask) {
            UnitCost unitCost;
            Cities()->GetUnitCost(unitCost, this, taskUnit_);
            cost = unitCost.cost;
            // The population comes back whole however far the training got; the factor reduces
            // only the gold.
            population_ = static_cast<u8>(population_ + unitCost.population);
        }
        Cities()->AddGold(owner_, Share(cost, factor), false);
    }
    SetFlag(CityFlags::RecruitWaiting, false);
    recruitUnpaid_ = false;
    taskProgress_ = 0;
    taskDuration_ = 0;
    task_ = NoTask;
    if (IsScreenOpen())
        UpdateInfoTexts();
}

void City::UpgradeBuilding(u8 slot)
{
    Building* building = BuildingAt(slot);
    if (!building)
        return;
    building->RaiseLevel();
    if (selectedSlot_ != NoSlot)
        HighlightSelected();
    // A higher town hall opens further slots, and this happens before RecomputeValues so that the
    // recomputation runs on the finished layout.
    if (building->Type() == BuildingTypes::TownHall)
        OpenTownHallSlots(slot);
    RecomputeValues();
}

void City::DemolishSlot(u8 slot)
{
    const Building* building = BuildingAt(slot);
    if (!building || building->Type() == BuildingTypes::EmptyBuildingSlot)
        return;
    // The value is read while the building still stands in its slot; the next line puts an empty
    // slot in its place.
    Cities()->AddGold(owner_, static_cast<i16>(building->DemolishValue()), false);
    PlaceBuilding(slot, new EmptyBuildingSlot(this, slot))->SetHighlighted(true);
    RecomputeValues();
    if (IsScreenOpen()) {
        UpdateInfoTexts();
        ShowSelectedBuildingHint();
    }
    Cities()->UpdateUniqueBuildingFlags();
}

// Takes the building down level by level, so that with a refund each level returns its own share,
// level 0 included. Each share is truncated separately: levels costing 300, 200 and 100 give 209 +
// 139 + 69 = 417, while one share of the whole 600 would be 419. Returns false if the city has no
// such building.
bool City::DemolishBuilding(BuildingType type, bool refund)
{
    Building* building = FindBuilding(type);
    if (!building)
        return false;
    for (;;) {
        if (refund) {
            BuildingLevelCost cost;
            Cities()->GetBuildingCost(cost, type, building->Level(), true);
            Cities()->AddGold(owner_, Share(cost.cost, LaterRefund), false);
        }
        if (building->Level() == 0)
            break;
        building->LowerLevel();
    }
    // The slot number is copied first because the assignment below destroys the building it is
    // read from.
    const u8 slot = building->Slot();
    slots_[slot]->DestroySprite();
    slots_[slot] = std::make_unique<EmptyBuildingSlot>(this, slot);
    return true;
}

bool City::OrderUpgradeForComputer(BuildingType type)
{
    Building* building = FindBuilding(type);
    if (IsLockedAfterCapture() || !building || building->Level() >= Cities()->LevelCount(type))
        return false;
    if (!Cities()->CanBuild(this, type, static_cast<u8>(building->Level() + 1), true))
        return false;
    // Cancelling comes after all the checks, so a refused order leaves the running task untouched.
    // The price check has thus been made against the gold held before the refund.
    CancelTask();
    StartUpgrade(building, true);
    return true;
}

bool City::OrderConstructionForComputer(BuildingType type)
{
    if (IsLockedAfterCapture() || !Cities()->CanBuild(this, type, 0, true))
        return false;
    // The slot is picked before CancelTask, so a city without room keeps its current task.
    const u8 slot = RandomFreeSlot();
    if (slot == NoSlot)
        return false;
    CancelTask();
    StartConstruction(type, slot, true);
    return true;
}

bool City::OrderBuildingLevel(const BuildingLevel& level)
{
    // Level 0 stands for a building yet to be constructed. For higher levels only the type is
    // passed on, and the upgrade goes one step up from the present level: an order for level 3 on
    // a level 0 building starts level 1.
    return level.level == 0 ? OrderConstructionForComputer(level.type) : OrderUpgradeForComputer(level.type);
}

bool City::OrderRecruitmentForComputer(UnitTypeId type)
{
    if (IsLockedAfterCapture() || !IsRealUnitType(type) || !Cities()->CanRecruit(this, type))
        return false;
    CancelTask();
    StartRecruitment(type, false, true);
    // Marks the order as a single one: FinishRecruitment drops the repetition when it sees this
    // flag, and FinishTask clears it at the end.
    SetFlag(CityFlags::ComputerRecruit, true);
    return true;
}

void City::FinishRecruitment()
{
    // Recruits start with experience 5 at fortification level 2, 2 at level 1 and 0 otherwise.
    const u8 experience = FortificationLevel() == 2 ? 5 : FortificationLevel() == 1 ? 2 : 0;
    garrison_->AddUnit(std::make_unique<UnitLite>(owner_, taskUnit_, experience, RecruitStrength), false);
    ArmiesManager::Instance()->MarkRankingUnsorted();
    if (HasFlag(CityFlags::ComputerRecruit)) {
        SetFlag(CityFlags::RepeatRecruit, false);
        return;
    }
    if (HasFlag(CityFlags::RepeatRecruit))
        StartNextRepeat();
}

// The next unit is paid when the repetition starts it, also when it then waits for room, so that
// every recruit is paid once and a cancel refunds what was paid. Without the gold or the
// population the repetition waits unpaid and starts (paying then) in a later turn step.
void City::StartNextRepeat()
{
    // The reset is also needed when nothing can be paid: with the progress left equal to the
    // duration, OnTurn would finish the task again and hand out an unpaid unit every turn.
    taskProgress_ = 0;
    recruitUnpaid_ = !Cities()->CanRecruit(this, taskUnit_);
    if (!recruitUnpaid_)
        PayRecruit(taskUnit_);
    // RecruitWaiting covers both reasons to pause, and recruitUnpaid_ tells them apart: set,
    // OnTurn tries to pay again; clear, it only waits for a place in the garrison.
    SetFlag(CityFlags::RecruitWaiting, recruitUnpaid_ || IsGarrisonFull());
}

void City::FinishTask()
{
    const CityTask finished = task_;
    if (finished == UpgradeTask)
        UpgradeBuilding(taskSlot_);
    else if (finished == ConstructionTask)
        SetBuilding(taskBuilding_, taskSlot_);
    else if (finished == RecruitmentTask)
        FinishRecruitment();
    // A repeating recruitment keeps its task and duration, because StartNextRepeat has already
    // prepared the next unit. Falling through to the reset below would discard a unit that may be
    // paid for.
    const bool repeats = finished == RecruitmentTask && HasFlag(CityFlags::RepeatRecruit) &&
                         !HasFlag(CityFlags::ComputerRecruit);
    if (repeats)
        return;
    taskProgress_ = 0;
    taskDuration_ = 0;
    task_ = NoTask;
    SetFlag(CityFlags::ComputerRecruit, false);
}

void City::OnTurn()
{
    // The waiting state is settled before income and population growth, so an unpaid repetition is
    // tried with what the city had before this step. If it can go on, it already advances in this
    // same step. Other tasks drop the flag, since it would stop their progress.
    if (task_ != RecruitmentTask) {
        SetFlag(CityFlags::RecruitWaiting, false);
        recruitUnpaid_ = false;
    } else if (recruitUnpaid_) {
        StartNextRepeat();
    } else if (HasFlag(CityFlags::RecruitWaiting) && !IsGarrisonFull()) {
        SetFlag(CityFlags::RecruitWaiting, false);
    }
    SetFlag(CityFlags::Visitable, true);
    SetFlag(CityFlags::Locked, false);
    PlayersManager* players = PlayersManager::Instance();
    if (!players->IsHumanNation(owner_))
        Cities()->AddGold(owner_, Income(), false);
    const i32 index = OwnerIndex();
    // The sign is tested before the narrowing, as an index of -1 would turn into 255.
    const bool computer = index >= 0 && players->IsComputerIndex(static_cast<u8>(index));
    if (!GameModeSettings::Instance()->IsMultiplayer() && !computer)
        GRankingManager::Instance()->AddToCounter(IncomeCounter, static_cast<u32>(static_cast<i32>(Income())));
    GrowPopulation();
    // Runs before the task is advanced, so a unit recruited in this step joins after the garrison
    // has been restored.
    garrison_->RestoreFullStrength(true);
    if (task_ != NoTask) {
        // A task of duration 3 counts 1, 2, 3 and finishes in its third turn step. A waiting
        // repetition stays at 0 and, with a duration of at least 1, cannot match the comparison
        // below.
        if (!HasFlag(CityFlags::RecruitWaiting))
            ++taskProgress_;
        if (taskProgress_ == taskDuration_)
            FinishTask();
    }
    RefreshMapSprites();
}

std::u16string City::TaskName() const
{
    const GameTexts* texts = GameTexts::Exists() ? GameTexts::Instance() : nullptr;
    // Maps a null text to an empty string, since a std::u16string must not be constructed from a
    // null pointer.
    const auto text = [](const char16_t* t) { return std::u16string(t ? t : u""); };
    switch (task_) {
    case NoTask: return u"<<invalid tta>>";
    case UpgradeTask: {
        const Building* building = BuildingAt(taskSlot_);
        return texts && building ? text(texts->BuildingName(static_cast<u8>(building->Type()))) : u"";
    }
    case ConstructionTask: return texts ? text(texts->BuildingName(static_cast<u8>(taskBuilding_))) : u"";
    case RecruitmentTask: return texts ? text(texts->UnitName(static_cast<u8>(taskUnit_))) : u"";
    }
    return u"<<task FAIL>>";
}

bool City::CanRecruitUnitEx(UnitTypeId type, bool checkCost, bool checkLock) const
{
    if (!IsRealUnitType(type) || (checkLock && IsLockedAfterCapture()))
        return false;
    // A type without a prerequisites entry needs no buildings.
    const UnitPrerequisites* prerequisites = Cities()->UnitPrerequisitesOf(type);
    if (prerequisites && !HasBuildingLevels(prerequisites->required))
        return false;
    if (checkCost && !Cities()->CanRecruit(this, type))
        return false;
    return UnitTypeAllowed(type, owner_);
}

bool City::CanRecruitBasicUnit() const
{
    return !IsLockedAfterCapture() && FindBuilding(BuildingTypes::Barracks) &&
           (Cities()->CanRecruit(this, 1) || Cities()->CanRecruit(this, 3));
}

bool City::HasUpgradableBuilding() const
{
    if (IsLockedAfterCapture())
        return false;
    // Asks only whether a higher level exists; gold and prerequisites are not considered.
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& building) {
        return building && building->Type() != BuildingTypes::EmptyBuildingSlot &&
               building->Level() < Cities()->LevelCount(building->Type());
    });
}

bool City::CanUpgradeType(BuildingType type) const
{
    const Building* building = FindBuilding(type);
    return !IsLockedAfterCapture() && building && building->Level() < Cities()->LevelCount(type);
}

bool City::CanOrderBuildingLevel(const BuildingLevel& level) const
{
    if (IsLockedAfterCapture() || !Cities()->CanBuild(this, level.type, level.level, true))
        return false;
    // A higher level builds on the one before, so an order for level 2 asks for the type at level
    // 1. Level 0 needs the type to be absent and a slot to be empty.
    if (level.level > 0)
        return HasBuilding(level.type, static_cast<u8>(level.level - 1)) && CanUpgradeType(level.type);
    return !FindBuilding(level.type) && HasEmptySlot();
}

void City::BuildableLevels(BuildingLevelSet& out, bool checkCost) const
{
    if (checkCost && !HasEmptySlot())
        return;
    const auto consider = [&](BuildingType type) {
        const Building* building = FindBuilding(type);
        // Each type offers at most one entry: the level after its present one, or level 0 if it is
        // not built.
        const u8 level = building ? static_cast<u8>(building->Level() + 1) : 0;
        if (Cities()->CanBuild(this, type, level, checkCost))
            out.insert({type, level});
    };
    // The comparison happens before the decrement, so the body sees Fortification down to 0 and
    // the loop ends correctly for an unsigned type too.
    for (BuildingType type = BuildingTypes::Fortification + 1; type-- > 0;)
        consider(type);
    consider(NationUniqueBuilding(owner_));
}

void City::RecruitableUnitTypes(std::vector<UnitTypeId>& out, bool checkCost, bool addBasic) const
{
    const auto add = [&out](UnitTypeId type) {
        const auto rating = [](UnitTypeId t) { return ArmiesManager::Instance()->UnitTypeRating(t, 0); };
        // Keeps the list ordered by rising rating, with equal ratings in the order they were
        // added. This requires out to be empty or already sorted that way.
        const auto at = std::upper_bound(out.begin(), out.end(), type,
                                         [&](UnitTypeId a, UnitTypeId b) { return rating(a) < rating(b); });
        out.insert(at, type);
    };
    for (UnitTypeId type = 0; type < UnitTypes::Count; ++type) {
        if (checkCost && !Cities()->CanRecruit(this, type))
            continue;
        // Cost was dealt with just above, and the lock is left out on purpose: a captured city
        // still lists its units.
        if (CanRecruitUnitEx(type, false, false))
            add(type);
    }
    if (FindBuilding(BuildingTypes::Barracks) || !addBasic)
        return;
    for (UnitTypeId basic : {1, 3})
        if (!checkCost || Cities()->CanRecruit(this, basic))
            add(basic);
}

void City::BuildingLevels(std::vector<BuildingLevel>& out) const
{
    for (u8 slot = SlotCount; slot-- > 0;) {
        const Building* building = slots_[slot].get();
        if (building && building->Type() != BuildingTypes::EmptyBuildingSlot)
            out.push_back({building->Type(), building->Level()});
    }
}

bool City::HasPossibleOrder() const
{
    if (IsLockedAfterCapture())
        return false;
    if (HasUpgradableBuilding())
        return true;
    BuildingLevelSet levels(BuildingLevelLess);
    BuildableLevels(levels, true);
    return !levels.empty();
}

bool City::CanRemoveBuildingLevel(BuildingType type, u8 level, bool exact) const
{
    // The type itself is skipped, so its own requirements never block its removal. A city with no
    // other buildings yields true.
    return std::none_of(slots_.begin(), slots_.end(), [&](const auto& building) {
        return building && building->Type() != BuildingTypes::EmptyBuildingSlot && building->Type() != type &&
               Cities()->BuildingRequires(building.get(), type, level, exact);
    });
}
