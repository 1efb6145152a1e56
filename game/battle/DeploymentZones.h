#pragma once
// The two deployment zones at the start of a battle: twelve cells for each side, taken row by
// row from the side's edge of the field inward. A cell qualifies when it has no river course and
// at least one neighbour. A field with fewer qualifying cells gives a smaller zone.
#include "campaign/CampaignIds.h"
#include "core/Types.h"

class BattleGround;

// Side 0 stands at the last cell of each column and moves inward (its cells carry zone side 1),
// side 1 starts at row 0 (zone side 0). Each zone is tinted in its nation's colour.
void MarkDeploymentZones(BattleGround& ground, NationId side0Nation, NationId side1Nation);
