/*
 * Brings a two-player battle to its first turn and leaves it busy enough to measure. Show sets up
 * the players, armies and screen, closes each hand-over card before it finishes that deployment,
 * and lets some turns pass. SelectAndShoot then checks the state reached and starts the moving
 * parts.
 */
#include "BattleFrameScene.h"

#include "GameRun.h"

#include "battle/BattleGround.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleTerrainInfo.h"
#include "battle/BattleScreen.h"
#include "campaign/Army.h"
#include "campaign/PlayersManager.h"
#include "campaign/UnitLite.h"
#include "core/GameRandom.h"
#include "ui/GameStateManager.h"
#include "ui/RUSureDialog.h"
#include "ui/TutorialHints.h"

#include <cstdio>

namespace {
constexpr u32 Seed = 25;
constexpr UnitTypeId FirstTypes[] = {0, 3, 5, 8, 12, 20};
constexpr UnitTypeId SecondTypes[] = {1, 4, 6, 10, 14, 21};
constexpr u8 FullStrength = 10;
constexpr int TurnsToSettle = 10;

template <std::size_t N>
std::unique_ptr<Army> MakeArmy(NationId owner, const UnitTypeId (&types)[N])
{
    auto army = std::make_unique<Army>(owner, false, 0);
    for (UnitTypeId type : types)
        army->AddUnit(std::make_unique<UnitLite>(owner, type, 0, FullStrength), true);
    return army;
}

// The reachable free cell farthest from the unit's own.
BattleCell* FarthestReach(BattleGround& ground, BattleCell* from)
{
    // Relies on the reach marks, so the unit must have been selected for its move first. Only a
    // strictly greater distance replaces the best cell, so the first of equals wins; null means
    // that no free cell is reachable.
    BattleCell* best = nullptr;
    ground.ForEachCell([&](BattleCell& cell) {
        if (cell.Reachable() && !cell.unit &&
            (!best || ground.StepDistance(from, &cell) > ground.StepDistance(from, best)))
            best = &cell;
    });
    return best;
}
} // namespace

BattleFrameScene::BattleFrameScene()
{
    template_.mode = 1;
    template_.rivers = 1;
    template_.shares = {{.terrain = 0, .percent = 60}, {.terrain = 2, .percent = 25}, {.terrain = 4, .percent = 15}};
}

BattleFrameScene::~BattleFrameScene() = default;

bool BattleFrameScene::Show(GameRun& run)
{
    // Seeded before the armies, the screen and its field are made, so that each run builds them
    // from the same random state.
    GameRandom::Seed(Seed);
    TutorialHints::Instance()->SetEnabled(0);
    PlayersManager* players = PlayersManager::Instance();
    for (NationId nation : {NationId{0}, NationId{1}}) {
        players->AddComputerPlayer(nation, true);
        // Both nations end up human, which makes this a hot-seat battle with a hand-over card for
        // each deployment.
        players->MakeHuman(players->PlayerByNation(nation));
    }
    first_ = MakeArmy(0, FirstTypes);
    second_ = MakeArmy(1, SecondTypes);
    // The screen gets plain pointers to the armies, which this scene goes on owning, and the
    // creator gets a pointer to the scene's template_.
    screen_ = new BattleScreen(first_.get(), second_.get(), std::make_unique<GeneratedBattleGroundCreator>(&template_), 1);
    GameStateManager::Instance()->Push(screen_);
    if (!run.Turn())
        return false;
    // Each player takes the seat behind a hand-over card before deploying.
    for (int deployment = 0; deployment < 2; ++deployment) {
        if (!run.CloseDialog(GameRun::DialogKey::Enter)) {
            std::fprintf(stderr, "The hand-over card before deployment %d did not close\n", deployment + 1);
            return false;
        }
        screen_->FinishDeployment();
    }
    for (int i = 0; i < TurnsToSettle; ++i) {
        if (!run.Turn())
            return false;
    }
    return SelectAndShoot();
}

bool BattleFrameScene::SelectAndShoot()
{
    BattleGround& ground = *screen_->Ground();
    // The size checks also cover the indexing below, which takes units 0 and 1 of the first army
    // and unit 0 of the second.
    if (screen_->GetPhase() != BattleScreen::Battle || screen_->FirstArmyUnits().size() != 6 ||
        screen_->SecondArmyUnits().size() != 6) {
        std::fprintf(stderr, "The battle did not reach its first turn with six units a side\n");
        return false;
    }
    if (RUSureDialog::Instance()->IsShown()) {
        std::fprintf(stderr, "A card hides the battle's first turn\n");
        return false;
    }
    BattleUnit* unit = screen_->FirstArmyUnits()[0];
    ground.SelectUnitForMove(unit, unit->RemainingMoves());
    BattleCell* destination = FarthestReach(ground, unit->Cell());
    if (!destination) {
        std::fprintf(stderr, "The selected unit can reach no cell\n");
        return false;
    }
    ground.ShowPath(unit->Cell(), destination, unit);
    BattleCell* shooter = screen_->FirstArmyUnits()[1]->Cell();
    BattleCell* target = screen_->SecondArmyUnits()[0]->Cell();
    // Each new arrow also sends the terrain panel the other way, so that a panel slides too.
    BattleTerrainInfo* panel = &screen_->Panels()->TerrainInfo();
    // Passes itself to Launch as the callback, so that each flight starts the next one. It reaches
    // itself through this, because relaunch_ is not yet filled when the lambda is made; the scene
    // must therefore stay alive while arrows fly.
    relaunch_ = [this, &ground, shooter, target, panel] {
        if (panel->Collapsed())
            panel->StartShowing();
        else
            panel->StartHiding();
        ground.Projectile().Launch(*shooter, *target, relaunch_);
    };
    // The first arrow is launched by hand; from then on the callback keeps the chain going.
    relaunch_();
    return true;
}
