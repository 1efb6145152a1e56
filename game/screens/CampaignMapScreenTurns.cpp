// The campaign map screen's screen slots, turn flow, cards and leaving.
#include "screens/CampaignMapScreen.h"

#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "battle/ComputerTurnFlag.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/CampaignObjective.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/SaveGameManager.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "render/Renderer.h"
#include "scene2d/Scene2D.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/IFrontEnd.h"
#include "screens/MapScroller.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "ui/TutorialHints.h"
#include "ui/BasicTextCard.h"
#include "ui/BusyStateNotifier.h"
#include "screens/ChooseHumanPlayerCard.h"
#include "ui/ContextMenuManager.h"
#include "screens/InteractionMenu.h"
#include "screens/ArmyPositioningMode.h"
#include "screens/CampaignNodeInfo.h"
#include "ui/RUSureDialog.h"

namespace {

// Texts of group 11.
constexpr u32 TreasuryFullMessage = 8;
constexpr u32 AttackAtCityMessage = 11;
constexpr u32 NationAttackedMessage = 12;
constexpr u32 CityAttackedMessage = 13;
constexpr u32 ArmyAttackedMessage = 14;
constexpr u32 AllMovedMessage = 36;
constexpr u32 CityTakenMessage = 66;
// Attacked cities are named by at most this many characters.
constexpr std::size_t CityNameLength = 24;
constexpr u32 LeaveMessage = 21;
constexpr u32 VictoryMessage = 22;
constexpr u32 DefeatMessage = 23;
constexpr u32 TimeUpMessage = 41;
constexpr u32 NoActionsMessage = 42;
constexpr u32 SavedMessage = 50;
constexpr u32 NationVictoryMessage = 54;
constexpr u32 NationDefeatMessage = 55;
constexpr u32 PlayOnMessage = 56;
constexpr u32 SaveFailedMessage = 71;
constexpr u32 ListNotUpdatedMessage = 75;
constexpr u32 TurnOfMessage = 49;
constexpr u32 HandTheSeatMessage = 130;
// The dialog's backdrop: 1 hides the screen under the splash picture.
constexpr u8 HidingBackdrop = 1;
// Texts of group 12 and button texts.
constexpr u32 OthersMoveText = 44;
constexpr u32 CitiesHeading = 45;
constexpr u32 NationHeading = 46;
constexpr u32 ObjectivesHeading = 97;
constexpr u32 ObjectiveLineLength = 1024;
constexpr u8 BusyIconAtlas = 6;
constexpr u8 BusyIconFrame = 16;
// Hint pages shown once: on a new campaign, over the map, at the second turn.
constexpr u8 WelcomeHint = 2;
constexpr u8 NationChoiceHint = 3;
constexpr u8 MapHint = 4;
constexpr u8 SecondTurnHint = 23;
// The walk animation finished and the queue emptied: with the view at rest the AI may go on.
constexpr u8 QueueEmptiedBit = 1;

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string OrEmpty(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

// --- Screen slots -----------------------------------------------------------------------------

void CampaignMapScreen::Load()
{
    dialogsFramed_ = true;
    Ostrel::FilesystemManager* files = fileSystem_;
    if (!files)
        files = Ostrel::Engine::Instance().fileSystem;
    if (!files) {
        error_ = "no file system";
    } else if (LoadCampaign(*files)) {
        return;
    }
    // A refused file leaves no campaign; the card names it and its OK leaves as the exit does.
    RequestLeave();
    pendingLoadError_ = true;
}

void CampaignMapScreen::Unload()
{
    if (loaded_)
        UnloadCampaign();
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void CampaignMapScreen::Activate()
{
    active_ = true;
    dialogsFramed_ = true;
    if (pendingLoadError_) {
        pendingLoadError_ = false;
        // The "Loading..." notice the slot page put up goes: nothing is loading behind the card.
        BusyStateNotifier::Instance()->Hide();
        ShowCard(Widen(error_), 0, {});
        return;
    }
    CampaignNode* selected = selected_;
    GLayerManager::Instance()->AddLayers(CampaignMapLayer::Count);
    // The world picture, the hex highlights, the borders and the cities and armies change only
    // when the view moves or a player or a computer acts: the renderer may show them from a kept
    // drawing between changes, with the bobbing markers and the panels drawn over it.
    for (u8 layer = CampaignMapLayer::Background; layer <= CampaignMapLayer::Pieces; ++layer)
        GLayerManager::Instance()->Layer(layer)->SetStill(true);
    ContextMenuManager::Instance()->SetUp(GLayerManager::Instance()->MainFont());
    BuildGraphics();
    BuildPanels();
    SelectHex(selected);
    if (scroller_)
        scroller_->Update(true);
    // A sub-screen a map mode pushed is gone: the mode applies what the player did there.
    if (modes_)
        modes_->Current().Resume();
    ChooseHumanPlayers();
    // The world picture is placed now: the first card (nation, briefing) stops the updates that
    // would place it and must not stand on an empty map.
    if (graphics_)
        PlaceBackground();
    GSoundManager::Instance()->PlayMusic(MusicCampaign);
    ResumeBusyNotice();
    ComputerTurnFlag = 0;
    // Back from another screen in a human's turn: the selected army or city is taken up again.
    if (interactions_ && current_ && PlayersManager::Instance()->IsHumanIndex(current_->Index()))
        interactions_->ReenterSelection(selected_, current_);
}

void CampaignMapScreen::UpdateNodeInfo()
{
    if (!nodeInfo_ || !graphics_)
        return;
    const bool positioning = modes_ && &modes_->Current() == &modes_->Positioning();
    const bool menuOpen = ContextMenuManager::Exists() && ContextMenuManager::Instance()->IsOpen();
    const bool computer = !current_ || PlayersManager::Instance()->IsComputerIndex(current_->Index());
    nodeInfo_->mayShow = !positioning && !menuOpen && !computer && ComputerTurnFlag == 0 && PanelsAtRest();
    nodeInfo_->KeepClearOf(PanelAreas());
    nodeInfo_->UpdateFromPointer(current_);
}

void CampaignMapScreen::ResumeBusyNotice()
{
    // A computer's turn that a battle interrupted gets its progress notice back, brought up to date.
    BusyStateNotifier* busy = BusyStateNotifier::Instance();
    if (!busy->IsHiddenWhileSuspended()) {
        busy->Hide();
        return;
    }
    PlayersManager* players = PlayersManager::Instance();
    if (busy->IsShowingAIProgress() && current_)
        busy->UpdateAIProgress(players->CountLivingComputers(), players->ComputerTurnsLeftInRound(current_));
    busy->Resume();
}

void CampaignMapScreen::Deactivate()
{
    CampaignNode* selected = selected_;
    ReleaseGraphics();
    ReleasePanels();
    selected_ = selected;
    ContextMenuManager::Instance()->Reset();
    GLayerManager* layers = GLayerManager::Instance();
    layers->ResetLayerAppearances();
    layers->RemoveAllLayers();
    BusyStateNotifier::Instance()->Hide();
    active_ = false;
}

void CampaignMapScreen::Draw()
{
    DrawLayersAndMenus();
}

void CampaignMapScreen::Update()
{
    if (leaveRequested_) {
        LeaveCampaign();
        return;
    }
    InteractionMenu::RunChosen();
    if (active_)
        TutorialHints::Instance()->ShowOnce(MapHint, 0);
    if (modes_)
        modes_->Current().Update();
    UpdateNodeInfo();
    if (scroller_)
        scroller_->Update(false);
    UpdateView();
    UpdatePanels();
    RunActionQueue();
    if (active_ && objectives_ && objectives_->ElapsedTurns() == 1)
        TutorialHints::Instance()->ShowOnce(SecondTurnHint, 0);
    RunComputerTurn();
    CheckTurnLimits();
}

// --- Cards ------------------------------------------------------------------------------------

void CampaignMapScreen::ShowCard(const std::u16string& text, u32 twoButtons, std::function<void()> ok, bool framed,
                                 std::function<void()> cancel)
{
    CampaignMapWatcher::Notify([&text](CampaignMapWatcher& watcher) { watcher.CardShown(text); });
    if (!active_)
        return;
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), twoButtons,
                                   std::move(ok), std::move(cancel), framed ? 1 : 0);
}

// --- First turn -------------------------------------------------------------------------------

void CampaignMapScreen::ChooseHumanPlayers()
{
    if (firstTurnPending_) {
        firstTurnPending_ = false;
        if (current_)
            StartFirstTurn(current_);
        if (hexMap_)
            hexMap_->RefreshVisibleHexes(true);
        return;
    }
    if (current_ || !active_ || !loaded_)
        return;
    PlayersManager* players = PlayersManager::Instance();
    std::vector<Player*> playable;
    players->PlayablePlayers(playable);
    if (playable.empty())
        return;
    // The first hints stand over the map they talk about, like the nation card after them, not
    // over the dark picture of a framed dialog.
    TutorialHints::Instance()->ShowOnce(WelcomeHint, 0);
    TutorialHints::Instance()->ShowOnce(NationChoiceHint, 0);
    choice_ = playable.front();
    if (GameModeSettings::Instance()->IsMultiplayer() && playable.size() > 1) {
        secondChoice_ = playable[1];
        RUSureDialog::Instance()->Show(new ChooseMultiHumanPlayerCard(&choice_, &secondChoice_), 0, [this] {
            SetHumanPlayers(choice_, secondChoice_, false, true);
            secondChoice_ = nullptr;
            hexMap_->RefreshVisibleHexes(true);
        }, {}, dialogsFramed_ ? 1 : 0);
        return;
    }
    RUSureDialog::Instance()->Show(new ChooseHumanPlayerCard(&choice_), 0, [this] {
        SetHumanPlayers(choice_, nullptr, false, true);
        hexMap_->RefreshVisibleHexes(true);
    }, {}, dialogsFramed_ ? 1 : 0);
}

void CampaignMapScreen::StartFirstTurn(Player* player)
{
    // Humans against computers: set at every first turn, also over the relations a slot restored.
    const GameModeSettings* settings = GameModeSettings::Instance();
    if (settings->HumanAlliance() || settings->SpecialRules())
        AIManager::Instance()->InitRelationsHumansVsComputers();
    BeginTurn(player);
    ShowNation(player->NationId());
    RefreshTurnInfo();
    HandOverTurn();
    ShowBriefing();
    dialogsFramed_ = false;
}

void CampaignMapScreen::StartComputerCampaign()
{
    PlayersManager* players = PlayersManager::Instance();
    Player* first = players->PlayerAt(0);
    if (!first)
        return;
    current_ = first;
    BeginTurn(first);
    if (!AIManager::Instance()->CampaignStartSetupDone())
        ApplyComputerStartSetup();
    players->SetRoundStart(first);
}

void CampaignMapScreen::CentreOnNation(NationId nation)
{
    if (!hexMap_)
        return;
    HexCoord hex{0, 0};
    ArmiesManager* armies = ArmiesManager::Instance();
    const std::vector<City*>& cities = CitiesManager::Instance()->CitiesOf(nation);
    if (Army* last = armies->LastMovedArmy(nation)) {
        hex = last->Position();
        armies->SetLastMovedArmy(nation, nullptr);
    } else if (!cities.empty()) {
        hex = cities.front()->Hex();
    } else if (!armies->ArmiesOf(nation).empty()) {
        hex = armies->ArmiesOf(nation).front()->Position();
    }
    ScrollToHex(hex);
    SelectHex(hexMap_->HexAtCoord(hex));
}

void CampaignMapScreen::ShowNation(NationId nation)
{
    // The cards of a turn's start stop the map's updates until they are read: the view stands on
    // the new player's nation before them, never on what the last player was looking at.
    CentreOnNation(nation);
    CatchUpView();
}

void CampaignMapScreen::CatchUpView()
{
    if (scroller_)
        scroller_->JumpToTarget();
    UpdateView();
    UpdatePanels();
    UpdateNodeInfo();
}

void CampaignMapScreen::ShowHintOverView(u8 hint)
{
    TutorialHints* hints = TutorialHints::Instance();
    if (hints->WillShow(hint))
        CatchUpView();
    hints->ShowOnce(hint, 0);
}

void CampaignMapScreen::ScrollToHex(const HexCoord& hex)
{
    Ostrel::Vector2 at;
    HexMap::HexPosition(at, hex);
    if (scroller_)
        scroller_->ScrollTo(at, nullptr, false);
}

std::u16string CampaignMapScreen::ObjectivesText() const
{
    std::u16string text = u"\n \n" + OrEmpty(GameTexts::Instance()->ButtonText(ObjectivesHeading)) + u": \n";
    if (!objectives_)
        return text;
    for (const auto& objective : objectives_->Objectives()) {
        std::u16string line(ObjectiveLineLength, u'\0');
        objective->Describe(line.data(), ObjectiveLineLength);
        text += line.c_str();
        text += u"\n";
    }
    return text;
}

std::u16string CampaignMapScreen::BriefingText() const
{
    const GameTexts* texts = GameTexts::Instance();
    std::u16string text;
    if (!current_)
        return text;
    text = OrEmpty(texts->OtherText(NationHeading)) + u": " + OrEmpty(texts->NationName(current_->NationId())) + u"\n";
    text += OrEmpty(texts->OtherText(CitiesHeading)) + u": ";
    const std::vector<City*>& cities = CitiesManager::Instance()->CitiesOf(current_->NationId());
    for (std::size_t i = 0; i < cities.size(); ++i)
        text += (i ? u", " : u"") + Widen(cities[i]->Name());
    return text + ObjectivesText();
}

void CampaignMapScreen::HandOverTurn()
{
    PlayersManager* players = PlayersManager::Instance();
    if (!current_ || !GameModeSettings::Instance()->IsMultiplayer() || players->CountLivingHumans() < 2 ||
        !players->IsHumanIndex(current_->Index()))
        return;
    const GameTexts* texts = GameTexts::Instance();
    const std::u16string text = texts->MessageText(TurnOfMessage, texts->NationName(current_->NationId())) + u"\n" +
                                texts->MessageText(HandTheSeatMessage);
    CampaignMapWatcher::Notify([&text](CampaignMapWatcher& watcher) { watcher.CardShown(text); });
    if (active_)
        RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {},
                                       0, HidingBackdrop);
}

void CampaignMapScreen::ShowBriefing()
{
    ShowCard(BriefingText(), 0, {}, dialogsFramed_);
}

void CampaignMapScreen::WarnTreasuryAtCap()
{
    if (!current_)
        return;
    CitiesManager* cities = CitiesManager::Instance();
    const u16 cap = cities->TreasuryCapOf(current_->NationId());
    if (cap > 0 && cities->Treasury(current_->NationId()) >= cap)
        ShowCard(GameTexts::Instance()->MessageText(TreasuryFullMessage, i32{cap}), 0, {});
}

// --- Turn flow --------------------------------------------------------------------------------

void CampaignMapScreen::OfferEndTurn()
{
    ++endTurnOffers_;
    dialogsFramed_ = true;
    ShowCard(GameTexts::Instance()->MessageText(AllMovedMessage), 1, [this] { RequestEndTurn(); }, dialogsFramed_);
}

void CampaignMapScreen::ShowAttackMessage(NationId attacker, NationId defender, bool byArmy, City* city, bool cityTaken,
                                          std::function<void()> ok)
{
    CampaignMapWatcher::Notify(
        [&](CampaignMapWatcher& watcher) { watcher.AttackMessageShown({attacker, defender, byArmy, city, cityTaken}); });
    const GameTexts* texts = GameTexts::Instance();
    const std::u16string attackerName = OrEmpty(texts->NationName(attacker));
    const std::u16string defenderName = OrEmpty(texts->NationName(defender));
    const std::u16string cityName = city ? Widen(city->Name().substr(0, CityNameLength)) : std::u16string();
    std::u16string text;
    if (PlayersManager::Instance()->CountLivingHumans() >= 2)
        text = city ? texts->MessageText(AttackAtCityMessage, attackerName.c_str(), defenderName.c_str(), cityName.c_str())
                    : texts->MessageText(NationAttackedMessage, attackerName.c_str(), defenderName.c_str());
    else if (!city)
        text = texts->MessageText(ArmyAttackedMessage, attackerName.c_str());
    else
        text = texts->MessageText(cityTaken ? CityTakenMessage : CityAttackedMessage, attackerName.c_str(), cityName.c_str());
    ShowCard(text, 0, std::move(ok));
}

void CampaignMapScreen::AskEndTurn()
{
    ShowCard(u"End Turn?", 1, [this] { RequestEndTurn(); });
}

void CampaignMapScreen::RequestEndTurn()
{
    PlayersManager* players = PlayersManager::Instance();
    // A turn ends once: a second question answered before the first end has run (two cards, a key
    // pressed twice) would otherwise hand on the next player's turn as well.
    if (!current_ || endTurnRequested_)
        return;
    players->RecordTurnFinances(current_);
    const Player* next = players->NextLivingPlayer(current_);
    if (!players->FindComputerPlayer(current_) && next && players->FindComputerPlayer(next) && active_) {
        BusyStateNotifier::Instance()->ShowDimmed(GameTexts::Instance()->OtherText(OthersMoveText),
                                                  GAtlasManager::Instance()->MakeSprite(BusyIconAtlas, BusyIconFrame, 0));
    }
    if (GameModeSettings::Instance()->Autosave() && players->IsHumanNation(current_->NationId()))
        QueueAction(std::make_unique<AutoSaveAction>(this));
    QueueAction(std::make_unique<EndTurnAction>(this));
    dialogsFramed_ = false;
    endTurnRequested_ = true;
}

void CampaignMapScreen::QueueComputerEndTurn()
{
    QueueAction(std::make_unique<EndTurnAction>(this));
}

void CampaignMapScreen::RunActionQueue()
{
    if (actions_.empty())
        return;
    AIManager::Instance()->SetAIEnabled(false);
    CampaignAction& front = *actions_.front();
    if (!front.started) {
        front.started = front.Start();
        return;
    }
    if (!front.IsDone())
        return;
    actions_.pop_front();
    if (actions_.empty())
        AIManager::Instance()->AddMapActionFlags(QueueEmptiedBit);
}

void CampaignMapScreen::RunComputerTurn()
{
    PlayersManager* players = PlayersManager::Instance();
    if (!current_ || !actions_.empty() || !players->IsComputerIndex(current_->Index()))
        return;
    if ((hexMap_ && hexMap_->WalkingArmy()) || (scroller_ && scroller_->IsMoving()))
        return;
    // An attack under way (its card, its battle) waits for the player. (While any card is shown
    // the game does not update the screen at all.)
    if (modes_ && !modes_->IsDefault())
        return;
    AIManager::Instance()->SetAIEnabled(true);
    if (auto* computer = dynamic_cast<AIPlayer*>(current_))
        AIManager::Instance()->RunAI(computer);
    else
        QueueComputerEndTurn();
}

void CampaignMapScreen::AdvanceToNextPlayer()
{
    PlayersManager* players = PlayersManager::Instance();
    if (!current_ || !objectives_)
        return;
    objectives_->RunTurnStep(current_->NationId());
    Player* next = players->NextLivingPlayer(current_);
    if (!next || !IsPlayerAlive(next)) {
        // Nobody is left alive: the campaign is lost.
        const std::vector<Player*>& humans = players->HumanPlayers();
        ShowCampaignEnd(false, humans.empty() ? NoNation : humans.front()->NationId(), false);
        return;
    }
    current_ = next;
    const bool computer = players->FindComputerPlayer(next) != nullptr;
    if (!computer)
        ShowNation(next->NationId());
    if (active_)
        GSoundManager::Instance()->PlayEffect(SoundGong);
    players->ResetMovesDonePrompt();
    if (active_)
        BusyStateNotifier::Instance()->Hide();
    if (scroller_)
        scroller_->SetScrollingAllowed(true);
    if (computer) {
        ComputerTurnFlag = 1;
        if (active_)
            BusyStateNotifier::Instance()->ShowAIProgress(players->CountLivingComputers(),
                                                          players->ComputerTurnsLeftInRound(next));
    } else
        StartHumanTurn();
    if (players->IsRoundStart(next))
        CloseRound();
    // Nothing of the previous player's stays selected or lit for the next one.
    ReturnToDefaultMode();
    ShowMarkersFor(next);
    if (hexMap_ && graphics_)
        hexMap_->RefreshVisibleHexes(true);
    // The side menu tells the new turn's treasury and year under its first cards.
    RefreshTurnInfo();
}

void CampaignMapScreen::StartHumanTurn()
{
    PlayersManager* players = PlayersManager::Instance();
    GameModeSettings* settings = GameModeSettings::Instance();
    ComputerTurnFlag = 0;
    objectives_->SetCurrentPlayer(current_);
    ArmiesManager::Instance()->SetCurrentArmy(nullptr);
    CitiesManager::Instance()->SetCurrentCity(nullptr);
    if (settings->HasTurnTimeLimit()) {
        settings->RestartTurnTimer();
        settings->ResumeTurnTimer();
    }
    if (settings->HasActionLimit())
        settings->RefillActions();
    HandOverTurn();
    if (active_)
        players->ShowTurnFinances(current_, dialogsFramed_ ? 1 : 0);
    if (settings->IsMultiplayer() && multiplayerBriefingPending_) {
        ShowBriefing();
        multiplayerBriefingPending_ = false;
    }
    WarnTreasuryAtCap();
    endTurnRequested_ = false;
    // The ranking counters of a single player go up at each of its turns (the main menu starts the
    // uploader; without it there is nothing to send).
    if (!settings->IsMultiplayer())
        IFrontEnd::Get()->FlushRanking();
}

void CampaignMapScreen::CloseRound()
{
    ++roundsClosed_;
    const u32 result = objectives_->EndRound();
    if (result != CampaignOpen) {
        if (active_)
            ContextMenuManager::Instance()->CloseAll();
        const std::vector<Player*>& humans = PlayersManager::Instance()->HumanPlayers();
        const NationId nation = humans.empty() ? NoNation : humans.front()->NationId();
        ShowCampaignEnd(result == CampaignWon, nation, result == CampaignTimeUp);
    }
    AIManager::Instance()->OnTurnEnd();
}

void CampaignMapScreen::CheckTurnLimits()
{
    GameModeSettings* settings = GameModeSettings::Instance();
    PlayersManager* players = PlayersManager::Instance();
    if (!current_ || endTurnRequested_ || players->IsComputerIndex(current_->Index()))
        return;
    if (settings->TurnTimeUp())
        Expire(TimeUpMessage);
    else if (settings->ActionsUp())
        Expire(NoActionsMessage);
}

void CampaignMapScreen::Expire(u32 message)
{
    if (!active_)
        return;
    ContextMenuManager::Instance()->CloseAll();
    if (modes_)
        modes_->Current().Leave();
    ReturnToDefaultMode();
    ShowCard(GameTexts::Instance()->MessageText(message), 0, [this] { RequestEndTurn(); });
}

void CampaignMapScreen::ReturnToDefaultMode()
{
    if (interactions_)
        interactions_->CancelAll();
    if (hexMap_) {
        hexMap_->ClearHighlights();
        hexMap_->ClearPath();
    }
    if (controller_)
        controller_->ToDefaultMode();
}

// --- Saving -----------------------------------------------------------------------------------

void CampaignMapScreen::SaveNow()
{
    if (SaveGame() && !SaveGameManager::Instance()->ListNotUpdated())
        ShowCard(GameTexts::Instance()->MessageText(SavedMessage), 0, {});
    else
        ReportAutoSaveFailure();
}

void CampaignMapScreen::ReportAutoSaveFailure()
{
    // A game whose slot file was written is saved, even when settings.sav could not list it.
    const bool saved = saveFailure_.empty() && SaveGameManager::Instance()->ListNotUpdated();
    ShowCard(GameTexts::Instance()->MessageText(saved ? ListNotUpdatedMessage : SaveFailedMessage), 0, {});
}

// --- End and leaving --------------------------------------------------------------------------

void CampaignMapScreen::ShowCampaignEnd(bool victory, NationId nation, bool timeUp)
{
    if (!ended_)
        ended_ = CampaignEnd{victory, nation, timeUp};
    dialogsFramed_ = true;
    ComputerTurnFlag = 0;
    PlayersManager* players = PlayersManager::Instance();
    GameModeSettings* settings = GameModeSettings::Instance();
    const GameTexts* texts = GameTexts::Instance();
    const auto leave = [this] { RequestLeave(); };
    const std::u16string objectives = ObjectivesText();
    if (!settings->IsMultiplayer()) {
        if (victory && !settings->SpecialRules() && players->CountLivingComputers() > 0) {
            ShowCard(texts->MessageText(PlayOnMessage) + objectives, 1, [this] { ContinueAfterVictory(); }, true, leave);
            return;
        }
        ShowCard(texts->MessageText(victory ? VictoryMessage : DefeatMessage) + objectives, 0, leave, true);
        return;
    }
    const std::u16string name = OrEmpty(texts->NationName(nation));
    if (timeUp) {
        ShowCard(texts->MessageText(DefeatMessage) + objectives, 0, leave, true);
    } else if (victory) {
        const std::u16string text = settings->HumanAlliance() ? texts->MessageText(VictoryMessage)
                                                              : texts->MessageText(NationVictoryMessage, name.c_str());
        ShowCard(text + objectives, 0, leave, true);
    } else if (settings->HumanAlliance() || players->CountLivingComputers() > 0) {
        const bool humansLeft = players->CountLivingHumans() > 0;
        ShowCard(texts->MessageText(NationDefeatMessage, name.c_str()) + objectives, 0,
                 humansLeft ? std::function<void()>{} : leave, true);
    }
}

void CampaignMapScreen::ContinueAfterVictory()
{
    if (objectives_)
        objectives_->SetDefaultObjective();
    GameModeSettings::Instance()->SetEndlessPlay(true);
    ended_.reset();
}

void CampaignMapScreen::AskLeaveCampaign()
{
    if (!current_ || !PlayersManager::Instance()->IsHumanNation(current_->NationId()))
        return;
    ShowCard(GameTexts::Instance()->MessageText(LeaveMessage), 1, [this] { RequestLeave(); });
}

void CampaignMapScreen::LeaveCampaign()
{
    leaveRequested_ = false;
    GameStateManager* stack = GameStateManager::Instance();
    // Down to the main menu, whatever was pushed between it and the map; never the menu itself.
    // A campaign that could not be loaded goes back to the save slots, when they are below.
    u8 count = 0;
    for (std::size_t i = stack->Size(); i > 0; --i) {
        IGameState* below = stack->At(i - 1);
        const IFrontEnd* frontEnd = IFrontEnd::Get();
        if (frontEnd->IsMainMenu(below) || (!loaded_ && frontEnd->IsSlotSelection(below)))
            break;
        ++count;
    }
    stack->Pop(count);
}
