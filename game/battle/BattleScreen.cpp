/*
 * Drives a battle as a loop between the screen and its ground: a confirmed button, a spent time
 * limit or the AI ends the turn on the ground, and a later Update() takes the pending switch,
 * flips sideToMove_ and hands control to a human or to the AI. HumanToMove() only compares
 * sideToMove_ with computerSide_, so hot-seat play works by moving computerSide_ to the side at
 * rest. Load() must come before Activate(), which uses the objects it makes, and Deactivate()
 * before Unload(), which destroys them. Units are made in Activate() and pass to the ground when
 * placed, while firstUnits_ and secondUnits_ keep plain pointers.
 */
#include "battle/BattleScreen.h"

#include "battle/BattleCanvas.h"
#include "battle/BattleGroundCreator.h"
#include "battle/BattleInfoPanels.h"
#include "battle/BattleSideBanner.h"
#include "battle/BattleTurnBanner.h"
#include "battle/DeploymentZones.h"
#include "battle/FactionSpriteCache.h"
#include "battle/TacticalAI.h"
#include "campaign/Army.h"
#include "campaign/GameModeSettings.h"
#include "campaign/PlayersManager.h"
#include "core/Engine.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "core/WideFormat.h"
#include "scene2d/Scene2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/Sprite.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/RUSureDialog.h"
#include "ui/UiFeedback.h"

#include <algorithm>

namespace {
// Layers count from 0, so ten of them end at index 9, the one the banner uses; a higher layer
// constant needs a higher count here.
constexpr u8 LayerCount = 10;
constexpr u8 PanelLayer = 8;
// Tiles 0, bridges 1, cell marks 2, the selection marker 3.
constexpr u8 LastStillLayer = 3;
constexpr u8 BannerLayer = 9;
constexpr u8 BannerSeconds = 2;
constexpr AtlasId BattleInterfaceAtlas = 26;
constexpr u32 SingleBattleGame = 2;
// The edge index for side 0's cursor; side 1 uses 0 instead.
constexpr u8 FarRow = 7;

// Texts.
constexpr u32 ExitButton = 3;
constexpr u32 EndTurnButton = 4;
constexpr u32 AutoResolveButton = 25;
constexpr u32 DeployedButton = 108;
constexpr u32 EndTurnQuestion = 19;
constexpr u32 TurnOfNation = 49;
constexpr u32 DeploymentQuestion = 57;
constexpr u32 HandOverMessage = 91;
constexpr u32 NextDeploymentQuestion = 92;
constexpr u32 TimeLeftCaption = 27;
constexpr const char16_t* ExitQuestion = u"Are you sure you want to exit the battle?";

// Hints: the battle, deploying, the first turn.
constexpr u8 BattleHint = 8;
constexpr u8 DeploymentHint = 9;
constexpr u8 FirstTurnHint = 10;

// Layout flags: 0x10 centres across.
constexpr u32 LabelFlags = 0x10;
constexpr f32 LabelScale = 0.7f;
constexpr u32 LabelCapacity = 32;

GameModeSettings* Settings()
{
    return GameModeSettings::Instance();
}

bool IsSingleBattle()
{
    return Settings()->GameType() == SingleBattleGame;
}

// The cancel callback may be empty: ConfirmDeployment() passes nullptr because it pauses nothing
// that a refusal would have to resume.
void Ask(const std::u16string& text, UiCallback ok, UiCallback cancel)
{
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 2,
                                   std::move(ok), std::move(cancel));
}

void SetHidden(const std::vector<BattleUnit*>& units, u8 hidden)
{
    for (BattleUnit* unit : units)
        unit->SetHidden(hidden);
}
} // namespace

// The first army takes the side opposite computerSide_ and deploys first. With a human a and no
// hot seat, computerSide_ is 1, so firstSide_ and sideToMove_ are 0; in a hot seat, or when a is
// not human, computerSide_ is 0 and both are 1. Without a hot seat secondDeployment_ starts at 1,
// so the first confirmation already starts the battle.
BattleScreen::BattleScreen(Army* a, Army* b, std::unique_ptr<BattleGroundCreator> creator, u8 hotSeat)
    : creator_(std::move(creator)), hotSeat_(hotSeat), secondDeployment_(hotSeat ? 0 : 1)
{
    // Either army may be null: a is tested before its owner is read, and a missing army yields
    // NoNation below and no units in MakeUnits().
    const bool aIsHuman = a && PlayersManager::Instance()->IsHumanNation(a->Owner());
    firstArmy_ = aIsHuman ? a : b;
    secondArmy_ = aIsHuman ? b : a;
    computerSide_ = hotSeat || !aIsHuman ? 0 : 1;
    humanNation_ = firstArmy_ ? firstArmy_->Owner() : NoNation;
    otherNation_ = secondArmy_ ? secondArmy_->Owner() : NoNation;
    firstSide_ = computerSide_ == 0 ? 1 : 0;
    sideToMove_ = firstSide_;
}

BattleScreen::~BattleScreen() = default;

void BattleScreen::Load()
{
    Settings()->PauseTurnTimer();
    graphics_ = std::make_unique<FactionSpriteCache>();
    FactionSpriteCache::LoadBattleAtlases();
    ground_ = std::make_unique<BattleGround>(computerSide_, hotSeat_);
    // The canvas is built on the ground and the graphics, so both have to exist by now.
    canvas_ = std::make_unique<BattleCanvas>(*ground_, *graphics_);
    panels_ = std::make_unique<BattleInfoPanels>();
    banner_ = std::make_unique<BattleTurnBanner>();
    // Unload() takes back both this flag and the pause of the turn timer, so every Load() needs
    // its Unload().
    GameStateManager::Instance()->keepTimerPaused = 1;
}

void BattleScreen::Activate()
{
    BottomMenu* menu = BottomMenu::Instance();
    const GameTexts* texts = GameTexts::Instance();
    if (IsSingleBattle()) {
        menu->SetMiddleButton(texts->ButtonText(ExitButton), [this] { ConfirmExit(); });
        menu->ShowMiddleButton();
    }
    menu->SetUpperButton(texts->ButtonText(DeployedButton), [this] { ConfirmDeployment(); });
    menu->ShowUpperButton();

    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(LayerCount);
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    GAtlasManager::Instance()->LoadAtlas(BattleInterfaceAtlas);
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::Battle, 255));
    layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));

    // The factions are set before any unit sprite is asked for in MakeUnits(), and the ground gets
    // its panels and graphics below before HandOverDeployment() refreshes the hover.
    graphics_->SetFirstFaction(humanNation_);
    graphics_->SetSecondFaction(otherNation_);
    graphics_->CreateHitMarks();
    graphics_->CreateCellMarkers();
    panels_->Build(PanelLayer, humanNation_, otherNation_, graphics_.get());
    // The creator paints by calling back into this screen, which forwards each call to canvas_;
    // without a creator the canvas paints the plain field itself.
    if (creator_)
        creator_->Create(this);
    else
        canvas_->PaintPlain();
    ground_->AttachPanels(panels_.get());
    ground_->AttachGraphics(graphics_.get());
    MarkStillLayers();
    HandOverDeployment();
    TutorialHints::Instance()->ShowOnce(BattleHint, 0);

    TutorialHints::Instance()->ShowOnce(DeploymentHint, 0);
    // The zones take side 0's nation first, whichever army holds that side: with firstSide_ at 1
    // that is otherNation_.
    const bool firstOnSide0 = firstSide_ == 0;
    MarkDeploymentZones(*ground_, firstOnSide0 ? humanNation_ : otherNation_,
                        firstOnSide0 ? otherNation_ : humanNation_);

    // Both armies become units now, but the second stays hidden and unplaced until
    // FinishDeployment(), so the player deploying first cannot see it.
    MakeUnits(firstArmy_, firstSide_, 0, firstUnplaced_, firstUnits_);
    MakeUnits(secondArmy_, computerSide_, 1, secondUnplaced_, secondUnits_);
    PlaceArmy(firstUnplaced_, firstUnits_, firstSide_);

    GSoundManager::Instance()->PlayMusic((GameRandom::Next() & 1) ? MusicBattle01 : MusicBattle02);
    if (Settings()->HasBattleTimeLimit()) {
        CreateTimerLabel();
        // The time is set here but does not run yet, because Update() keeps it paused all through
        // the deployment.
        Settings()->RestartBattleTimer();
    }
    GSoundManager::Instance()->StopWalkLoop();
}

void BattleScreen::MarkStillLayers()
{
    // The background, the tiles and bridges, the cells' marks and the selection marker change only
    // when a player acts: the renderer may show them from a kept drawing between changes.
    GLayerManager* layers = GLayerManager::Instance();
    layers->Background()->SetStill(true);
    // The bound is inclusive: layers 0 to 3 are marked still, 4 to 9 are not.
    for (u8 layer = 0; layer <= LastStillLayer; ++layer)
        layers->Layer(layer)->SetStill(true);
}

// The made list owns the units until the ground takes them, and observed points at the same units
// in the same order. A null army leaves both lists untouched.
void BattleScreen::MakeUnits(Army* army, u8 side, u8 hidden, std::vector<std::unique_ptr<BattleUnit>>& made,
                             std::vector<BattleUnit*>& observed)
{
    if (!army)
        return;
    made = army->MakeBattleUnits();
    for (const std::unique_ptr<BattleUnit>& unit : made) {
        observed.push_back(unit.get());
        unit->SetSide(side);
        unit->SetSprite(graphics_->MakeUnitSprite(unit->UnitType(), side));
        if (hidden)
            unit->SetHidden(1);
    }
}

void BattleScreen::PlaceArmyRandomly(std::vector<std::unique_ptr<BattleUnit>>& units, u8 side)
{
    ground_->PlaceArmyRandomly(units, side);
    ground_->MoveCursor(side == 0 ? FarRow : 0, 0);
}

// After placement the list holds just the units that found no cell, and observed must lose them
// too. With eight units of which six are placed, two remain in the list and observed shrinks from
// eight to six.
void BattleScreen::PlaceArmy(std::vector<std::unique_ptr<BattleUnit>>& units, std::vector<BattleUnit*>& observed,
                             u8 side)
{
    PlaceArmyRandomly(units, side);
    // Those beyond the six placed never reach the field: the army keeps them as they were.
    std::erase_if(observed, [&units](const BattleUnit* unit) {
        return std::any_of(units.begin(), units.end(), [unit](const auto& left) { return left.get() == unit; });
    });
    // Clearing deletes the leftovers, so it has to follow the erase, which compares against their
    // addresses; otherwise observed would keep dangling pointers.
    units.clear();
}

void BattleScreen::CreateTimerLabel()
{
    GLayerManager* layers = GLayerManager::Instance();
    timerLabel_ = new Ostrel::Graphics2D::String2D();
    timerLabel_->SetFont(layers->MainFont());
    timerLabel_->SetColour({255, 255, 255, 255});
    timerLabel_->SetScale(LabelScale, LabelScale);
    // Dividing by the scale cancels the shrinking of the text: a width of 100 becomes about 142.9,
    // which drawn at 0.7 is 100 again.
    timerLabel_->SetBox(DesignX(100) / LabelScale, DesignY(30) / LabelScale);
    timerLabel_->SetLayoutFlags(LabelFlags);
    timerLabel_->SetPosition(layers->ViewLeft() + DesignX(190), layers->ViewTopEdge());
    layers->AddNode(PanelLayer, timerLabel_.Get());
}

// Relies on the objects from Load() and on both army pointers, since the results go back to the
// armies here, before Unload() drops them. The label and the result leave their layers before the
// layers themselves are removed.
void BattleScreen::Deactivate()
{
    ContextMenuManager::Instance()->Reset();
    GLayerManager* layers = GLayerManager::Instance();
    if (timerLabel_) {
        layers->RemoveNode(PanelLayer, timerLabel_.Get());
        timerLabel_ = nullptr;
    }
    if (banner_ && banner_->IsShown())
        banner_->Hide();
    RemoveResult();
    ground_->WriteBackResults(firstArmy_, secondArmy_);
    graphics_->ReleaseFirstFaction();
    graphics_->ReleaseSecondFaction();
    graphics_->ReleaseHitMarks();
    graphics_->ReleaseCellMarkers();
    panels_->Release();
    GAtlasManager::Instance()->UnloadAtlas(BattleInterfaceAtlas);
    layers->ResetLayerAppearances();
    layers->RemoveAllLayers();
    layers->ClearBackground();
}

// Users go before what they use: the AI was given the ground, and the canvas the ground and the
// graphics, so both are destroyed ahead of them. The plain unit pointers are dropped before the
// ground too. The armies are not deleted, only forgotten.
void BattleScreen::Unload()
{
    banner_.reset();
    creator_.reset();
    background_.reset();
    panels_.reset();
    firstUnplaced_.clear();
    secondUnplaced_.clear();
    firstUnits_.clear();
    secondUnits_.clear();
    ai_.reset();
    canvas_.reset();
    ground_.reset();
    graphics_.reset();
    FactionSpriteCache::UnloadBattleAtlases();
    firstArmy_ = nullptr;
    secondArmy_ = nullptr;
    GameStateManager::Instance()->keepTimerPaused = 0;
    Settings()->ResumeTurnTimer();
}

// This and the next two calls need canvas_, so a creator can paint only between Load() and
// Unload().
void BattleScreen::SetCellTerrain(i32 column, i32 row, u16 terrain, u8 courseFlag)
{
    canvas_->SetCellTerrain(column, row, terrain, courseFlag);
}

void BattleScreen::SetCourse(i32 column, i32 row, u8 entry, u8 exit, u8 bridge)
{
    canvas_->SetCourse(column, row, entry, exit, bridge);
}

void BattleScreen::SetBackground(u16 terrain)
{
    canvas_->SetBackground(terrain);
}

// The first taker ends the input for the frame: a decided battle, then the ground's keys, Enter,
// Escape in a single battle, and last the pointer. Every path returns true, whether or not
// something acted.
bool BattleScreen::HandleInput()
{
    const GInputManager* input = GInputManager::Instance();
    const f32 x = input->pointerPosition.x;
    const f32 y = input->pointerPosition.y;
    if (ground_->BattleOver()) {
        if (input->AnyKeyPressed() || input->PrimaryPressed())
            Leave();
        return true;
    }
    const u8 phase = static_cast<u8>(phase_);
    if (ground_->HandleKeys(phase, sideToMove_))
        return true;
    if (input->KeyPressed(InputCode::Enter)) {
        UiFeedback::PlayEffect(SoundButton2);
        if (phase_ == Battle)
            ConfirmEndTurn();
        else
            ConfirmDeployment();
        return true;
    }
    // Escape is consumed here without effect, and hover, tooltip and clicks are skipped for that
    // frame.
    if (IsSingleBattle() && input->KeyPressed(InputCode::Escape))
        return true;
    ground_->HoverAt(x, y, phase);
    panels_->UpdateTooltip(x, y);
    HandlePointer(x, y);
    // The secondary button clicks only when it is fully up again; the last argument, 0, tells this
    // click from a primary one, which passes 1.
    if (input->SecondaryReleased() && !input->SecondaryPressed() && !input->SecondaryHeld())
        ground_->ClickAt(phase, sideToMove_, x, y, 0);
    return true;
}

bool BattleScreen::OverCycleButton(f32 x, f32 y) const
{
    return panels_->HitLeftBanner(x, y) || panels_->HitRightBanner(x, y);
}

// The panels get the press first and the field gets what they leave. In deployment the field is
// clicked on the press, a held button drags the unit, and the release clicks again where the
// pointer has come to. In the other phases a press can only reach the panels or cycle units
// through the banners, and the field waits for the release.
void BattleScreen::HandlePointer(f32 x, f32 y)
{
    const GInputManager* input = GInputManager::Instance();
    const u8 phase = static_cast<u8>(phase_);
    if (input->PrimaryPressed()) {
        if (panels_->PressAt(x, y))
            return;
        if (phase_ != Deployment) {
            if (panels_->HitLeftBanner(x, y))
                ground_->SelectPreviousUnit(sideToMove_);
            else if (panels_->HitRightBanner(x, y))
                ground_->SelectNextUnit(sideToMove_);
        } else if (HumanToMove()) {
            ground_->ClickAt(phase, sideToMove_, x, y, 1);
        }
    } else if (input->PrimaryHeld()) {
        if (panels_->DragAt(x, y) || OverCycleButton(x, y))
            return;
        if (phase_ == Deployment && HumanToMove())
            ground_->DragHeldUnit(x, y);
    } else if (input->PrimaryReleased()) {
        // Outside deployment the press has already cycled the unit, so a release over a banner
        // must not also click the field behind it.
        if (OverCycleButton(x, y) || panels_->ReleaseAt(x, y))
            return;
        ground_->ClickAt(phase, sideToMove_, x, y, 1);
    }
}

// The ground, panels and banner keep moving in every phase, even after the end. The timer, the AI
// and turn changes come after the check for a decided battle, so they stand still once it is over.
void BattleScreen::Update()
{
    ground_->Update(sideToMove_);
    ground_->KeepPanelsCurrent(static_cast<u8>(phase_));
    panels_->UpdateSlides();
    if (banner_->IsShown())
        banner_->Update();
    if (ground_->BattleOver()) {
        // ShowDecision() sets decided_, so the result is built once and not at each update.
        if (!decided_)
            ShowDecision();
        return;
    }
    GameModeSettings* settings = Settings();
    if (phase_ == Deployment) {
        // Repeated at each update, so a timer resumed by a cancelled exit question is stopped
        // again while armies deploy.
        if (settings->HasBattleTimeLimit())
            settings->PauseBattleTimer();
    } else {
        RunBattleTimer();
        if (((HumanToMove() && !ground_->TurnEnding()) || hotSeat_) && settings->HasBattleTimeLimit() &&
            settings->BattleTimeLeft() > 0.0f)
            UpdateTimerLabel();
    }
    // No null check is needed: SwitchSide() is the one place that enters ComputerActing, and it
    // does so only when ai_ exists.
    if (phase_ == ComputerActing)
        ai_->Update();
    // A switch and a time-out exclude each other within one update, so a turn that has just begun
    // is not ended by the clock of the last one.
    if (ground_->TakeTurnSwitchPending()) {
        SwitchSide();
        AnnounceTurn();
    } else if (settings->HasBattleTimeLimit() && settings->BattleTimeLeft() == 0.0f && HumanToMove() &&
               !OrderPlaying()) {
        // Time is up; an order that is playing is resolved first.
        ContextMenuManager::Instance()->CloseAll();
        // Testing the time for exactly 0.0f works because RunBattleTimer() clamps to that value.
        // EndHumanTurn() restarts the time, which keeps this branch from ending the same turn
        // again at the next update.
        EndHumanTurn();
    }
}

void BattleScreen::RunBattleTimer()
{
    GameModeSettings* settings = Settings();
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    if (!settings->HasBattleTimeLimit() || settings->BattleTimerPaused() || !timer)
        return;
    // The clamp keeps the time from going negative: with 10 left and a delta of 16 the result is
    // 0, not -6, which the time-out test in Update() depends on.
    settings->SetBattleTimeLeft(std::max(0.0f, settings->BattleTimeLeft() - timer->GetDelta()));
}

void BattleScreen::UpdateTimerLabel()
{
    if (!timerLabel_)
        return;
    // The time is in milliseconds and is cut, not rounded: 59,999 shows as 59, and the last 999
    // show as 0 while the turn still runs.
    const u16 seconds = static_cast<u16>(static_cast<u32>(Settings()->BattleTimeLeft()) / 1000);
    char16_t text[LabelCapacity];
    const char16_t* caption = GameTexts::Instance()->OtherText(TimeLeftCaption);
    Ostrel::FormatWideString(text, LabelCapacity, u"%ls\n%d", caption ? caption : u"", static_cast<i32>(seconds));
    timerLabel_->SetText(text);
}

bool BattleScreen::OrderPlaying() const
{
    return ground_->Movement().IsWalking() || ground_->Projectile().IsFlying();
}

void BattleScreen::FollowSideToMove()
{
    if (!hotSeat_)
        return;
    // With side 0 moving this gives 1, and with side 1 moving 0, so HumanToMove() holds for both
    // players.
    computerSide_ = static_cast<u8>(1 - sideToMove_);
    ground_->SetComputerSide(computerSide_);
}

// FollowSideToMove() must run between the flip and the HumanToMove() test. In a hot seat the flip
// alone makes sideToMove_ equal to computerSide_, and the next player's turn would go to the AI. A
// human gets a fresh running clock.
void BattleScreen::SwitchSide()
{
    sideToMove_ = static_cast<u8>(1 - sideToMove_);
    FollowSideToMove();
    ground_->SetSideToMove(sideToMove_);
    phase_ = Battle;
    if (HumanToMove()) {
        if (Settings()->HasBattleTimeLimit()) {
            Settings()->RestartBattleTimer();
            Settings()->ResumeBattleTimer();
        }
    } else if (ai_) {
        ai_->Resume();
        phase_ = ComputerActing;
    }
}

void BattleScreen::AnnounceTurn()
{
    const GameTexts* texts = GameTexts::Instance();
    // The nation of the army that moves now.
    const NationId nation = sideToMove_ == firstSide_ ? humanNation_ : otherNation_;
    banner_->SetText(texts->MessageText(TurnOfNation, texts->NationName(nation)).c_str());
    banner_->Show(BannerLayer, BannerSeconds);
}

// Leaving ComputerActing stops the AI's updates, though sideToMove_ stays the computer's until
// Update() takes the switch.
void BattleScreen::EndComputerTurn()
{
    phase_ = Battle;
    ground_->EndTurn(0);
    Settings()->ResumeBattleTimer();
}

// Ending the turn does not flip sideToMove_; SwitchSide() does that later, so HumanToMove() still
// speaks of the side that is finishing. The time is restarted but held, and runs again when
// SwitchSide() reaches a human.
void BattleScreen::EndHumanTurn()
{
    ground_->EndTurn(0);
    if (Settings()->HasBattleTimeLimit() && HumanToMove()) {
        Settings()->RestartBattleTimer();
        Settings()->PauseBattleTimer();
    }
}

void BattleScreen::ConfirmDeployment()
{
    // After the first of two hot-seat deployments the other player's deployment follows, not the
    // battle.
    const GameTexts* texts = GameTexts::Instance();
    // Here 1 - sideToMove_ is the side that deploys next, so the question names the player about
    // to take the seat.
    const std::u16string question = hotSeat_ && !secondDeployment_
                                        ? texts->MessageText(NextDeploymentQuestion, texts->NationName(NationOfSide(1 - sideToMove_)))
                                        : texts->MessageText(DeploymentQuestion);
    Ask(question, [this] { FinishDeployment(); }, nullptr);
}

NationId BattleScreen::NationOfSide(u32 side) const
{
    return side == firstSide_ ? humanNation_ : otherNation_;
}

void BattleScreen::HandOverDeployment()
{
    if (!hotSeat_)
        return;
    // Each player deploys unseen by the other: the card hides the field until the player named
    // on it takes the seat, and the name bar of the deploying side says so.
    const bool firstDeploys = sideToMove_ == firstSide_;
    // The panels and the pointer's label forget the units the last player hovered, now hidden.
    ground_->RefreshHover();
    panels_->LeftBanner().SetDeploying(firstDeploys);
    panels_->RightBanner().SetDeploying(!firstDeploys);
    const GameTexts* texts = GameTexts::Instance();
    const std::u16string text = texts->MessageText(HandOverMessage, texts->NationName(NationOfSide(sideToMove_)));
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {}, 0,
                                   1);
}

// The clock is held while the question is open, so the time cannot run out behind it. Cancelling
// resumes it, and accepting lets EndHumanTurn() restart it.
void BattleScreen::ConfirmEndTurn()
{
    Settings()->PauseBattleTimer();
    Ask(GameTexts::Instance()->MessageText(EndTurnQuestion), [this] { EndHumanTurn(); },
        [] { Settings()->ResumeBattleTimer(); });
}

void BattleScreen::ConfirmExit()
{
    Settings()->PauseBattleTimer();
    Ask(ExitQuestion, [this] { Leave(); }, [] { Settings()->ResumeBattleTimer(); });
}

// Popping the screen is what leads to Deactivate(), where the armies get their results.
void BattleScreen::Leave()
{
    phase_ = Leaving;
    GameStateManager::Instance()->Pop(1);
}

// Without a hot seat this runs once and goes straight to StartBattle(). In a hot seat the first
// run hides the first army, reveals and places the second and passes the seat; the second run
// finds both armies placed and starts the battle.
void BattleScreen::FinishDeployment()
{
    SetHidden(firstUnits_, 1);
    SetHidden(secondUnits_, 0);
    // This must come before FollowSideToMove(): in the first hot-seat run computerSide_ is still
    // 0, the second army's side, and afterwards it is 1.
    if (!(hotSeat_ && secondDeployment_))
        PlaceArmy(secondUnplaced_, secondUnits_, computerSide_);
    sideToMove_ = static_cast<u8>(1 - sideToMove_);
    if (secondDeployment_) {
        StartBattle();
    } else {
        secondDeployment_ = 1;
        FollowSideToMove();
        ground_->SetCursorCell(0, sideToMove_ == 1 ? 0 : FarRow);
        HandOverDeployment();
    }
    // In a single battle the middle button already serves as the exit, and in a hot seat no
    // auto-resolve is offered.
    if (!hotSeat_ && !IsSingleBattle()) {
        // Pressed once: the battle is decided at the next update, which puts the buttons away.
        BottomMenu::Instance()->SetMiddleButton(GameTexts::Instance()->ButtonText(AutoResolveButton), [this] {
            BottomMenu::Instance()->HideMiddleButton();
            ground_->AutoResolve();
        });
        BottomMenu::Instance()->ShowMiddleButton();
    }
}

void BattleScreen::StartBattle()
{
    BottomMenu::Instance()->SetUpperButton(GameTexts::Instance()->ButtonText(EndTurnButton),
                                           [this] { ConfirmEndTurn(); });
    BottomMenu::Instance()->ShowUpperButton();
    ground_->ClearHover(1);
    ground_->ResetUnitMarks();
    ground_->ClearDeploymentZones();
    panels_->LeftBanner().SetDeploying(false);
    panels_->RightBanner().SetDeploying(false);
    // This undoes the flip in FinishDeployment(), because the ended turn below brings one more
    // through SwitchSide(). With the human on side 0, sideToMove_ goes 0, 1, 0 and then 1, so the
    // computer opens. In a hot seat it goes 1, 0, 1, 0 and then 1, so the first army opens.
    sideToMove_ = static_cast<u8>(1 - sideToMove_);
    ground_->EndTurn(0);
    // FinishDeployment() has just hidden the first army again, so it has to be shown here.
    SetHidden(firstUnits_, 0);
    StartComputerTurn();
    TutorialHints::Instance()->ShowOnce(FirstTurnHint, 0);
}

// Only prepares the AI and the phase; the AI starts to act when SwitchSide() resumes it. In a hot
// seat it is made as well but not resumed, since HumanToMove() holds at each switch.
void BattleScreen::StartComputerTurn()
{
    phase_ = Battle;
    if (!ai_)
        ai_ = std::make_unique<TacticalAI>(this, ground_.get(), computerSide_);
}
