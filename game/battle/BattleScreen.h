#pragma once
// The screen of one tactical battle between two armies: the battlefield painted by its creator,
// both armies deployed in their zones (by each human player in a hot-seat battle), turns that
// alternate between the sides with a banner naming the side that moves, the computer side played
// by the tactical AI, an optional battle time limit shown in a label, and at the end the result
// naming the winner, after which only a key or a click acts (it leaves), and the results written
// back to the two armies when the screen is popped.
//
// The screen is also the canvas the battleground generator paints on; it hands each painting
// call to its BattleCanvas.
#include "battle/BattleGround.h"
#include "battle/ComputerTurnOwner.h"
#include "battle/ICanvas.h"
#include "campaign/CampaignIds.h"
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

#include <memory>
#include <vector>

class Army;
class BattleCanvas;
class BattleGroundCreator;
class BattleInfoPanels;
class FactionSpriteCache;
class BattleTurnBanner;
class Sprite;
class SpriteGroup;
class TacticalAI;

class BattleScreen : public IGameState, public ICanvas, public ComputerTurnOwner {
public:
    enum Phase : u32 { Deployment = 0, Battle = 1, ComputerActing = 2, Leaving = 4 };

    // Takes the creator (null paints a plain field). The army whose owner is a human nation
    // (else b) is the first army; the computer plays side 1 when a is the human's, else side 0,
    // and side 0 in any hot-seat battle.
    BattleScreen(Army* a, Army* b, std::unique_ptr<BattleGroundCreator> creator, u8 hotSeat);
    ~BattleScreen() override;
    BattleScreen(const BattleScreen&) = delete;
    BattleScreen& operator=(const BattleScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override;

    void SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag) override;
    void SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge) override;
    void SetBackground(u16 terrain) override;

    // The tactical AI hands the turn back.
    void EndComputerTurn() override;
    // The bottom menu's and the dialog's entries.
    void ConfirmDeployment();
    void FinishDeployment();
    void ConfirmEndTurn();
    void EndHumanTurn();
    void ConfirmExit();
    void Leave();

    // Places up to six of the units, each at one random attempt, on the side's zone; units the
    // field has no room for stay off it. Then the keyboard cursor goes to the side's edge.
    void PlaceArmyRandomly(std::vector<std::unique_ptr<BattleUnit>>& units, u8 side);

    // State, for the owner and the tests.
    u32 GetPhase() const { return phase_; }
    u8 SideToMove() const { return sideToMove_; }
    u8 ComputerSide() const { return computerSide_; }
    u8 SecondDeployment() const { return secondDeployment_; }
    NationId HumanNation() const { return humanNation_; }
    NationId OtherNation() const { return otherNation_; }
    BattleGround* Ground() const { return ground_.get(); }
    FactionSpriteCache* Graphics() const { return graphics_.get(); }
    BattleInfoPanels* Panels() const { return panels_.get(); }
    TacticalAI* AI() const { return ai_.get(); }
    const BattleTurnBanner* Banner() const { return banner_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& TimerLabel() const { return timerLabel_; }
    // The lines naming the winner and the plate they stand on under the result picture; empty
    // until the battle is decided.
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& ResultCaption() const { return resultCaption_; }
    const Sprite* ResultPlate() const { return resultPlate_.get(); }
    const std::vector<BattleUnit*>& FirstArmyUnits() const { return firstUnits_; }
    const std::vector<BattleUnit*>& SecondArmyUnits() const { return secondUnits_; }

private:
    bool HumanToMove() const { return sideToMove_ != computerSide_; }
    void MakeUnits(Army* army, u8 side, u8 hidden, std::vector<std::unique_ptr<BattleUnit>>& made,
                   std::vector<BattleUnit*>& observed);
    void PlaceArmy(std::vector<std::unique_ptr<BattleUnit>>& units, std::vector<BattleUnit*>& observed, u8 side);
    void MarkStillLayers();
    // Once the battle is decided: only a key or a click acts (it leaves), the winner is named.
    void ShowDecision();
    void ShowWinner();
    void RemoveResult();
    void CreateTimerLabel();
    void RunBattleTimer();
    void UpdateTimerLabel();
    void SwitchSide();
    void AnnounceTurn();
    void StartBattle();
    void StartComputerTurn();
    // In a hot-seat battle the computer side is always the side not moving.
    void FollowSideToMove();
    bool OrderPlaying() const;
    bool OverCycleButton(f32 x, f32 y) const;
    void HandlePointer(f32 x, f32 y);
    NationId NationOfSide(u32 side) const;
    // A hot-seat deployment starts behind a card that hands the seat to the deploying player.
    void HandOverDeployment();

    std::unique_ptr<FactionSpriteCache> graphics_;
    std::unique_ptr<SpriteGroup> background_;
    NationId humanNation_;
    NationId otherNation_;
    u32 phase_ = Deployment;
    u8 sideToMove_;
    u8 computerSide_;
    // The first army's side, 1 unless the computer plays side 1.
    u8 firstSide_;
    Army* firstArmy_;
    Army* secondArmy_;
    std::vector<BattleUnit*> firstUnits_;
    std::vector<BattleUnit*> secondUnits_;
    // Units made but not yet on the field; those never placed are deleted with the screen.
    std::vector<std::unique_ptr<BattleUnit>> firstUnplaced_;
    std::vector<std::unique_ptr<BattleUnit>> secondUnplaced_;
    std::unique_ptr<BattleGround> ground_;
    std::unique_ptr<BattleGroundCreator> creator_;
    std::unique_ptr<TacticalAI> ai_;
    u8 hotSeat_;
    u8 secondDeployment_;
    std::unique_ptr<BattleInfoPanels> panels_;
    std::unique_ptr<BattleTurnBanner> banner_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> timerLabel_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> resultCaption_;
    std::unique_ptr<Sprite> resultPlate_;
    u8 decided_ = 0;
    std::unique_ptr<BattleCanvas> canvas_;
};
