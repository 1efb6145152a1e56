#pragma once
// Each player's targets, one registry per kind: army targets by the army's serial, city targets by
// the city's id, defend point targets by hex (column, then row). The registries own their targets;
// a target is made on first use. They are sized once per campaign by the first computer player and
// emptied when the campaign ends.
#include "ai/AITarget.h"

class ArmyTarget;
class CityTarget;
class DefendPointTarget;

// The player's target on that army (city, defend point), made and kept when missing.
ArmyTarget* ArmyTargetFor(Army* army, PlayerIndex player);
CityTarget* CityTargetFor(City* city, PlayerIndex player);
DefendPointTarget* DefendPointTargetFor(const HexCoord* hex, PlayerIndex player);

// One empty registry per player of the players manager, for each kind.
void ResizeTargetRegistries();
// Deletes every target and unsizes the registries (nothing when they are not sized).
void ClearTargetRegistries();
bool TargetRegistriesSized();

// For each computer player: every target of that kind deleted.
void DeleteArmyTargets();
void DeleteCityTargets();
void DeleteDefendPointTargets();
// For each computer player: AITarget::Reset of every target of that kind.
void ResetArmyTargets();
void ResetCityTargets();
void ResetDefendPointTargets();
void ResetAllTargets();
// For each computer player: AITarget::UpdateValue of every target of that kind.
void UpdateArmyTargetValues();
void UpdateCityTargetValues();
void UpdateDefendPointTargetValues();
void UpdateAllTargetValues();

// The targets the player holds now.
std::size_t CountTargets(PlayerIndex player);
// Deletes the player's target on that army (city), when there is one; for forgetting an army that
// left the map or a city that changed hands.
void DeleteArmyTargetOn(const Army* army, PlayerIndex player);
void DeleteCityTargetOn(const City* city, PlayerIndex player);
// The player's target on that city when there is one (no target is made).
CityTarget* FindCityTargetOn(const City* city, PlayerIndex player);
