#pragma once
// The fixed catalogue of building plans the computer cities follow. A plan is a position (group,
// choice, step); group 0 has one choice, group 1 three. Each step holds its goals in build order,
// a membership byte per type value 0..27 and the types dropped when the plan moves on. Type values
// 24..27 stand for the city's unique building and the first to third entry of its unit-building
// order, which the city AI resolves.
#include "campaign/BuildingRules.h"
#include "core/Types.h"

#include <array>
#include <vector>

class AIChoiceTable {
public:
    static constexpr u8 Groups = 2;
    static constexpr u8 MaxChoices = 3;
    static constexpr u8 MaxSteps = 3;
    static constexpr u8 TypeValues = 28;
    // Placeholders in the goal lists.
    static constexpr u32 UniqueBuilding = 24;
    static constexpr u32 UnitBuilding1 = 25;
    static constexpr u32 UnitBuilding2 = 26;
    static constexpr u32 UnitBuilding3 = 27;

    // The program's one table, built on first use.
    static const AIChoiceTable& Instance();

    // 1 or 3; 0 for a group outside the table.
    u8 ChoiceCount(u8 group) const;
    // 0 for a position outside the table.
    u8 StepCount(u8 group, u8 choice) const;
    // Empty for a position without a plan.
    const std::vector<BuildingLevel>& List(u8 group, u8 choice, u8 step) const;
    const std::vector<u32>& Dropped(u8 group, u8 choice, u8 step) const;
    // 1 when the type occurs in the step's goals.
    u8 Contains(u32 type, u8 group, u8 choice, u8 step) const;
    // Two draws: group 1 at 70 in 100, then a choice of the group; step 0.
    void RandomPlan(u8& group, u8& choice, u8& step) const;
    // For each group from firstGroup to 1 a random choice, scored by how many of the city's
    // buildings its first step holds less how many it does not; a group scoring below -9 is passed
    // over, one at exactly -9 on an even draw. The last group that qualifies is the answer; the
    // outputs are left as they were when none does.
    void PlanForNewCity(const std::vector<BuildingLevel>& buildings, u8& group, u8& choice, u8& step, u8 firstGroup) const;

    AIChoiceTable(const AIChoiceTable&) = delete;
    AIChoiceTable& operator=(const AIChoiceTable&) = delete;

private:
    struct Step {
        std::vector<u32> dropped;
        std::vector<BuildingLevel> goals;
        std::array<u8, TypeValues> members{};
    };

    AIChoiceTable();
    void AddGoal(u8 group, u8 choice, u8 step, u32 type, u8 level);
    // Goals of each type at each of the levels, in order.
    void AddGoals(u8 group, u8 choice, u8 step, std::initializer_list<BuildingLevel> goals);
    void AddLevels(u8 group, u8 choice, u8 step, u32 type, std::initializer_list<u8> levels);
    void CopyStep(u8 group, u8 choice, u8 step);
    void DropType(u8 group, u8 choice, u8 step, u32 type);
    // The next step: a copy of this one without the dropped type.
    void NextStepWithout(u8 group, u8 choice, u8 step, u32 type);
    const Step* At(u8 group, u8 choice, u8 step) const;
    Step& Mutable(u8 group, u8 choice, u8 step);

    std::array<Step, Groups * MaxChoices * MaxSteps> steps_;
};
