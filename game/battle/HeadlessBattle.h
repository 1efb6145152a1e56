#pragma once
// A battle fought by two computer sides without a window, for tests and the benchmark: a map
// generated from a template and painted with the battle screen's canvas code (or a plain field),
// both armies deployed at random as the screen deploys them, and each side played by its own
// tactical AI, one stage per frame at a fixed frame time. The battleground's computer side
// follows the side to move, so every turn is a computer turn; side 1 opens the battle as the
// first deployer of a hot-seat battle does. One seed fights one battle: every order is logged.
#include "battle/BattleGround.h"
#include "battle/ComputerTurnOwner.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class BattleCanvas;
class FactionSpriteCache;
class TacticalAI;
struct BattleGroundTemplate;

// When a battle run stops short of its end.
struct HeadlessBattleLimits {
    u32 maxTurns = 100;
    u32 maxTurnFrames = 3000;
};

struct HeadlessBattleResult {
    u8 over = 0;          // one side has no living unit left
    i8 winner = -1;       // the side left standing; -1 while both stand
    u8 stalled = 0;       // a turn ran past its frame limit
    u8 capped = 0;        // the turn limit was reached with both sides standing
    u32 turns = 0;        // turns played, the last one included
    u32 frames = 0;
    u32 longestTurnFrames = 0;
};

// Six units of every kind of fighting: spears, swords, archers, slingers, light and heavy horse.
BattleGround::Units MakeSampleArmy();

class HeadlessBattle : public ComputerTurnOwner {
public:
    static constexpr f32 DefaultFrameMs = 16.0f;

    // Seeds the game's random generators, paints the map (null: a plain field), deploys the units
    // of each side and starts side 1's turn.
    HeadlessBattle(u32 seed, const BattleGroundTemplate* map, BattleGround::Units side0, BattleGround::Units side1,
                   f32 frameMs = DefaultFrameMs);
    ~HeadlessBattle() override;
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // One frame: the battleground (victory check, animations at the fixed frame time), one stage
    // of the moving side's AI, and the turn switch once the battleground asks for it.
    void Frame();
    // The same frame in its three parts, for a caller that times the AI's stage.
    void UpdateField();
    // The AI whose stage this frame runs; null between its turn's end and the switch, and once
    // the battle is over.
    TacticalAI* ThinkingAI() const;
    void FinishFrame();

    // Frames until a side is destroyed or a limit is reached.
    HeadlessBattleResult Run(const HeadlessBattleLimits& limits);

    void EndComputerTurn() override;
    void ComputerOrderGiven(const TacticalAction& order) override;

    // "turn side unit kind from -> to [target]" per order, cells as column,row.
    const std::vector<std::string>& OrderLog() const { return orderLog_; }
    BattleGround& Ground() const { return *ground_; }
    u8 SideToMove() const { return sideToMove_; }
    u32 Turn() const { return turn_; }

private:
    void SwitchSide();
    i8 SideStanding() const;

    std::unique_ptr<FactionSpriteCache> graphics_;
    std::unique_ptr<BattleGround> ground_;
    std::unique_ptr<BattleCanvas> canvas_;
    std::array<std::unique_ptr<TacticalAI>, 2> ais_;
    std::vector<std::string> orderLog_;
    f32 frameMs_;
    u8 sideToMove_ = 1;
    // The moving side's AI has the turn (cleared when it hands the turn back).
    u8 computerActing_ = 1;
    u32 turn_ = 1;
};
