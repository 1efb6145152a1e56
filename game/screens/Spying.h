#pragma once
// What every spy mission sent from the map shares besides its price and draw (SpyMission): a
// computer victim's anger at a caught human spy and the cards.
#include "campaign/CampaignIds.h"
#include "core/Types.h"
#include "screens/SpyMission.h"
#include "ui/UiCallback.h"

class Player;

// A human spy caught by a computer player lowers that player's relation to the spy (the more for
// a mission on a whole nation); then the failure card.
void ReportCaughtSpy(const Player& spy, PlayerIndex victim, SpyMission::Kind kind);
// The success card; closing it shows what the spies found (then).
void ReportSpySuccess(UiCallback then);
// Every city of the owner is revealed to the viewer already.
bool OwnerCitiesAllRevealedTo(NationId owner, Player* viewer);
