#pragma once
// Automatic resolution: all units of two groups fight in random pairs, pass after pass, with the
// dice exchanges of a played battle, until one group has no living unit.
#include "core/Types.h"

#include <vector>

class Army;
class BattleUnit;

using BattleUnitList = std::vector<BattleUnit*>;

// When both armies are given the two groups are made from them (and the lists are ignored): the
// survivors keep the strength they had, the fallen leave their army (notify is passed to the
// army) and the killers gain experience. Otherwise the two lists fight as they are, their units'
// strengths, kills and ammunition changing as in a played battle. The favoured group's attacks
// use the given hit chance, the other's the default one. Every exchange is fought on terrain;
// 666 takes it from a campaign terrain below 7 (5 and 6 become 0).
void AutoResolveBattle(Army* armyA, Army* armyB, BattleUnitList* unitsA, BattleUnitList* unitsB, i8 favouredGroup,
                       u8 chance, i32 terrain, u32 campaignTerrain, u8 notify);

// Deletes every unit of the list and empties it.
void DeleteBattleUnits(BattleUnitList& units);
