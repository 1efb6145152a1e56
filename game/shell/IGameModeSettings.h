#pragma once
// What the shell and the interface kit read of the game-mode settings: the turn timer that a switch
// of screens pauses and resumes, and the game mode and difficulty of each save slot that the slot
// labels name. The settings record implements it and hands itself in through SetAccessor when it
// is part of the program; without it no turn has a time limit and every slot reads as empty.
#include "core/HandedIn.h"
#include "core/Types.h"

class IGameModeSettings : public HandedIn<IGameModeSettings> {
public:
    static constexpr u8 SlotCount = 6;

    virtual ~IGameModeSettings() = default;

    virtual bool HasTurnTimeLimit() const { return false; }
    virtual void PauseTurnTimer() {}
    virtual void ResumeTurnTimer() {}
    // 0 none, 1 campaign, 2 quick campaign, 3 hot-seat campaign.
    virtual u32 SlotGameMode(u8) const { return 0; }
    // 0 easy, 1 normal, 2 hard.
    virtual u32 SlotDifficulty(u8) const { return 1; }

    // Get() gives the settings handed in (created on first use, as they are); without them an
    // instance of this class itself, with the answers above.
};
