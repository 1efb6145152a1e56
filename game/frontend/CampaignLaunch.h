#pragma once
// How the set-up pages start a new campaign: the request shows "Loading..." and the campaign map
// is pushed on the second update after it, so that the notice is drawn once before the campaign
// loads on the main thread. The page resets it each time it becomes the top screen again.
#include "core/Types.h"

class CampaignLaunch {
public:
    enum State : u8 { Idle = 0, Requested = 1, Pushing = 2 };

    // The page is active again: nothing requested.
    void Reset() { state_ = Idle; }
    // Shows the notice; the campaign named by the game-mode settings' campaign id follows.
    void Request();
    // From the page's Update: a request becomes a push on the next call, which sets the game
    // mode and pushes the campaign map of the settings' campaign as a new game.
    void Update(u32 gameMode);
    State Current() const { return state_; }

private:
    State state_ = Idle;
};
