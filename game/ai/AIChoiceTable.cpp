/*
 * Fills a table of building goals once, on first use, and afterwards only reads it. The
 * constructor completes one step, copies it to the next without one type and then appends further
 * goals, so the order of its calls decides both the contents and the build order. Lookups by
 * position are bounds-checked and answer an empty list or 0 outside the table, while plans are
 * picked with draws from GameRandom.
 */
#include "ai/AIChoiceTable.h"

#include "core/GameRandom.h"

#include <algorithm>

namespace {
using namespace BuildingTypes;
// Rows are groups and columns choices; 0 marks a choice the group does not have. The counts must
// agree with the steps the constructor fills, and ChoiceCounts with the nonzero entries of each
// row.
constexpr u8 StepCounts[AIChoiceTable::Groups][AIChoiceTable::MaxChoices] = {{3, 0, 0}, {2, 2, 3}};
constexpr u8 ChoiceCounts[AIChoiceTable::Groups] = {1, 3};
// Percent of plans taken from group 1.
constexpr u32 GroupOneChance = 70;
constexpr i32 PassOverScore = -9;
// Shared empty lists, so that lookups outside the table can still return a reference that outlives
// the call.
const std::vector<BuildingLevel> NoGoals;
const std::vector<u32> NoTypes;
} // namespace

const AIChoiceTable& AIChoiceTable::Instance()
{
    static const AIChoiceTable table;
    return table;
}

AIChoiceTable::AIChoiceTable()
{
    AddGoals(0, 0, 0, {{TownHall, 0}, {Quarry, 0}, {Market, 0}, {Mine, 0}, {Houses, 0}, {Barracks, 0}, {Houses, 1},
                       {Quarry, 1}, {Barracks, 1}, {TownHall, 1}, {Blacksmith, 0}, {Houses, 2}, {Market, 1},
                       {TownHall, 2}, {Inn, 0}, {Inn, 1}, {Inn, 2}, {Barracks, 2}, {Blacksmith, 1}, {Mine, 1},
                       {Mine, 2}, {Market, 2}});
    // Step 0 must be complete here, since goals added to it later would not reach step 1. Step 1
    // keeps all its goals but the inn's and gets the unique building's levels at the end.
    NextStepWithout(0, 0, 0, Inn);
    AddLevels(0, 0, 1, UniqueBuilding, {0, 1, 2});
    NextStepWithout(0, 0, 1, Quarry);
    AddLevels(0, 0, 2, Fortification, {0, 1, 2});

    AddGoals(1, 0, 0, {{TownHall, 0}, {Quarry, 0}, {Market, 0}, {Mine, 0}, {Houses, 0}, {Barracks, 0}, {Quarry, 1},
                       {Barracks, 1}, {Market, 1}, {TownHall, 1}, {Blacksmith, 0}, {Houses, 1}, {Barracks, 2},
                       {Houses, 2}, {Blacksmith, 1}, {Mine, 1}, {TownHall, 2}, {UnitBuilding1, 0},
                       {UnitBuilding1, 1}, {UnitBuilding1, 2}, {Mine, 2}, {Market, 2}});
    NextStepWithout(1, 0, 0, Quarry);
    AddLevels(1, 0, 1, Well, {0, 1, 2});

    AddGoals(1, 1, 0, {{TownHall, 0}, {Quarry, 0}, {Mine, 0}, {Fortification, 0}, {Houses, 0}, {Barracks, 0},
                       {TownHall, 1}, {Market, 0}, {Houses, 1}, {Market, 1}, {Quarry, 1}, {Barracks, 1},
                       {Fortification, 1}, {Market, 2}, {Barracks, 2}, {TownHall, 2}, {Mine, 1}, {Blacksmith, 0},
                       {Houses, 2}, {Blacksmith, 1}, {Mine, 2}, {Fortification, 2}});
    NextStepWithout(1, 1, 0, Quarry);
    AddLevels(1, 1, 1, UnitBuilding1, {0, 1, 2});

    AddGoals(1, 2, 0, {{TownHall, 0}, {Quarry, 0}, {Market, 0}, {Houses, 0}, {Fortification, 0}, {Houses, 1},
                       {Barracks, 0}, {Houses, 2}, {Market, 1}, {TownHall, 1}, {IronMine, 0}, {Quarry, 1},
                       {TownHall, 2}, {UnitBuilding1, 0}, {UnitBuilding1, 1}, {Fortification, 1},
                       {Fortification, 2}, {Market, 2}, {Barracks, 1}});
    // The iron mine leaves the plan after step 0 and returns at all three levels in step 2, where
    // AddLevels sets its membership byte again.
    NextStepWithout(1, 2, 0, IronMine);
    AddGoals(1, 2, 1, {{Blacksmith, 0}, {UnitBuilding1, 2}, {Barracks, 2}, {Blacksmith, 1}});
    NextStepWithout(1, 2, 1, Quarry);
    AddLevels(1, 2, 2, IronMine, {0, 1, 2});
}

const AIChoiceTable::Step* AIChoiceTable::At(u8 group, u8 choice, u8 step) const
{
    if (group >= Groups || choice >= MaxChoices || step >= MaxSteps)
        return nullptr;
    // Positions are flattened by group, then choice, then step: group 1, choice 2, step 0 is (1 *
    // 3 + 2) * 3 + 0 = 15 of 18 slots. A slot inside the bounds that was not filled holds empty
    // lists.
    return &steps_[(group * MaxChoices + choice) * MaxSteps + step];
}

AIChoiceTable::Step& AIChoiceTable::Mutable(u8 group, u8 choice, u8 step)
{
    // The position is not checked. Only the constructor's helpers come here, and the last step
    // they copy from is 1, so step + 1 stays below MaxSteps.
    return steps_[(group * MaxChoices + choice) * MaxSteps + step];
}

void AIChoiceTable::AddGoal(u8 group, u8 choice, u8 step, u32 type, u8 level)
{
    Step& at = Mutable(group, choice, step);
    at.goals.push_back({type, level});
    // One byte covers all levels of a type, so a repeated type leaves it at 1.
    if (type < TypeValues)
        at.members[type] = 1;
}

void AIChoiceTable::AddGoals(u8 group, u8 choice, u8 step, std::initializer_list<BuildingLevel> goals)
{
    for (const BuildingLevel& goal : goals)
        AddGoal(group, choice, step, goal.type, goal.level);
}

void AIChoiceTable::AddLevels(u8 group, u8 choice, u8 step, u32 type, std::initializer_list<u8> levels)
{
    for (u8 level : levels)
        AddGoal(group, choice, step, type, level);
}

void AIChoiceTable::CopyStep(u8 group, u8 choice, u8 step)
{
    const Step& from = Mutable(group, choice, step);
    Step& to = Mutable(group, choice, static_cast<u8>(step + 1));
    // The dropped list is not copied: each step names only the type that goes when that step is
    // left.
    to.goals = from.goals;
    to.members = from.members;
}

void AIChoiceTable::DropType(u8 group, u8 choice, u8 step, u32 type)
{
    // Recorded on the step being left but erased from the following one, at every level. This has
    // to run after CopyStep, which would otherwise bring the goals back.
    Mutable(group, choice, step).dropped.push_back(type);
    Step& next = Mutable(group, choice, static_cast<u8>(step + 1));
    std::erase_if(next.goals, [type](const BuildingLevel& goal) { return goal.type == type; });
    if (type < TypeValues)
        next.members[type] = 0;
}

void AIChoiceTable::NextStepWithout(u8 group, u8 choice, u8 step, u32 type)
{
    CopyStep(group, choice, step);
    DropType(group, choice, step, type);
}

u8 AIChoiceTable::ChoiceCount(u8 group) const
{
    return group < Groups ? ChoiceCounts[group] : 0;
}

u8 AIChoiceTable::StepCount(u8 group, u8 choice) const
{
    return group < Groups && choice < MaxChoices ? StepCounts[group][choice] : 0;
}

const std::vector<BuildingLevel>& AIChoiceTable::List(u8 group, u8 choice, u8 step) const
{
    const Step* at = At(group, choice, step);
    return at ? at->goals : NoGoals;
}

const std::vector<u32>& AIChoiceTable::Dropped(u8 group, u8 choice, u8 step) const
{
    const Step* at = At(group, choice, step);
    return at ? at->dropped : NoTypes;
}

u8 AIChoiceTable::Contains(u32 type, u8 group, u8 choice, u8 step) const
{
    const Step* at = At(group, choice, step);
    return at && type < TypeValues ? at->members[type] : 0;
}

void AIChoiceTable::RandomPlan(u8& group, u8& choice, u8& step) const
{
    // Draws 0 to 69 take group 1, 70 to 99 group 0.
    group = GameRandom::NextBelow(100) < GroupOneChance ? 1 : 0;
    choice = static_cast<u8>(GameRandom::NextBelow(ChoiceCount(group)));
    step = 0;
}

void AIChoiceTable::PlanForNewCity(const std::vector<BuildingLevel>& buildings, u8& group, u8& choice, u8& step,
                                   u8 firstGroup) const
{
    for (u8 g = firstGroup; g < Groups; ++g) {
        const u8 c = static_cast<u8>(GameRandom::NextBelow(ChoiceCount(g)));
        const auto inPlan = std::count_if(buildings.begin(), buildings.end(),
                                          [&](const BuildingLevel& b) { return Contains(b.type, g, c, 0) != 0; });
        // Buildings in the plan less those outside it: 4 of 10 gives 4 - 6 = -2, and 1 of 11 gives
        // exactly -9. A city without buildings scores 0, so no group is passed over.
        const i32 score = static_cast<i8>(inPlan - (static_cast<i64>(buildings.size()) - inPlan));
        if (score < PassOverScore)
            continue;
        if (score == PassOverScore && GameRandom::Next() % 2 == 0)
            continue;
        group = g;
        choice = c;
        step = 0;
    }
}
