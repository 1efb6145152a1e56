#pragma once
// A battle on the test screen in the real game loop, played with real pointer and key events at
// the cells' positions. Players 0 and 1 hold nations 0 and 1, so the two sides are drawn from
// army atlases 8 and 9.
#include "battle/BattleSprites.h"
#include "battle/ComputerTurnFlag.h"
#include "campaign/PlayersManager.h"
#include "core/GameRandom.h"
#include "game/battle/BattleTestScreen.h"
#include "game/frontend/FrontEndFixture.h"
#include "ui/GameStateManager.h"
#include "ui/ContextMenuManager.h"
#include "shell/SpriteGroup.h"

#include <algorithm>
#include <string>

class BattlePlayFixture : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        GameRandom::Seed(11);
        PlayersManager::Instance()->AddComputerPlayer(0, true);
        PlayersManager::Instance()->AddComputerPlayer(1, true);
    }
    void TearDown() override
    {
        GameStateManager::DeleteInstance();
        ContextMenuManager::DeleteInstance();
        PlayersManager::DeleteInstance();
        ComputerTurnFlag = 0;
        FrontEndFixture::TearDown();
    }

    battletest::BattleTestScreen& Push(battletest::BattleSetup setup)
    {
        battle_ = new battletest::BattleTestScreen(std::move(setup));
        GameStateManager::Instance()->Push(battle_);
        return *battle_;
    }
    BattleGround& Ground() const { return battle_->Ground(); }
    BattleCell& Cell(u8 column, u8 row) const { return *battle_->Ground().CellAt(column, row); }

    // The middle of the cell's hex, where the player points at it.
    static Ostrel::Vector2 PointOf(const BattleCell& cell)
    {
        return {cell.X() + PixelsX(40.0f), cell.Y() + PixelsY(66.0f)};
    }
    void Pixel(Ostrel::Vector2 at, i32& px, i32& py) const { screen->WorldToPixel(at.x, at.y, px, py); }
    void ClickCell(u8 column, u8 row)
    {
        const Ostrel::Vector2 at = PointOf(Cell(column, row));
        RealClick(at.x, at.y);
    }
    void PointAt(u8 column, u8 row)
    {
        i32 px = 0;
        i32 py = 0;
        Pixel(PointOf(Cell(column, row)), px, py);
        Injector().MouseMove(px, py);
        RealFrame();
    }
    void RightClickCell(u8 column, u8 row)
    {
        PointAt(column, row);
        i32 px = 0;
        i32 py = 0;
        Pixel(PointOf(Cell(column, row)), px, py);
        Injector().ButtonDown(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_RIGHT, px, py);
        RealFrame();
    }
    // Frames until every order has played out and the input is the players' again.
    void PlayOut(u32 maxFrames = 600)
    {
        for (u32 frame = 0; frame < maxFrames; ++frame) {
            if (!ComputerTurnFlag && !Ground().Movement().IsWalking() && !Ground().Projectile().IsFlying() &&
                !Ground().TurnEnding() && battle_->Phase() == BattleGround::BattlePhase)
                return;
            Tick();
        }
        ADD_FAILURE() << "the orders did not play out";
    }
    u32 Count(SoundEffectId id) const { return static_cast<u32>(std::count(effects.begin(), effects.end(), id)); }

    battletest::BattleTestScreen* battle_ = nullptr;
};
