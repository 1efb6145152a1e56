#pragma once
// What the campaign model and the computer players ask of the screen that shows the campaign: the
// players' registry offers the end of a turn when every move is done, the objectives end the
// campaign when a battle leaves a side without cities, a computer player ends its turn behind the
// actions it queued, and a saved game is loaded onto the screen's map and its human players. The
// campaign map screen implements it and hands itself in.
#include "campaign/CampaignIds.h"

class HexMap;
class Player;

class ICampaignScreen {
public:
    virtual ~ICampaignScreen() = default;

    // Offers the human player the end of the turn.
    virtual void OfferEndTurn() = 0;
    virtual void ShowCampaignEnd(bool victory, NationId nation, bool timeUp) = 0;
    // Queues the end of the current computer player's turn after its actions.
    virtual void QueueComputerEndTurn() = 0;
    virtual HexMap* GetHexMap() const = 0;
    virtual void SetHumanPlayers(Player* first, Player* second, bool noTurnStart, bool firstMoves) = 0;
};
