#include "screens/CampaignMapScreen.h"

#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapReader.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/DataSerializationUtils.h"
#include "campaign/DistFileReader.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/HexMarkerOverlay.h"
#include "campaign/MapBackground.h"
#include "campaign/SaveGameManager.h"
#include "campaign/ZephranMapBuilder.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapScroller.h"

#include <algorithm>

namespace {

// The rewritten campaign's hexes emptied of their city get fixed distances, so the computer
// players see them as near.
constexpr HexCoord RewrittenDefendPoints[] = {{1, 2}, {11, 4}};
constexpr u8 EmptiedHexDistance = 10;

// The choice's place in the campaign's list of nations a human may choose.
u8 NationChoice(const Player* player)
{
    const std::span<const NationId> nations = GameModeSettings::CampaignNations(GameModeSettings::Instance()->CampaignId());
    const auto found = player ? std::find(nations.begin(), nations.end(), player->NationId()) : nations.end();
    return static_cast<u8>(found - nations.begin());
}

} // namespace

bool EndTurnAction::Start()
{
    screen_->AdvanceToNextPlayer();
    return true;
}

bool AutoSaveAction::Start()
{
    screen_->NoteAutoSave();
    screen_->SaveGame();
    return true;
}

CampaignMapScreen::CampaignMapScreen(std::string dataName, bool continued)
    : dataName_(std::move(dataName)), continued_(continued), markers_(std::make_unique<HexMarkerOverlay>())
{
}

CampaignMapScreen::~CampaignMapScreen()
{
    if (loaded_)
        UnloadCampaign();
}

void CampaignMapScreen::ClearManagers()
{
    ArmiesManager::Instance()->Clear();
    CitiesManager* cities = CitiesManager::Instance();
    cities->SetArmyCommands(nullptr);
    cities->Reset();
    cities->SetHexMap(nullptr);
    PlayersManager* players = PlayersManager::Instance();
    players->Clear();
    players->SetCampaignScreen(nullptr);
}

void CampaignMapScreen::UnloadCampaign()
{
    ReleaseGraphics();
    markers_->SetViewingPlayer(nullptr);
    actions_.clear();
    ClearManagers();
    current_ = nullptr;
    defendPoints_.clear();
    commands_.reset();
    interactions_.reset();
    controller_.reset();
    scroller_.reset();
    objectives_.reset();
    background_.reset();
    hexMap_.reset();
    loaded_ = false;
}

bool CampaignMapScreen::LoadCampaign(Ostrel::FilesystemManager& fileSystem)
{
    if (loaded_)
        UnloadCampaign();
    loaded_ = true;
    error_.clear();
    objectives_ = std::make_unique<CampaignObjectives>();
    objectives_->AddTurnStep(ArmiesManager::Instance());
    objectives_->AddTurnStep(CitiesManager::Instance());
    {
        DataSerializationUtils file(fileSystem, dataName_ + ".cmap");
        CampaignMapReader reader(file, this);
        ZephranMapBuilder builder(hexMap_, background_, *PlayersManager::Instance(), *CitiesManager::Instance(),
                                  *ArmiesManager::Instance(), *objectives_, defendPoints_);
        if (!reader.Read(builder)) {
            error_ = reader.Error();
            UnloadCampaign();
            return false;
        }
    }
    GameModeSettings* settings = GameModeSettings::Instance();
    if (settings->LoadingSavedGame()) {
        settings->LoadSlotOptions(settings->CurrentSlot(), false);
        objectives_->SetElapsedTurns(settings->ElapsedTurns());
        if (settings->EndlessPlay())
            objectives_->SetDefaultObjective();
    }
    scroller_ = std::make_unique<MapScroller>(hexMap_.get());
    controller_ = std::make_unique<CampaignMapScreenController>(this);
    interactions_ = std::make_unique<CampaignInteractionsLogicsManager>();
    ArmiesManager::Instance()->AttachHexMap(hexMap_.get(), scroller_.get());
    CitiesManager::Instance()->SetHexMap(hexMap_.get());
    PlayersManager::Instance()->SetCampaignScreen(this);
    objectives_->SetHexMap(hexMap_.get());
    objectives_->Preprocess();
    DistFileReader distances(hexMap_.get(), static_cast<u8>(CitiesManager::Instance()->AllCities().size()),
                             static_cast<u32>(defendPoints_.size()));
    if (!distances.Read(fileSystem, dataName_ + ".dist")) {
        error_ = distances.Error();
        UnloadCampaign();
        return false;
    }
    PatchRewrittenDistances();
    // The nearest-city rule needs the distances just read.
    hexMap_->CompleteTerritories();
    commands_ = std::make_unique<ArmyCommandsImpl>(hexMap_.get(), controller_.get(), scroller_.get(), this,
                                                   interactions_.get());
    CitiesManager::Instance()->SetArmyCommands(commands_.get());
    CitiesManager::Instance()->UpdateUniqueBuildingFlags();
    CitiesManager::Instance()->SetObjectives(objectives_.get());
    std::vector<HexCoord> points;
    for (const DefendPoint& point : defendPoints_)
        points.push_back(point.hex);
    AIManager::Instance()->InitCampaign(points);
    if (settings->LoadingSavedGame())
        SaveGameManager::Instance()->FinishLoad();
    return true;
}

bool CampaignMapScreen::SaveGame()
{
    const u8 slot = GameModeSettings::Instance()->CurrentSlot();
    saveFailure_.clear();
    if (slot >= SaveGameManager::SlotCount) {
        saveFailure_ = "the game was not saved: no save slot was chosen";
        return false;
    }
    if (!current_ || !SaveGameManager::Instance()->SaveGame(slot, current_->Index())) {
        saveFailure_ = current_ ? SaveGameManager::Instance()->LastError() : "the game was not saved: no turn is running";
        return false;
    }
    return true;
}

void CampaignMapScreen::PatchRewrittenDistances()
{
    if (GameModeSettings::Instance()->CampaignId() != RewrittenCampaignId)
        return;
    for (const HexCoord& hex : RewrittenEmptiedHexes) {
        CampaignNode* node = hexMap_->HexAtCoord(hex);
        if (!node)
            continue;
        for (City* city : CitiesManager::Instance()->AllCities())
            node->SetDistanceToCity(city, EmptiedHexDistance);
        for (std::size_t i = 0; i < defendPoints_.size(); ++i) {
            const HexCoord point = defendPoints_[i].hex;
            if (std::find(std::begin(RewrittenDefendPoints), std::end(RewrittenDefendPoints), point) !=
                std::end(RewrittenDefendPoints))
                node->SetDistanceToDefendPointIndex(static_cast<u8>(i), EmptiedHexDistance);
        }
    }
}

void CampaignMapScreen::SetHumanPlayers(Player* first, Player* second, bool noTurnStart, bool firstMoves)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    if (settings->HasTurnTimeLimit()) {
        settings->RestartTurnTimer();
        settings->ResumeTurnTimer();
    }
    if (settings->HasActionLimit())
        settings->RefillActions();
    const bool multiplayer = settings->IsMultiplayer();
    settings->SetHumanNationChoices(NationChoice(first), multiplayer ? NationChoice(second) : 0);
    PlayersManager* players = PlayersManager::Instance();
    if (first)
        players->MakeHuman(first);
    if (second && multiplayer)
        players->MakeHuman(second);
    if (!continued_ && !settings->LoadingSavedGame() && !AIManager::Instance()->CampaignStartSetupDone())
        ApplyComputerStartSetup();
    current_ = firstMoves || !second ? first : second;
    if (!noTurnStart && current_)
        BeginTurn(current_);
    players->SetRoundStart(first);
}

void CampaignMapScreen::ApplyComputerStartSetup()
{
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        if (auto* computer = dynamic_cast<AIPlayer*>(player))
            for (const auto& record : computer->GetCityAIManager()->Records())
                CampaignRules::Instance()->ApplyComputerCityStartBonus(record.get(), 0);
    const GameModeSettings* settings = GameModeSettings::Instance();
    const bool humansAgainstComputers = settings->HumanAlliance() || settings->SpecialRules();
    if (humansAgainstComputers)
        AIManager::Instance()->InitRelationsHumansVsComputers();
    AIManager::Instance()->ApplyCampaignStartSetup(hexMap_.get());
    if (!humansAgainstComputers)
        AIManager::Instance()->RandomizeInitialRelations();
}

void CampaignMapScreen::BeginTurn(Player* player)
{
    current_ = player;
    if (objectives_)
        objectives_->SetCurrentPlayer(player);
    ShowMarkersFor(player);
}

void CampaignMapScreen::ShowMarkersFor(Player* player)
{
    if (!player || !PlayersManager::Instance()->IsHumanIndex(player->Index()))
        return;
    markers_->SetViewingPlayer(player);
    if (!graphics_)
        return;
    markers_->Clear();
    for (const City* city : CitiesManager::Instance()->AllCities())
        hexMap_->RefreshMarker(city->Hex());
    for (const Army* army : ArmiesManager::Instance()->AllArmies())
        hexMap_->RefreshMarker(army->Position());
    markers_->Animate();
}

void CampaignMapScreen::BuildGraphics()
{
    if (!hexMap_ || graphics_)
        return;
    LoadMapMarkerAtlases();
    ArmiesManager::Instance()->RefreshAllMapIcons();
    markers_->CreateSelectionFrame();
    hexMap_->BuildGraphics(markers_.get());
    graphics_ = true;
    ShowMarkersFor(current_);
    hexMap_->RefreshVisibleHexes(true);
}

void CampaignMapScreen::ReleaseGraphics()
{
    if (!graphics_)
        return;
    SelectHex(nullptr);
    markers_->ReleaseSelectionFrame();
    markers_->Clear();
    hexMap_->ReleaseGraphics();
    ArmiesManager::Instance()->ReleaseAllMapIcons();
    ReleaseMapMarkerAtlases();
    graphics_ = false;
}

void CampaignMapScreen::UpdateView()
{
    if (!graphics_)
        return;
    hexMap_->RefreshVisibleHexes(false);
    markers_->PlaceSelectionFrame(selected_);
}

void CampaignMapScreen::SelectHex(CampaignNode* hex)
{
    if (selected_)
        selected_->SetSelected(false, false);
    selected_ = hex;
    if (hex)
        hex->SetSelected(true, interactions_ && interactions_->PicksPosition());
}

void CampaignMapScreen::RequestEndTurn()
{
    PlayersManager* players = PlayersManager::Instance();
    if (!current_)
        return;
    players->RecordTurnFinances(current_);
    if (GameModeSettings::Instance()->Autosave() && players->IsHumanIndex(current_->Index()))
        QueueAction(std::make_unique<AutoSaveAction>(this));
    QueueAction(std::make_unique<EndTurnAction>(this));
}

void CampaignMapScreen::AdvanceToNextPlayer()
{
    PlayersManager* players = PlayersManager::Instance();
    GameModeSettings* settings = GameModeSettings::Instance();
    if (!current_ || !objectives_)
        return;
    objectives_->RunTurnStep(current_->NationId());
    Player* next = players->NextLivingPlayer(current_);
    if (!next)
        return;
    current_ = next;
    players->ResetMovesDonePrompt();
    if (players->IsHumanIndex(next->Index())) {
        ArmiesManager::Instance()->SetCurrentArmy(nullptr);
        objectives_->SetCurrentPlayer(next);
        ShowMarkersFor(next);
        if (settings->HasTurnTimeLimit()) {
            settings->RestartTurnTimer();
            settings->ResumeTurnTimer();
        }
        if (settings->HasActionLimit())
            settings->RefillActions();
        players->ShowTurnFinances(next, 0);
    }
    if (!players->IsRoundStart(next))
        return;
    const u32 result = objectives_->EndRound();
    if (result == CampaignOpen)
        return;
    const std::vector<Player*>& humans = players->HumanPlayers();
    const NationId nation = humans.empty() ? NoNation : humans.front()->NationId();
    ShowCampaignEnd(result == CampaignWon, nation, result == CampaignTimeUp);
}

void CampaignMapScreen::ShowCampaignEnd(bool victory, NationId nation, bool timeUp)
{
    if (!ended_)
        ended_ = CampaignEnd{victory, nation, timeUp};
}

void CampaignMapScreenController::QueueAction(std::unique_ptr<CampaignAction> action)
{
    screen_->QueueAction(std::move(action));
}

void CampaignMapScreen::QueueAction(std::unique_ptr<CampaignAction> action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void CampaignMapScreen::Update()
{
    if (hexMap_)
        hexMap_->UpdateWalk();
    if (actions_.empty()) {
        if (current_ && !ended_ && !PlayersManager::Instance()->IsHumanIndex(current_->Index()))
            RequestEndTurn();
        return;
    }
    CampaignAction& front = *actions_.front();
    if (!front.started)
        front.started = front.Start();
    else if (front.IsDone())
        actions_.pop_front();
}
