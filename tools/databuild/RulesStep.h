#pragma once
#include "databuild/BuildStep.h"
#include "databuild/RulesSource.h"

#include <string>
#include <vector>

namespace databuild {

// Builds the rules files of the Root package from data/rules/: the rules schema "test.sch" and
// the costs file "schema.cfg" from buildings.txt, units.txt and battlegrounds.txt, after
// checking their limits and texts (RulesCheck.h), and the balance file "params.cfg" as it
// stands once it parses with both of its sections.
void BuildRules(const BuildContext& context, OutputSet& output);

// The rules schema in the game's binary layout.
std::vector<u8> WriteRulesSchema(const RulesSource& rules);
// The costs file: every unit with its cost, population, time and recruiting buildings, and
// every building level; the unique buildings share one block under the empty slot's id 15.
std::string WriteCostsFile(const RulesSource& rules);

} // namespace databuild
