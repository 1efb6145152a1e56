#pragma once
// What the campaign screens ask of the front end above them: the options page the map opens,
// whether a screen on the stack is the main menu or the save slots (where leaving a campaign
// stops), and an upload of the ranking counters at a single player's turns. The front end
// implements it and hands itself in through SetAccessor when it is part of the program; without it
// there is no options page, no menu to stop at and nothing to upload.
#include "core/HandedIn.h"

class IGameState;

class IFrontEnd : public HandedIn<const IFrontEnd> {
public:
    virtual ~IFrontEnd() = default;

    // A new options page opened from the campaign map; null without a front end.
    virtual IGameState* MakeCampaignOptionsScreen() const { return nullptr; }
    virtual bool IsMainMenu(const IGameState*) const { return false; }
    virtual bool IsSlotSelection(const IGameState*) const { return false; }
    // Asks the ranking's uploader, when there is one, for an upload pass.
    virtual void FlushRanking() const {}

    // Get() gives the front end handed in; without it an instance of this class itself.
};
