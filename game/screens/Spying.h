#pragma once
// What every spy mission on the map shares: the price paid from the spy's treasury whatever the
// outcome, one draw of the game random generator deciding success, a computer victim's anger at a
// caught human spy, and the action spent under an action limit.
#include "campaign/CampaignIds.h"
#include "core/Types.h"

class Player;

// Pays the price and draws: true when the draw modulo 100 is below the chance.
bool PaySpyAndDraw(const Player& spy, u32 price, u32 chance);
// A human spy caught by a computer player lowers that player's relation to the spy (severe: a
// whole nation was spied on); then the failure card.
void ReportCaughtSpy(const Player& spy, PlayerIndex victim, bool severe);
// The success card.
void ReportSpySuccess();
void UseActionWhenLimited();
// Every city of the owner is revealed to the viewer already.
bool OwnerCitiesAllRevealedTo(NationId owner, Player* viewer);
