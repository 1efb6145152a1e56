// The battle screen played as players play it: deployment by the bottom menu's button and Enter,
// the turns of a hot-seat battle and of a battle against the computer's tactical AI, the banner naming the side
// that moves, the battle time limit on the test clock, the questions that pause it, and a whole
// hot-seat battle fought by clicks until one army is gone.
#include "battle/BattleGroundCreator.h"
#include "battle/ICanvas.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleUnitStats.h"
#include "battle/TacticalAI.h"
#include "game/battle/BattleScreenFixture.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Keeps the units that stand on a cell, in their original order. The battle's unit lists also hold
// units with no cell, such as an opponent that has not deployed yet, so the tests count placed
// units through this instead of by the size of the list.
std::vector<BattleUnit*> OnField(const std::vector<BattleUnit*>& units)
{
    std::vector<BattleUnit*> placed;
    std::copy_if(units.begin(), units.end(), std::back_inserter(placed), [](BattleUnit* u) { return u->Cell(); });
    return placed;
}

// An empty list passes for either value of hidden, because all_of over nothing is true. A check
// through this function proves something only where the army is known to have units.
bool AllHidden(const std::vector<BattleUnit*>& units, u8 hidden)
{
    return std::all_of(units.begin(), units.end(), [hidden](BattleUnit* u) { return u->Hidden() == hidden; });
}

class BattleScreenTest : public BattleScreenFixture {
protected:
    GameModeSettings* Settings() const { return GameModeSettings::Instance(); }
    std::u16string TimerText() const { return screen_->TimerLabel()->GetText(); }
    // Builds the text the timer label should carry: the caption, a line break, then the number, so
    // Seconds(29) ends in "29" on its own line. The digits are widened one by one, which works
    // because ASCII characters have the same values in UTF-16.
    static std::u16string Seconds(int seconds)
    {
        std::u16string text = GameTexts::Instance()->OtherText(27);
        text += u"\n";
        for (char c : std::to_string(seconds))
            text += static_cast<char16_t>(c);
        return text;
    }
};

TEST_F(BattleScreenTest, HotSeatDeploysTwiceEachBehindAHandOverAndTheFirstDeployerMovesFirst)
{
    MakeHuman(0);
    MakeHuman(1);
    const GameTexts* texts = GameTexts::Instance();
    const auto name = [texts](NationId nation) { return std::u16string(texts->NationName(nation)); };
    // Reads both name bars afresh at each call and returns copies, so a pair taken before a
    // hand-over would not change with the labels. The left bar belongs to nation 0 and the right
    // one to nation 1 throughout this test.
    const auto bars = [this] {
        BattleInfoPanels& panels = *screen_->Panels();
        return std::pair{std::u16string(panels.LeftBanner().Name()->GetText()),
                         std::u16string(panels.RightBanner().Name()->GetText())};
    };
    BattleScreen& battle = PushBattle(1, {3, 3}, {1, 1});
    RealFrame();
    // The first player takes the seat before anything of the field shows.
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(RUSureDialog::Instance()->DimMaterial()->blend, 0) << "the field hidden, not dimmed";
    Screenshot("battle_screen_first_hand_over.png");
    // The nation whose turn it is to deploy has its name wrapped in message 93, while the other
    // bar shows the plain name. The same check is made mirrored after the first hand-over, and
    // with both names plain once the battle starts.
    EXPECT_EQ(bars(), std::pair(texts->MessageText(93, texts->NationName(0)), name(1))) << "nation 0 deploys";
    TakeSeat(0);
    EXPECT_EQ(battle.GetPhase(), BattleScreen::Deployment);
    EXPECT_EQ(battle.SideToMove(), 1);
    EXPECT_EQ(ButtonCaption(BottomMenu::Upper), GameTexts::Instance()->ButtonText(108));
    // The size is asserted before the loop over the rows, because a loop over no units would pass
    // without checking anything. It also ensures that each unit has the cell the loop
    // dereferences.
    ASSERT_EQ(OnField(battle.FirstArmyUnits()).size(), 2u);
    for (BattleUnit* unit : battle.FirstArmyUnits())
        EXPECT_LE(unit->Cell()->Row(), 2) << "side 1 stands at the top";
    EXPECT_TRUE(OnField(battle.SecondArmyUnits()).empty());
    EXPECT_TRUE(AllHidden(battle.SecondArmyUnits(), 1)) << "the opponent is not shown";

    // Ending a deployment takes two steps: the button opens a card, and Enter confirms it. Until
    // the confirmation the first player is still the one deploying.
    ClickButton(BottomMenu::Upper);
    ASSERT_TRUE(DialogOpen()) << "the deployment card";
    EXPECT_EQ(OpenCardText(), texts->MessageText(92, texts->NationName(1))) << "the other player deploys next";
    Enter();
    // The seat passes before the second player deploys.
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(RUSureDialog::Instance()->DimMaterial()->blend, 0) << "the field hidden, not dimmed";
    EXPECT_EQ(bars(), std::pair(name(0), texts->MessageText(93, texts->NationName(1)))) << "nation 1 deploys";
    TakeSeat(1);
    EXPECT_EQ(battle.GetPhase(), BattleScreen::Deployment) << "the second player deploys";
    EXPECT_EQ(battle.SideToMove(), 0);
    // Both players are human here, so this accessor gives the side opposite the mover: 1 while
    // side 0 deploys, then 0 once side 1 opens the battle. Code that reads it must not conclude
    // that a computer plays.
    EXPECT_EQ(battle.ComputerSide(), 1) << "the side not moving";
    EXPECT_EQ(Field().ComputerSide(), 1);
    EXPECT_EQ(OnField(battle.SecondArmyUnits()).size(), 2u) << "placed at random";
    // The deployment rows do not overlap: side 1 stands in rows up to 2, side 0 in rows from 5 on.
    for (BattleUnit* unit : battle.SecondArmyUnits())
        EXPECT_GE(unit->Cell()->Row(), 5);
    EXPECT_TRUE(AllHidden(battle.FirstArmyUnits(), 1));
    EXPECT_TRUE(AllHidden(battle.SecondArmyUnits(), 0));

    Enter();
    ASSERT_TRUE(DialogOpen()) << "Enter opens the same card";
    EXPECT_EQ(OpenCardText(), texts->MessageText(57)) << "the battle follows";
    // No hand-over dialog follows the second player's card. One frame after the confirmation the
    // battle phase is running, both armies are visible and the move is back with side 1.
    Enter();
    RealFrame();
    EXPECT_EQ(bars(), std::pair(name(0), name(1))) << "the bars name the nations again";
    EXPECT_EQ(battle.GetPhase(), BattleScreen::Battle);
    EXPECT_EQ(battle.SideToMove(), 1) << "the first deployer opens the battle";
    EXPECT_EQ(battle.ComputerSide(), 0);
    EXPECT_TRUE(AllHidden(battle.FirstArmyUnits(), 0));
    EXPECT_TRUE(battle.Banner()->IsShown());
    EXPECT_EQ(BannerText(), TurnOf(0));
    EXPECT_EQ(ButtonCaption(BottomMenu::Upper), GameTexts::Instance()->ButtonText(4));
    EXPECT_FALSE(BottomMenu::Instance()->InUse(BottomMenu::Middle)) << "no automatic resolution in hot seat";
    EXPECT_EQ(battle.TimerLabel(), nullptr) << "no time limit, no label";

    // Unlike the change of deployers, a change of turn in battle needs no TakeSeat: confirming the
    // question and running one frame gives the move to side 0.
    ClickButton(BottomMenu::Upper);
    ASSERT_TRUE(DialogOpen()) << "the end-turn question";
    Enter();
    RealFrame();
    EXPECT_EQ(battle.SideToMove(), 0);
    EXPECT_EQ(battle.GetPhase(), BattleScreen::Battle);
    EXPECT_EQ(BannerText(), TurnOf(1));
}

TEST_F(BattleScreenTest, AgainstTheComputerTheAIPlaysItsTurnOneStagePerFrameAndHandsTheMoveBack)
{
    MakeHuman(1); // the army of nation 0 is the computer's, as the attack mode passes them
    // The first list is nation 0's army, which the computer leads, and the second is the player's.
    // The screen gives them back the other way round: FirstArmyUnits() holds the player's six
    // units on side 1, and SecondArmyUnits() the computer's. The computer gets eight units to show
    // that two of them stay out.
    BattleScreen& battle = PushBattle(0, {3, 3, 3, 3, 3, 3, 3, 3}, {1, 1, 1, 1, 1, 1});
    RealFrame();
    EXPECT_EQ(battle.ComputerSide(), 0);
    EXPECT_EQ(battle.HumanNation(), 1);
    ASSERT_EQ(battle.FirstArmyUnits().size(), 6u);
    EXPECT_EQ(battle.FirstArmyUnits()[0]->Side(), 1);

    Enter();
    ASSERT_TRUE(DialogOpen());
    Enter();
    EXPECT_EQ(battle.SecondArmyUnits().size(), 6u) << "eight units, six reach the field";
    const std::vector<BattleUnit*> computer = OnField(battle.SecondArmyUnits());
    ASSERT_EQ(computer.size(), 6u);
    // The cells are noted after deployment and before the first frame of battle, so that the
    // distances measured later cover exactly the computer's one turn.
    std::vector<BattleCell*> startCells;
    for (BattleUnit* unit : computer)
        startCells.push_back(unit->Cell());
    const std::vector<BattleUnit*> human = OnField(battle.FirstArmyUnits());
    std::vector<BattleCell*> humanCells;
    for (BattleUnit* unit : human)
        humanCells.push_back(unit->Cell());

    std::vector<std::u16string> banners;
    // Counts the frames spent in the computer's phase. It also keeps the loop below from stopping
    // too early, since a battle phase seen before the computer has acted does not mean that its
    // turn is over.
    u32 thinking = 0;
    // The limit of 3000 frames makes a computer turn that never finishes fail in the checks below
    // instead of hanging the test run.
    for (u32 frame = 0; frame < 3000; ++frame) {
        RealFrame();
        thinking += battle.GetPhase() == BattleScreen::ComputerActing;
        // A banner is recorded only when it differs from the last one noted, so a text that stands
        // for hundreds of frames gives one entry. The list is then the order of announcements, and
        // a repeated or flickering turn would show up as extra entries.
        if (banners.empty() || banners.back() != BannerText())
            banners.push_back(BannerText());
        // The turn has come back only when four things hold: the computer has acted, the phase is
        // Battle again, no turn is still ending, and the computer's turn flag is down.
        if (thinking > 0 && battle.GetPhase() == BattleScreen::Battle && !Field().TurnEnding() && !ComputerTurnFlag)
            break;
    }
    ASSERT_FALSE(Field().BattleOver());
    EXPECT_EQ(banners, (std::vector<std::u16string>{TurnOf(0), TurnOf(1)}))
        << "the computer's turn is announced, played, then the player's";
    EXPECT_EQ(battle.SideToMove(), 1);
    EXPECT_GE(thinking, 6u * 8u) << "six orders of eight frames of thought each, one stage per frame";
    ASSERT_NE(battle.AI(), nullptr);
    EXPECT_EQ(battle.AI()->Side(), 0);
    EXPECT_EQ(battle.AI()->UnitsToAct(), 0u) << "every unit was ordered";
    EXPECT_EQ(battle.AI()->Stage(), 1) << "ready for the next turn";
    EXPECT_EQ(battle.AI()->Running(), 1);

    u32 moved = 0;
    for (std::size_t i = 0; i < computer.size(); ++i) {
        BattleUnit& unit = *computer[i];
        // A computer unit may have fallen during its own turn. The position checks make sense for
        // the living only.
        if (!unit.IsAlive())
            continue;
        ASSERT_NE(unit.Cell(), nullptr);
        // The link is checked from both ends: the unit names its cell, and that cell must name the
        // unit. A move that updated one end alone would fail here.
        EXPECT_EQ(unit.Cell()->unit, &unit);
        EXPECT_LE(Field().StepDistance(startCells[i], unit.Cell()), unit.BattleMove())
            << "unit " << i << " went no further than one move";
        // The comparison adds 1 for a unit that changed its cell. Units may stay put one by one,
        // but at least one of the six has to move.
        moved += unit.Cell() != startCells[i];
    }
    EXPECT_GT(moved, 0u) << "the computer closes in rather than passing";
    // human and humanCells were filled in the same order, so one index serves both. The fallen are
    // skipped because their cell is no longer the one they held.
    for (std::size_t i = 0; i < human.size(); ++i) {
        if (human[i]->IsAlive()) {
            EXPECT_EQ(human[i]->Cell(), humanCells[i]) << "the player's units are not the computer's to move";
        }
    }
    EXPECT_TRUE(AllHidden(battle.SecondArmyUnits(), 0));
    EXPECT_EQ(ButtonCaption(BottomMenu::Middle), GameTexts::Instance()->ButtonText(25)) << "automatic resolution";
}

// At both heights, under the frame checks.
class BattleScreenHeightsTest : public BattleScreenTest, public ::testing::WithParamInterface<i32> {
protected:
    // The height is set in the constructor because GoogleTest builds the fixture before it calls
    // SetUp, so the value is in place for whatever is set up there. The constructors of the base
    // classes have already run by then.
    BattleScreenHeightsTest() { screenHeight = GetParam(); }
    // Goes into the screenshot names, so that the run at 768 and the run at 600 do not overwrite
    // each other's pictures.
    std::string Height() const { return std::to_string(screenHeight); }
};

TEST_P(BattleScreenHeightsTest, TheAutomaticResolutionFightsTheBattleOutAndAKeyLeaves)
{
    // The checks are switched on before the battle is pushed, so they cover it from its first
    // frame. The count read at the end of the test shows that they really compared something.
    SwitchOnFrameChecks();
    MakeHuman(1);
    BattleScreen& battle = PushBattle(0, {3, 3, 3}, {3, 3, 3});
    RealFrame();
    Enter();
    Enter();
    RealFrame();
    EXPECT_EQ(battle.GetPhase(), BattleScreen::ComputerActing) << "the computer moves first";
    // Runs the computer's orders to their end. The two assertions that follow are preconditions:
    // the battle must still be open and the move must be the player's, or the button below would
    // be tested in the wrong state.
    PlayOutOrders();
    ASSERT_FALSE(Field().BattleOver());
    ASSERT_EQ(battle.SideToMove(), 1) << "the player's turn";
    // A unit of the player's selected, its reach shown, when the battle is resolved.
    BattleUnit& own = *OnField(battle.FirstArmyUnits()).front();
    // The selection is there to leave marks behind: a selected cell, its marker and the reachable
    // cells. Without it, the checks that these are cleared after the resolution would pass
    // trivially.
    Click(*own.Cell());
    ASSERT_EQ(Field().SelectedCell(), own.Cell());
    // The click and the fight are separate steps. The button is already disabled when the click
    // returns, and the outcome is asserted after the following frame.
    ClickButton(BottomMenu::Middle);
    EXPECT_FALSE(BottomMenu::Instance()->Button(BottomMenu::Middle)->IsEnabled()) << "it cannot be pressed twice";
    RealFrame();
    ASSERT_TRUE(Field().BattleOver());
    EXPECT_NE(battle.Graphics()->ResultPicture(), nullptr);
    EXPECT_FALSE(BottomMenu::Instance()->IsVisible()) << "no button acts once the battle is decided";
    // Nothing is left marked on the field, least of all the cell of a unit that fell.
    RealFrame();
    EXPECT_EQ(Field().SelectedCell(), nullptr);
    EXPECT_FALSE(battle.Graphics()->SelectionMarker()->Shape()->IsVisible());
    u32 reachable = 0;
    // Adds up the reachable flags over the whole field. A sum of 0 means that no cell is still
    // marked.
    Field().ForEachCell([&reachable](const BattleCell& cell) { reachable += cell.Reachable(); });
    EXPECT_EQ(reachable, 0u);
    Enter();
    ASSERT_TRUE(GameStateManager::Instance()->Empty());
    // The two checks belong together: one army must be empty, and the total must be above zero.
    // That rules out both an undecided end and the loss of both armies.
    EXPECT_TRUE(first_->UnitCount() == 0 || second_->UnitCount() == 0) << "one side is gone";
    EXPECT_GT(first_->UnitCount() + second_->UnitCount(), 0u);
    EXPECT_GT(frameChecks_->KeptFramesCompared(), 0u) << "frames were shown from the kept picture and compared";
}

TEST_F(BattleScreenTest, AfterTheAutomaticResolutionTheSurvivorsStandWhereTheyStoodBehindTheResult)
{
    MakeHuman(1);
    // The player's army (the second) outnumbers the computer's: the player's survivors stand.
    BattleScreen& battle = PushBattle(0, {3, 3}, {3, 3, 3, 3, 3, 3});
    RealFrame();
    Enter();
    Enter();
    RealFrame();
    PlayOutOrders();
    ASSERT_FALSE(Field().BattleOver());
    ASSERT_EQ(battle.SideToMove(), 1) << "the player's turn";
    // Both armies go into one list, and the places are noted in the same order, so units[i] and
    // before[i] describe the same unit after the resolution.
    std::vector<BattleUnit*> units = OnField(battle.FirstArmyUnits());
    for (BattleUnit* unit : OnField(battle.SecondArmyUnits()))
        units.push_back(unit);
    // The position of the picture is kept beside the cell because the two can part: a unit may
    // keep its cell while its sprite is left elsewhere.
    struct Place {
        const BattleCell* cell;
        Ostrel::Vector2 at;
    };
    std::vector<Place> before;
    for (const BattleUnit* unit : units)
        before.push_back({unit->Cell(), unit->GetSprite()->Shape()->GetPosition()});
    ClickButton(BottomMenu::Middle);
    RealFrame();
    ASSERT_TRUE(Field().BattleOver());
    // Two more frames are run after the battle is decided, so the checks look at the field as it
    // stays behind the result and not just at the frame of the decision.
    RealFrame();
    RealFrame();
    Screenshot("battle_auto_resolved.png");
    ASSERT_NE(battle.ResultPlate(), nullptr);
    u32 survivors = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const BattleUnit& unit = *units[i];
        SCOPED_TRACE(testing::Message() << "unit " << i);
        const auto& shape = unit.GetSprite()->Shape();
        // The layer is asked for the shape itself. A sprite can still exist and count as visible
        // without being on a layer, so visibility alone would not show whether it is drawn.
        const bool onLayer = GLayerManager::Instance()->Layer(unit.PictureLayer())->Contains(shape.Get());
        if (!unit.IsAlive()) {
            EXPECT_FALSE(onLayer) << "the fallen are taken off the field";
            continue;
        }
        ++survivors;
        EXPECT_EQ(unit.Cell(), before[i].cell);
        ASSERT_NE(unit.Cell(), nullptr);
        EXPECT_EQ(unit.Cell()->unit, &unit);
        EXPECT_FALSE(unit.Hidden());
        EXPECT_TRUE(onLayer) << "its picture is on its layer";
        EXPECT_TRUE(shape->IsVisible());
        EXPECT_EQ(shape->GetPosition().x, before[i].at.x);
        EXPECT_EQ(shape->GetPosition().y, before[i].at.y);
    }
    // Guards the loop above, which would pass without checking a single living unit if none had
    // survived.
    EXPECT_GT(survivors, 0u);
}

TEST_F(BattleScreenTest, TheBattleTimeLimitCountsTheMovingPlayersSecondsAndEndsTheTurnAtZero)
{
    // The limit is given in seconds, while the time left is counted in milliseconds: 30 becomes
    // 30000. It is set before the battle is pushed; a battle without a limit has no timer label.
    Settings()->SetBattleTimeLimit(30);
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle({3, 3}, {3, 3});
    ASSERT_NE(battle.TimerLabel(), nullptr);
    Tick(5000);
    EXPECT_EQ(Settings()->BattleTimeLeft(), 30000.0f) << "no time passes while deploying";
    DeployBoth();
    ASSERT_EQ(battle.SideToMove(), 1);

    // Starts again from the full 30000 ms, so that time spent on the deployment clicks does not
    // shift the exact values below.
    Settings()->RestartBattleTimer();
    // The label rounds down to whole seconds. From 30000 ms, 300 leaves 29700 and shows 29; 699
    // more leaves 29001, still 29; 2 more leaves 28999 and shows 28; 28000 more leaves 999 and
    // shows 0, although time remains.
    const std::pair<u32, int> steps[] = {{300, 29}, {699, 29}, {2, 28}, {28000, 0}};
    for (const auto& [ms, seconds] : steps) {
        Tick(ms);
        EXPECT_EQ(TimerText(), Seconds(seconds)) << "after " << ms << " ms more";
    }
    // Of the 999 ms left, 998 are used, which leaves exactly 1. The label has shown 0 for a while,
    // yet the turn must not end before the time itself reaches zero.
    Tick(998);
    EXPECT_EQ(Settings()->BattleTimeLeft(), 1.0f);
    EXPECT_FALSE(Field().TurnEnding()) << "1 ms left";
    // Oversteps the last millisecond by 4. The excess is dropped and not taken from the next turn:
    // the timer stands at the full 30000 again.
    Tick(5);
    EXPECT_TRUE(Field().TurnEnding()) << "at 0 the turn ends";
    EXPECT_EQ(Settings()->BattleTimeLeft(), 30000.0f) << "and the timer restarts, paused";
    EXPECT_TRUE(Settings()->BattleTimerPaused());
    Tick(16);
    EXPECT_EQ(battle.SideToMove(), 0);
    // The new side has its whole time: 30000 less 1000 is 29000, shown as 29. Had the 16 ms of the
    // tick that passed the move been charged to it, 28984 would show as 28.
    Tick(1000);
    EXPECT_EQ(TimerText(), Seconds(29)) << "in hot seat every side is timed";
    RealFrame();
    Screenshot("battle_screen_timer.png");
}

TEST_F(BattleScreenTest, AnOrderThatPlaysWhenTheTimeRunsOutIsResolvedBeforeTheTurnEnds)
{
    Settings()->SetBattleTimeLimit(30);
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle({3, 3}, {3, 3});
    DeployBoth();
    ASSERT_EQ(battle.SideToMove(), 1);
    BattleUnit& mover = *battle.FirstArmyUnits()[0];
    Click(*mover.Cell());
    BattleCell* destination = nullptr;
    // Takes the first free reachable cell exactly three steps away, far enough for the walk to be
    // still under way when the time runs out. ForEachCell visits the remaining cells too, so the
    // test on destination keeps the first match.
    Field().ForEachCell([&](BattleCell& cell) {
        if (!destination && cell.Reachable() && !cell.unit && Field().StepDistance(mover.Cell(), &cell) == 3)
            destination = &cell;
    });
    ASSERT_NE(destination, nullptr);
    // The time left is set directly, which brings its end into the walk without ticking through
    // most of the 30 seconds.
    Settings()->SetBattleTimeLeft(1000.0f);
    Click(*destination);
    ASSERT_TRUE(Field().Movement().IsWalking());
    Tick(100);
    EXPECT_EQ(Settings()->BattleTimeLeft(), 0.0f);
    EXPECT_TRUE(Field().Movement().IsWalking());
    EXPECT_EQ(battle.SideToMove(), 1) << "the walk goes on";
    u32 frames = 0;
    // Ends when the walk does, or after 300 ticks of 16 ms, which is 4.8 seconds, so that a walk
    // that never ends fails the checks below instead of hanging.
    while (Field().Movement().IsWalking() && frames++ < 300)
        Tick(16);
    EXPECT_FLOAT_EQ(mover.PositionX(), destination->X()) << "the picture got there";
    EXPECT_EQ(mover.Cell(), destination);
    // The end of the walk does not pass the move by itself. Two more ticks are allowed for the
    // turn to end and the other side to take over.
    Tick(16);
    Tick(16);
    EXPECT_EQ(battle.SideToMove(), 0) << "then the turn ends";
}

TEST_F(BattleScreenTest, TheQuestionsPauseTheBattleTimerAndCancelResumesIt)
{
    Settings()->SetBattleTimeLimit(30);
    // With game type 2 the middle button is in use in hot seat and asks about leaving the battle.
    // In the first test, which does not set this type, the slot is unused once the battle runs.
    Settings()->SetGameType(2);
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle();
    EXPECT_EQ(ButtonCaption(BottomMenu::Middle), GameTexts::Instance()->ButtonText(3));
    DeployBoth();
    ASSERT_EQ(battle.GetPhase(), BattleScreen::Battle);
    EXPECT_FALSE(Settings()->BattleTimerPaused());

    struct Question {
        const char* what;
        BottomMenu::Slot button;
    };
    // Both questions go through the same round: opening pauses the timer, a frame passes without
    // using any time, and Escape closes the dialog, resumes the timer and leaves the move with
    // side 1.
    for (const Question& q : {Question{"end turn", BottomMenu::Upper}, Question{"exit", BottomMenu::Middle}}) {
        ClickButton(q.button);
        ASSERT_TRUE(DialogOpen()) << q.what;
        EXPECT_TRUE(Settings()->BattleTimerPaused()) << q.what;
        const f32 left = Settings()->BattleTimeLeft();
        RealFrame();
        EXPECT_EQ(Settings()->BattleTimeLeft(), left) << q.what;
        Escape();
        EXPECT_FALSE(DialogOpen()) << q.what;
        EXPECT_FALSE(Settings()->BattleTimerPaused()) << q.what << ": Cancel resumes it";
        EXPECT_EQ(battle.SideToMove(), 1) << q.what;
    }
    // The same exit question, this time confirmed. Leaving in this way costs neither player
    // anything: both armies still have their one unit.
    ClickButton(BottomMenu::Middle);
    Enter();
    EXPECT_TRUE(GameStateManager::Instance()->Empty()) << "the exit confirmed leaves the battle";
    EXPECT_EQ(first_->UnitCount(), 1u);
    EXPECT_EQ(second_->UnitCount(), 1u);
}

TEST_F(BattleScreenTest, AGeneratedRiverMapIsPaintedWithItsBridgesAndTheZonesAvoidTheRiver)
{
    // One river and two kinds of terrain whose shares add up to 100 percent. The creator receives
    // the address of this local, so it has to stay alive while the map is made.
    BattleGroundTemplate riverMap{.mode = 1, .rivers = 1, .shares = {{.terrain = 0, .percent = 70},
                                                                      {.terrain = 2, .percent = 30}}};
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle({3, 3, 3}, {1, 1, 1},
                                      std::make_unique<GeneratedBattleGroundCreator>(&riverMap));
    u32 river = 0;
    u32 bridges = 0;
    Field().ForEachCell([&](const BattleCell& cell) {
        EXPECT_NE(cell.TileSprite(), nullptr);
        // A cell with a course piece is either open river or a bridge, and the course sprite tells
        // which: with a sprite it is a bridge of terrain 667, without one it is river of terrain
        // 6. The river count includes the bridges.
        if (cell.CoursePieceShown()) {
            ++river;
            bridges += cell.CourseSprite() != nullptr;
            EXPECT_EQ(cell.Terrain(), cell.CourseSprite() ? 667 : 6);
            if (!cell.CourseSprite()) {
                EXPECT_FALSE(cell.InZone()) << "a river cell is no place to deploy, a bridge may be";
            }
        }
    });
    // The map is generated, so the loop might have met no river or no bridge. These two counts
    // make sure that both branches were checked.
    EXPECT_GT(river, 0u);
    EXPECT_GT(bridges, 0u);
    Screenshot("battle_screen_deployment.png");
    // The river takes cells out of the deployment zone, but enough must remain for the three units
    // of the army.
    EXPECT_EQ(OnField(battle.FirstArmyUnits()).size(), 3u);
}

// A map whose cells all carry a river course but for the ends of columns 0 and 2.
class NarrowFieldCreator : public BattleGroundCreator {
public:
    void Create(ICanvas* canvas) override
    {
        canvas->SetBackground(1);
        for (i32 column = 0; column < 6; ++column) {
            // Even columns have eight rows and odd ones seven, so column 0 runs from row 0 to 7
            // and column 1 from row 0 to 6. That makes 45 cells in all.
            for (i32 row = 0; row < 8 - column % 2; ++row) {
                // True for four cells: rows 0 and 7 of columns 0 and 2. Both columns are even, so
                // their row 7 exists. The other 41 cells get the course.
                const bool land = (column == 0 || column == 2) && (row == 0 || row == 7);
                canvas->SetCellTerrain(column, row, 0, land ? 0 : 1);
            }
        }
    }
};

TEST_F(BattleScreenTest, UnitsTheFieldHasNoRoomForStayOffItAndReturnAsTheyCame)
{
    Settings()->SetGameType(2);
    MakeHuman(0);
    MakeHuman(1);
    // Eight units compete for four land cells, so some must stay off the field whatever way the
    // random placement goes.
    BattleScreen& battle = PushHotSeatBattle({3, 3, 3, 3}, {1, 1, 1, 1}, std::make_unique<NarrowFieldCreator>());
    ClickButton(BottomMenu::Upper);
    Enter();
    TakeSeat(battle.OtherNation());
    RealFrame();
    EXPECT_EQ(battle.SecondDeployment(), 1) << "both placements ended";
    u32 onField = 0;
    Field().ForEachCell([&](const BattleCell& cell) { onField += cell.unit != nullptr; });
    // An upper bound is enough here, because the next check does the accounting: units on the
    // field and units kept off it must add up to eight, so none is lost or counted twice.
    EXPECT_LE(onField, 4u) << "four cells qualify";
    EXPECT_EQ(Field().GetUnits().size() + Field().OffFieldUnits().size(), 8u);
    EXPECT_FALSE(Field().OffFieldUnits().empty());
    ClickButton(BottomMenu::Middle);
    Enter();
    ASSERT_TRUE(GameStateManager::Instance()->Empty());
    // The battle is left during play with no blow struck, so both armies must be complete and at
    // strength 10, including the units that never reached the field.
    for (const Army* army : {first_.get(), second_.get()}) {
        ASSERT_EQ(army->UnitCount(), 4u);
        for (const UnitLite* unit : army->Units())
            EXPECT_EQ(unit->strength, 10);
    }
}

TEST_P(BattleScreenHeightsTest, AWholeHotSeatBattleByClicksFromDeploymentToTheResult)
{
    SwitchOnFrameChecks();
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle();
    Screenshot("battle_screen_first_deployment_" + Height() + ".png");
    // The first player drags the unit to another cell of the zone.
    BattleUnit& dragged = *battle.FirstArmyUnits()[0];
    BattleCell* free = nullptr;
    // Looks for the first cell of the zone that is empty and has no river course, a place where
    // the dragged unit may be dropped.
    Field().ForEachCell([&](BattleCell& cell) {
        if (!free && cell.InZone() && cell.ZoneSide() != 1 && !cell.unit && !cell.HasCourse())
            free = &cell;
    });
    ASSERT_NE(free, nullptr);
    i32 fromX = 0;
    i32 fromY = 0;
    i32 toX = 0;
    i32 toY = 0;
    Pixel(PointOf(*dragged.Cell()), fromX, fromY);
    Pixel(PointOf(*free), toX, toY);
    // The drag is played as separate input events with a frame after each, so the screen sees the
    // pointer over the unit, the press, a move with the button held, the arrival and the release
    // as distinct steps.
    Injector().MouseMove(fromX, fromY);
    RealFrame();
    Injector().ButtonDown(SDL_BUTTON_LEFT, fromX, fromY);
    RealFrame();
    Injector().MouseMove((fromX + toX) / 2, (fromY + toY) / 2);
    RealFrame();
    Injector().MouseMove(toX, toY);
    RealFrame();
    Injector().ButtonUp(SDL_BUTTON_LEFT, toX, toY);
    RealFrame();
    EXPECT_EQ(dragged.Cell(), free) << "dropped where the pointer let go";
    DeployBoth();
    Screenshot("battle_screen_turn_" + Height() + ".png");
    BattleUnit& first = *battle.FirstArmyUnits()[0];
    BattleUnit& second = *battle.SecondArmyUnits()[0];
    FightByClicks(first, second);
    ASSERT_TRUE(Field().BattleOver());
    const Sprite* result = battle.Graphics()->ResultPicture();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->Shape()->IsVisible());
    RealFrame();
    Screenshot("battle_screen_result_" + Height() + ".png");
    // This one flag picks the winning unit, army and nation below. In this battle FirstArmyUnits()
    // belongs to first_ and to HumanNation(), so the three choices agree.
    const bool firstWon = first.IsAlive();
    const GameTexts* texts = GameTexts::Instance();
    ASSERT_TRUE(battle.ResultCaption());
    EXPECT_EQ(std::u16string(battle.ResultCaption()->GetText()),
              texts->MessageText(90, texts->NationName(firstWon ? battle.HumanNation() : battle.OtherNation())))
        << "the result names the winner";
    EXPECT_FALSE(BottomMenu::Instance()->IsVisible()) << "End turn no longer acts";
    // Strength and kills are copied now because the click below leaves the battle. The army is
    // compared with these copies afterwards, and the references to battle units are not used
    // again.
    const u8 winnerStrength = (firstWon ? first : second).Strength();
    const u8 winnerKills = (firstWon ? first : second).Kills();
    // The loser had a single unit, so the winner has exactly one kill. The army's unit must later
    // show that kill as its experience.
    EXPECT_EQ(winnerKills, 1);

    Click(*(firstWon ? first : second).Cell());
    EXPECT_TRUE(GameStateManager::Instance()->Empty()) << "a click leaves";
    Army& winner = firstWon ? *first_ : *second_;
    Army& loser = firstWon ? *second_ : *first_;
    EXPECT_EQ(loser.UnitCount(), 0u) << "the fallen leave their army";
    ASSERT_EQ(winner.UnitCount(), 1u);
    EXPECT_EQ(winner.Units()[0]->strength, winnerStrength);
    EXPECT_EQ(winner.Units()[0]->experience, winnerKills);
    // From here on the checks concern what the battle leaves behind: no layers, none of the listed
    // atlases loaded and no context menu open.
    EXPECT_EQ(GLayerManager::Instance()->LayerCount(), 0u);
    // The plus sign in the message turns the id into an int, so that an id of a byte type prints
    // as a number and not as a character.
    for (AtlasId atlas : {25, 26, 27, 28, 29, 30})
        EXPECT_FALSE(GAtlasManager::Instance()->IsLoaded(atlas)) << "atlas " << +atlas;
    EXPECT_EQ(ContextMenuManager::Instance()->Top(), nullptr);
    EXPECT_GT(frameChecks_->KeptFramesCompared(), 0u) << "frames were shown from the kept picture and compared";
}

// Runs both parameterized tests once at 768 and once at 600, four runs in all.
INSTANTIATE_TEST_SUITE_P(Heights, BattleScreenHeightsTest, ::testing::Values(768, 600));

TEST_F(BattleScreenTest, ADecidedSingleBattleNamesItsWinnerAndItsButtonsNoLongerAct)
{
    Settings()->SetGameType(2);
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle({3}, {7});
    DeployBoth();
    BattleUnit& first = *battle.FirstArmyUnits()[0];
    BattleUnit& second = *battle.SecondArmyUnits()[0];
    FightByClicks(first, second);
    RealFrame();
    const GameTexts* texts = GameTexts::Instance();
    // Either side may win the fight, so the expected name is worked out from who is alive and not
    // fixed in the test.
    const NationId winner = first.IsAlive() ? battle.HumanNation() : battle.OtherNation();
    ASSERT_TRUE(battle.ResultCaption());
    EXPECT_EQ(std::u16string(battle.ResultCaption()->GetText()), texts->MessageText(90, texts->NationName(winner)));
    EXPECT_TRUE(battle.ResultCaption()->IsVisible());
    const BottomMenu& menu = *BottomMenu::Instance();
    EXPECT_FALSE(menu.IsVisible());
    for (BottomMenu::Slot slot : {BottomMenu::Upper, BottomMenu::Middle})
        EXPECT_FALSE(menu.Button(slot)->IsEnabled()) << "slot " << +slot;
    // Nothing names the fallen any more: the pointer rests on the last click's cell.
    const BattleUnit& fallen = first.IsAlive() ? second : first;
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()), u"");
    // The panel may show no unit at all, which is fine, so the pointer is tested for null before
    // the unit is asked whether it lives.
    const BattleUnit* shown = screen_->Panels()->UnitStats().ShownUnit();
    EXPECT_TRUE(!shown || shown->IsAlive()) << "the unit panel shows no fallen unit";
    EXPECT_NE(shown, &fallen);

    // A press where Exit stood asks nothing: like any press, it leaves the battle.
    ClickButton(BottomMenu::Middle);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(GameStateManager::Instance()->Empty());
}

TEST_F(BattleScreenTest, AUnitThatFallsUnderThePointerLeavesThePanelAndTheLabel)
{
    MakeHuman(0);
    MakeHuman(1);
    // Two units a side, whichever falls, and four names, so that the label cannot name one unit
    // for another.
    BattleScreen& battle = PushHotSeatBattle({3, 6}, {7, 1});
    DeployBoth();
    BattleUnit& first = *battle.FirstArmyUnits()[0];
    BattleUnit& second = *battle.SecondArmyUnits()[0];
    // Stops at the first loss instead of fighting to the end. With two units a side the battle
    // goes on, so the panel and the label have to drop the fallen unit during play and not because
    // the result clears them.
    FightUntilOneFalls(first, second);
    ASSERT_FALSE(Field().BattleOver()) << "a unit a side fights on";
    RealFrame();
    const BattleUnit& fallen = first.IsAlive() ? second : first;
    const std::u16string fallenName = GameTexts::Instance()->UnitName(static_cast<u8>(fallen.UnitType()));
    const std::u16string label = GInputManager::Instance()->CursorLabel()->GetText();
    // The label is searched for the name instead of being required to be empty, because the
    // pointer may now rest on a survivor, whose name may rightly be shown.
    EXPECT_EQ(label.find(fallenName), std::u16string::npos) << "the label names no fallen unit";
    const BattleUnit* shown = screen_->Panels()->UnitStats().ShownUnit();
    EXPECT_TRUE(!shown || shown->IsAlive()) << "the unit panel shows no fallen unit";
    const BattleCell* pointed = Field().CellAtPoint(GInputManager::Instance()->pointerPosition.x,
                                                    GInputManager::Instance()->pointerPosition.y);
    ASSERT_NE(pointed, nullptr);
    // Which unit fell decides what lies under the pointer. If the cell still holds a unit, an
    // estimate may be right, so the mode is checked for an empty cell only.
    if (!pointed->unit) {
        EXPECT_NE(screen_->Panels()->Mode(), EstimationPanelMode) << "no estimate against an empty cell";
    }
}

// The second hot-seat deployment keeps the first player's placement secret: the unit panel the
// first player left shows no hidden unit once the seat has passed.
TEST_F(BattleScreenTest, TheSecondHotSeatDeployerSeesNothingOfTheFirstPlayersHiddenUnits)
{
    MakeHuman(0);
    MakeHuman(1);
    BattleScreen& battle = PushHotSeatBattle();
    i32 x = 0;
    i32 y = 0;
    Pixel(PointOf(*battle.FirstArmyUnits()[0]->Cell()), x, y);
    // The pointer rests on the first player's unit so that the panel really shows it before the
    // seat passes. The assertion on the mode confirms this; without it, the final check could pass
    // with nothing to forget.
    Injector().MouseMove(x, y);
    RealFrame();
    ASSERT_EQ(screen_->Panels()->Mode(), UnitPanelMode) << "the first player looks at its unit";
    ClickButton(BottomMenu::Upper);
    Enter();
    TakeSeat(battle.OtherNation());
    ASSERT_TRUE(AllHidden(battle.FirstArmyUnits(), 1));
    EXPECT_EQ(screen_->Panels()->Mode(), TerrainPanelMode) << "the panel forgot the hidden unit";
}

} // namespace
