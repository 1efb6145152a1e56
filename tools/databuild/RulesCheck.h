#pragma once
// The limits the game's rules data must keep, checked before the rules files are written:
// what the save records and the treasury caps can hold, what the prerequisite walk needs, and
// what the unit types' fixed classes and tiers imply. Each throws BuildError saying what is
// wrong and where.
#include "databuild/LanguageSource.h"
#include "databuild/RulesSource.h"

#include <vector>

namespace databuild {

// Building types 0..14 and 17..23 with 1 to 3 levels, build and recruit times of 1 to 4 turns,
// population requirements of at most 180, prerequisites on levels that exist and without a cycle
// (also once the game's fixed corrections are applied), every price within the treasury cap its
// prerequisites guarantee, unit types 0..27 each recruited by one of the four military buildings,
// battle values consistent with the types' classes and tiers, templates for terrain kinds 0..5 whose
// shares add up to 100 percent, with at most 10 percent of river ground (share flag bit 1).
void CheckRules(const RulesSource& rules);

// Every building and unit type has its texts in the language sources: name and level texts
// (groups 1 to 4), unit name, description and class name (5 to 7), the nations of the
// per-nation tables (8) and the unit lists of the recruiting buildings (15).
void CheckRulesTexts(const RulesSource& rules, const std::vector<LanguageSource>& language);

// The treasury cap a city is sure to have once it holds every building level of the list.
u16 GuaranteedTreasuryCap(const std::vector<SchemaPrerequisite>& held);

} // namespace databuild
