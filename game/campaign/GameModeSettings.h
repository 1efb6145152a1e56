#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

#include <array>

// The game-mode settings: difficulty, turn time limit and what each save slot holds.
class GameModeSettings : public Ostrel::Singleton<GameModeSettings> {
public:
    static constexpr u8 SlotCount = 6;

    virtual ~GameModeSettings() = default;

    bool HasTurnTimeLimit() const { return turnTimeLimit > 0; }
    void PauseTurnTimer() { turnTimerPaused = 1; }
    void ResumeTurnTimer() { turnTimerPaused = 0; }
    // 0 empty, 1 campaign, 2 quick campaign, 3 hot seat.
    u32 SlotGameMode(u8 slot) const { return slotGameModes.at(slot); }
    // 0 easy, 1 normal, 2 hard.
    u32 SlotDifficulty(u8 slot) const { return slotDifficulties.at(slot); }
    u32 Difficulty() const { return difficulty; }
    void SetDifficulty(u32 value) { difficulty = value; }

    u16 turnTimeLimit = 0; // seconds; 0 means no limit
    u8 turnTimerPaused = 0;
    u32 difficulty = 1;
    std::array<u32, SlotCount> slotGameModes{};
    std::array<u32, SlotCount> slotDifficulties{};
};
