#pragma once
// A battle on a fixed field, pushed into the real game loop: the battlefield with its graphics and
// panels, terrain tiles painted directly on the cells, two armies placed by hand, and input and
// update forwarded as the battle screen forwards them. The human side moves first; the computer
// side gives no orders and passes its turns at once, which keeps these turn tests about the human
// side (the battle screen's own tests meet the real tactical AI).
#include "battle/BattleGround.h"
#include "battle/BattleInfoPanels.h"
#include "battle/FactionSpriteCache.h"
#include "game/battle/BattleTestSupport.h"
#include "ui/IGameState.h"

#include <memory>
#include <vector>

class SpriteGroup;

namespace battletest {

struct CellPaint {
    u8 column;
    u8 row;
    BattleTerrainCode terrain;
    u16 frame;      // of the battle tile atlas
    u8 river = 0;   // carries a river course
    u16 piece = 0;  // the river piece shown, with river set
};

struct UnitPlacement {
    u8 column;
    u8 row;
    u32 unitType;
    UnitValues values;  // values.side is the battle side
};

struct BattleSetup {
    u8 computerSide = 0;
    u8 hotSeat = 0;
    i32 firstNation = 0;   // draws side 1
    i32 secondNation = 1;  // draws side 0
    // Cells not listed are open plain (frame 0).
    std::vector<CellPaint> terrain;
    std::vector<UnitPlacement> units;
};

class BattleTestScreen : public IGameState {
public:
    static constexpr u8 Leaving = 4;

    explicit BattleTestScreen(BattleSetup setup) : setup_(std::move(setup)) {}
    ~BattleTestScreen() override;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override;

    BattleGround& Ground() const { return *ground_; }
    FactionSpriteCache& Graphics() const { return *graphics_; }
    BattleInfoPanels& Panels() const { return *panels_; }
    u8 Phase() const { return phase_; }
    u8 SideToMove() const { return sideToMove_; }
    // The units in placement order.
    BattleUnit& Unit(std::size_t i) const { return *ground_->GetUnits()[i]; }

private:
    void PaintField();
    void PlaceUnits();
    void SwitchSide();
    void EndComputerTurn();

    BattleSetup setup_;
    std::unique_ptr<FactionSpriteCache> graphics_;
    std::unique_ptr<BattleGround> ground_;
    std::unique_ptr<BattleInfoPanels> panels_;
    std::unique_ptr<SpriteGroup> background_;
    u8 phase_ = BattleGround::BattlePhase;
    u8 sideToMove_ = 1;
};

} // namespace battletest
