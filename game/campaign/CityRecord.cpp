// The city's save record: its fields (CityRecord) and how a city writes and takes one.
#include "campaign/CityRecord.h"

#include "campaign/CampaignManagers.h"
#include "campaign/City.h"

namespace {
// Field widths.
constexpr u8 OwnerBits = 4;
// The widths add up to 178 bits: 33 up to the repeat flag, 4 for the spies, 8 * 7 for the slots, 6
// * 14 for the garrison and 1 for visitable. That fits the 184 bits of a 23-byte record with 6 to
// spare, so a wider field may need a larger CityRecord::Size, and records already saved would no
// longer read back.
constexpr u8 PopulationBits = 8;
constexpr u8 FlagBits = 1;
constexpr u8 TaskBits = 3;
constexpr u8 ProgressBits = 2;
// Three bits hold 0 to 7, exactly the eight slots, so a task slot that was read can index them
// without a range test.
constexpr u8 TaskSlotBits = 3;
constexpr u8 BuildingBits = 5;
constexpr u8 UnitBits = 5;
// Leaves 0 to 2 for human players, as 3 is NoHumanSlot.
constexpr u8 HumanSlotBits = 2;
constexpr u8 LevelBits = 2;
constexpr u8 ExperienceBits = 5;
constexpr u8 StrengthBits = 4;

// Two bits could also carry a 3, which Check refuses.
constexpr u32 HighestLevel = 2;
constexpr u32 NoUnit = static_cast<u32>(UnitTypes::Empty);

bool IsUnitType(u32 type) { return type < static_cast<u32>(UnitTypes::Count); }
// NoSlot is no building type here, so callers that allow a missing slot test for it first.
bool IsBuildingType(u32 type) { return type < BuildingTypes::Count && type != BuildingTypes::NoSlot; }
// A building that can stand in a slot and be built or raised (not an empty slot).
bool IsRealBuilding(u32 type) { return IsBuildingType(type) && type != BuildingTypes::EmptyBuildingSlot; }

// Builds the message in the order name, value, problem, as in "owner 7 names no player".
std::string Field(const std::string& name, u32 value, const char* problem)
{
    return name + " " + std::to_string(value) + " " + problem;
}
} // namespace

// Copies the city into plain 32-bit fields without changing it. Nothing is narrowed here; that
// happens when Write cuts each field to its width.
CityRecord CityRecord::Of(const City& city)
{
    PlayersManager* players = PlayersManager::Instance();
    CityRecord record;
    record.owner = static_cast<u32>(players->IndexOfNation(city.Owner()));
    record.population = city.Population();
    record.locked = (city.Flags() & CityFlags::Locked) != 0;
    // The record has no room for a repetition that waits unpaid (it would read back as a paid,
    // running recruitment): such a city is saved without its task, which has taken nothing.
    const bool task = !city.RecruitWaitsUnpaid();
    record.task = static_cast<u32>(task ? city.Task() : NoTask);
    record.taskProgress = task ? city.TaskProgress() : 0;
    record.taskSlot = city.TaskSlot();
    record.taskBuilding = city.TaskBuilding();
    record.taskUnit = task ? static_cast<u32>(city.TaskUnit()) : NoUnit;
    record.computerRecruit = task && city.RecruitOrderedByComputer();
    record.repeatRecruit = task && city.RecruitRepeats();
    const std::vector<Player*>& spies = city.SpiedBy();
    // Only the first two spies fit. Places left over keep NoHumanSlot from the defaults.
    for (std::size_t i = 0; i < SpiedBySlots && i < spies.size(); ++i)
        record.spiedBy[i] = static_cast<u32>(players->HumanSlotOf(spies[i]));
    // A slot without a building object keeps its default type, NoSlot.
    for (u8 slot = 0; slot < Slots; ++slot)
        if (const Building* building = city.BuildingAt(slot))
            record.slots[slot] = {building->Type(), building->Level()};
    const std::vector<UnitLite*>& units = city.Garrison()->Units();
    // Units past the sixth are not recorded, and unused places keep the type for no unit.
    for (std::size_t i = 0; i < GarrisonUnits && i < units.size(); ++i)
        record.garrison[i] = {static_cast<u32>(units[i]->type), units[i]->experience, units[i]->strength};
    record.visitable = city.IsVisitable();
    return record;
}

// There are no counts or markers in the stream: empty slots and unit places are written too, so
// the length is fixed. Read must take the same fields in the same order and widths, or everything
// after the first difference is misread.
void CityRecord::Write(Serializable& stream) const
{
    stream.WriteBits(owner, OwnerBits);
    stream.WriteBits(population, PopulationBits);
    stream.WriteBits(locked ? 1 : 0, FlagBits);
    stream.WriteBits(task, TaskBits);
    stream.WriteBits(taskProgress, ProgressBits);
    stream.WriteBits(taskSlot, TaskSlotBits);
    stream.WriteBits(taskBuilding, BuildingBits);
    stream.WriteBits(taskUnit, UnitBits);
    stream.WriteBits(computerRecruit ? 1 : 0, FlagBits);
    stream.WriteBits(repeatRecruit ? 1 : 0, FlagBits);
    for (u32 slot : spiedBy)
        stream.WriteBits(slot, HumanSlotBits);
    for (const Slot& slot : slots) {
        stream.WriteBits(slot.type, BuildingBits);
        stream.WriteBits(slot.level, LevelBits);
    }
    for (const Unit& unit : garrison) {
        stream.WriteBits(unit.type, UnitBits);
        stream.WriteBits(unit.experience, ExperienceBits);
        stream.WriteBits(unit.strength, StrengthBits);
    }
    stream.WriteBits(visitable ? 1 : 0, FlagBits);
}

// Takes the values as they come. Whether the stream ran short and whether the values make sense is
// asked afterwards by Deserialize, through StreamFailed and Check.
void CityRecord::Read(Serializable& stream)
{
    owner = stream.ReadBits(OwnerBits);
    population = stream.ReadBits(PopulationBits);
    locked = stream.ReadBits(FlagBits) == 1;
    task = stream.ReadBits(TaskBits);
    taskProgress = stream.ReadBits(ProgressBits);
    taskSlot = stream.ReadBits(TaskSlotBits);
    taskBuilding = stream.ReadBits(BuildingBits);
    taskUnit = stream.ReadBits(UnitBits);
    computerRecruit = stream.ReadBits(FlagBits) == 1;
    repeatRecruit = stream.ReadBits(FlagBits) == 1;
    for (u32& slot : spiedBy)
        slot = stream.ReadBits(HumanSlotBits);
    for (Slot& slot : slots) {
        slot.type = stream.ReadBits(BuildingBits);
        slot.level = stream.ReadBits(LevelBits);
    }
    for (Unit& unit : garrison) {
        unit.type = stream.ReadBits(UnitBits);
        unit.experience = stream.ReadBits(ExperienceBits);
        unit.strength = stream.ReadBits(StrengthBits);
    }
    visitable = stream.ReadBits(FlagBits) == 1;
}

// Stops at the first problem found. ApplyRecord and DerivedTaskDuration rely on these tests, since
// they look up players and buildings without testing for null.
std::string CityRecord::Check(u8 players, u8 humans) const
{
    // Indexes run from 0, so with four players an owner of 4 is already refused.
    if (owner >= players)
        return Field("owner", owner, "names no player");
    // The mark for no one passes before the range test. With one human player, only 0 and that
    // mark are accepted.
    for (u32 slot : spiedBy)
        if (slot != NoHumanSlot && slot >= humans)
            return Field("spied-by", slot, "names no human player");
    for (u8 i = 0; i < Slots; ++i) {
        const std::string name = "slot " + std::to_string(i);
        if (slots[i].type != BuildingTypes::NoSlot && !IsBuildingType(slots[i].type))
            return Field(name + " building", slots[i].type, "is no building type");
        if (slots[i].level > HighestLevel)
            return Field(name + " level", slots[i].level, "is above 2");
    }
    // Three bits can hold up to 7; task numbers above RecruitmentTask are refused before
    // ApplyRecord casts them to CityTask.
    if (task > RecruitmentTask)
        return Field("task kind", task, "is no task");
    if (taskBuilding != BuildingTypes::NoSlot && !IsBuildingType(taskBuilding))
        return Field("task building", taskBuilding, "is no building type");
    if (taskUnit != NoUnit && !IsUnitType(taskUnit))
        return Field("task unit", taskUnit, "is no unit type");
    // DerivedTaskDuration reads the type and level of the building in this slot, so an upgrade of
    // an empty or missing slot must not get that far.
    if (task == UpgradeTask && !IsRealBuilding(slots[taskSlot].type))
        return Field("task slot", taskSlot, "holds no building to upgrade");
    // NoSlot passed the general test above because a city without construction may carry it. A
    // running construction needs a real building.
    if (task == ConstructionTask && !IsRealBuilding(taskBuilding))
        return Field("task building", taskBuilding, "cannot be built");
    if (task == RecruitmentTask && !IsUnitType(taskUnit))
        return Field("task unit", taskUnit, "cannot be recruited");
    for (u8 i = 0; i < GarrisonUnits; ++i)
        if (garrison[i].type != NoUnit && !IsUnitType(garrison[i].type))
            return Field("garrison unit " + std::to_string(i) + " type", garrison[i].type, "is no unit type");
    return {};
}

// --- The city's side -----------------------------------------------------------------------

const u8* City::Serialize(u16& size)
{
    size = CityRecord::Size;
    // The city is its own stream: this readies the buffer that Write fills, and the pointer
    // returned leads into that buffer, not to a copy for the caller to free.
    Allocate(CityRecord::Size);
    CityRecord::Of(*this).Write(*this);
    return Buffer().data();
}

// An image longer than a record is accepted and its rest ignored. On false the city's game values
// are untouched, although its stream may already hold the new image.
bool City::Deserialize(std::vector<u8> image)
{
    if (image.size() < CityRecord::Size)
        return false;
    Attach(std::move(image));
    CityRecord record;
    record.Read(*this);
    const PlayersManager* players = PlayersManager::Instance();
    // A record read from a failed stream is refused before its fields are looked at.
    if (StreamFailed() ||
        !record.Check(players->PlayerCount(), static_cast<u8>(players->HumanPlayers().size())).empty())
        return false;
    ApplyRecord(record);
    return true;
}

// Expects a record that has passed Check, as the owner index is looked up and used without a test.
void City::ApplyRecord(const CityRecord& record)
{
    PlayersManager* players = PlayersManager::Instance();
    // A change of owner while loading leaves the map sprites alone, and comes first: it cancels the
    // old task, empties the garrison and locks the city, all of which the record then overwrites.
    loading_ = true;
    const NationId nation = players->PlayerAt(static_cast<u8>(record.owner))->NationId();
    // When the owner stays the same there is no transfer, so the steps below must replace the old
    // task, buildings and garrison by themselves.
    if (nation != owner_)
        CitiesManager::Instance()->TransferCity(nation, this, false, false, true);
    population_ = static_cast<u8>(record.population);
    SetFlag(CityFlags::Locked, record.locked);
    task_ = static_cast<CityTask>(record.task);
    taskProgress_ = static_cast<u8>(record.taskProgress);
    taskSlot_ = static_cast<u8>(record.taskSlot);
    taskBuilding_ = record.taskBuilding;
    taskUnit_ = static_cast<UnitTypeId>(record.taskUnit);
    SetFlag(CityFlags::ComputerRecruit, record.computerRecruit);
    SetFlag(CityFlags::RepeatRecruit, record.repeatRecruit);
    spiedBy_.clear();
    for (u32 slot : record.spiedBy)
        if (slot != CityRecord::NoHumanSlot)
            AddSpiedBy(players->HumanAt(static_cast<u8>(slot)));
    // Must come before the duration, which for an upgrade depends on the level of the building in
    // the task's slot.
    RebuildSlots(record);
    // The duration is not in the record; it is worked out again from the task fields set above.
    taskDuration_ = DerivedTaskDuration();
    // Clears the units of a city that kept its owner too, or the saved ones would be added to
    // them.
    garrison_->DeleteAllUnits(false);
    for (const CityRecord::Unit& unit : record.garrison)
        if (unit.type != static_cast<u32>(UnitTypes::Empty))
            garrison_->AddUnit(std::make_unique<UnitLite>(owner_, static_cast<UnitTypeId>(unit.type),
                                                          static_cast<u8>(unit.experience),
                                                          static_cast<u8>(unit.strength)),
                               true);
    // A full garrison holds back a repeated recruitment; the mark is not saved but follows from it.
    SetFlag(CityFlags::RecruitWaiting, IsGarrisonFull() && task_ != NoTask);
    // CityRecord::Of drops a task that waits unpaid, so any task that comes from a record has been
    // paid.
    recruitUnpaid_ = false;
    SetFlag(CityFlags::Visitable, record.visitable);
    loading_ = false;
}

// Each old building drops its sprite before it is freed. Every slot then gets a layout entry, also
// those whose type is NoSlot, and InstallSlots takes the whole layout at once.
void City::RebuildSlots(const CityRecord& record)
{
    std::array<BuildingLevel, SlotCount> layout;
    for (u8 slot = 0; slot < SlotCount; ++slot) {
        if (slots_[slot])
            slots_[slot]->DestroySprite();
        slots_[slot].reset();
        layout[slot] = {record.slots[slot].type, static_cast<u8>(record.slots[slot].level)};
    }
    InstallSlots(layout);
}

// An upgrade takes the time of the next level, so a building at level 1 is timed by level 2, while
// a construction uses level 0. Recruitment takes its time from the unit's cost and passes false to
// TaskTime. Without a task the result is 0.
u8 City::DerivedTaskDuration() const
{
    CitiesManager* cities = CitiesManager::Instance();
    BuildingLevelCost cost;
    switch (task_) {
    case UpgradeTask: {
        const Building* building = BuildingAt(taskSlot_);
        cities->GetBuildingCost(cost, building->Type(), static_cast<u8>(building->Level() + 1), false);
        return TaskTime(cost.time, true);
    }
    case ConstructionTask:
        cities->GetBuildingCost(cost, taskBuilding_, 0, false);
        return TaskTime(cost.time, true);
    case RecruitmentTask: {
        UnitCost unitCost;
        cities->GetUnitCost(unitCost, this, taskUnit_);
        return TaskTime(unitCost.time, false);
    }
    case NoTask: break;
    }
    return 0;
}
