#pragma once
// Queued campaign actions: the map screen starts the front one on each update until it reports
// started, then polls it until it is done. The end of a turn and the autosave before it are
// actions too.
#include "core/Types.h"

class CampaignMapScreen;

class CampaignAction {
public:
    virtual ~CampaignAction() = default;
    virtual bool IsDone() = 0;
    virtual bool EndsTurn() { return false; }
    virtual bool Start() = 0;
    bool started = false;
};

// Hands the turn to the next living player.
class EndTurnAction : public CampaignAction {
public:
    explicit EndTurnAction(CampaignMapScreen* screen) : screen_(screen) {}
    bool IsDone() override { return true; }
    bool EndsTurn() override { return true; }
    bool Start() override;

private:
    CampaignMapScreen* screen_;
};

// Saves the game in the current slot before a human's turn ends.
class AutoSaveAction : public CampaignAction {
public:
    explicit AutoSaveAction(CampaignMapScreen* screen) : screen_(screen) {}
    bool IsDone() override { return true; }
    bool Start() override;

private:
    CampaignMapScreen* screen_;
};
