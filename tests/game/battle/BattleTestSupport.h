#pragma once
// Small boards and units for the battle model's tests.
#include "battle/BattleGround.h"
#include "battle/BattleUnit.h"
#include "battle/ComputerTurnOwner.h"
#include "battle/ShuffleRandom.h"
#include "campaign/GameModeSettings.h"
#include "core/GameRandom.h"
#include "frontend/GRankingManager.h"

#include <memory>

namespace battletest {

// The values of a test unit; everything not named is 0.
struct UnitValues {
    u8 side = 0;
    u32 unitClass = 0;
    u8 move = 3;
    u8 meleeVsFoot = 0;
    u8 meleeVsMounted = 0;
    u8 defence = 0;
    u8 ranged = 0;
    u8 range = 0;
    u8 ammunition = 0;
    u8 strength = 10;
    u8 ignoresTerrain = 0;
};

inline std::unique_ptr<BattleUnit> MakeUnit(const UnitValues& v)
{
    return std::make_unique<BattleUnit>(v.side, 0, v.unitClass, v.move, v.meleeVsFoot, v.meleeVsMounted, v.defence,
                                        v.ranged, v.range, v.ammunition, v.ignoresTerrain, v.strength, nullptr);
}

// A battleground against the computer on side 1, with fresh settings and seeded generators; the
// singletons the exchanges reach are deleted at the end.
class BattleBoard {
public:
    explicit BattleBoard(u8 computerSide = 1, u32 seed = 7, u8 hotSeat = 0) : ground(computerSide, hotSeat)
    {
        GameRandom::Seed(seed);
        ShuffleRandom::Seed(seed);
    }
    ~BattleBoard()
    {
        GRankingManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
    }
    BattleCell& Cell(u8 column, u8 row) { return *ground.CellAt(column, row); }
    BattleUnit& Put(u8 column, u8 row, const UnitValues& v) { return *ground.PlaceUnit(MakeUnit(v), Cell(column, row)); }

    BattleGround ground;
};

// The owner of a tactical AI under test: counts the turns handed back.
struct TurnEndCounter : ComputerTurnOwner {
    void EndComputerTurn() override { ++ends; }
    u32 ends = 0;
};

} // namespace battletest
