/*
 * Carries a campaign from load to unload: reading its map, wiring the shared managers to it,
 * choosing who plays, saving, and drawing the hexes. LoadCampaign fills the manager singletons,
 * then builds the helpers that point into the hex map; UnloadCampaign takes it all down and
 * doubles as the clean-up after a refused file. SetHumanPlayers sets the current player, without
 * whom SaveGame refuses to save. Graphics are a separate layer over the loaded model:
 * BuildGraphics needs a hex map, and until it has run UpdateView does nothing and markers are not
 * drawn.
 */
#include "screens/CampaignMapScreen.h"

#include "ai/AIManager.h"
#include "ai/CampaignRules.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignMapLayers.h"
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
#include "screens/ArmyCommandsImpl.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignNodeInfo.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapCornerDecorations.h"
#include "screens/CampaignMenu.h"
#include "screens/CampaignMinimap.h"
#include "screens/MapScroller.h"
#include "shell/GLayerManager.h"
#include "ui/RUSureDialog.h"
#include "battle/BattleGroundTemplates.h"
#include "battle/ComputerTurnFlag.h"

#include <algorithm>
#include <cmath>

namespace {

// The rewritten campaign's hexes emptied of their city get fixed distances, so the computer
// players see them as near.
constexpr HexCoord RewrittenDefendPoints[] = {{1, 2}, {11, 4}};
constexpr u8 EmptiedHexDistance = 10;

// The choice's place in the campaign's list of nations a human may choose.
u8 NationChoice(const Player* player)
{
    const std::span<const NationId> nations = GameModeSettings::CampaignNations(GameModeSettings::Instance()->CampaignId());
    // A null player, or a nation not on the list, yields the end of the list, so the result is the
    // list's size: with five nations, 5, one past the last valid place.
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
    // Counted before the save is tried, so AutoSaves counts attempts, failed ones included.
    screen_->NoteAutoSave();
    // The list is asked about only after a save that worked; either trouble leads to the same
    // report.
    if (!screen_->SaveGame() || SaveGameManager::Instance()->ListNotUpdated())
        screen_->ReportAutoSaveFailure();
    return true;
}

CampaignMapScreen::CampaignMapScreen(std::string dataName, bool continued)
    : dataName_(std::move(dataName)), continued_(continued), markers_(std::make_unique<HexMarkerOverlay>()),
      multiplayerBriefingPending_(GameModeSettings::Instance()->IsMultiplayer())
{
}

CampaignMapScreen::~CampaignMapScreen()
{
    // The managers outlive the screen and hold pointers to its map and commands, so a loaded
    // campaign has to be taken out of them first.
    if (loaded_)
        UnloadCampaign();
}

// Empties the shared managers and takes back pointers handed to them at load. UnloadCampaign calls
// this while the hex map and commands still exist, so that no manager is left pointing at deleted
// objects.
void CampaignMapScreen::ClearManagers()
{
    AIManager::Instance()->Reset();
    BattleGroundTemplates::Instance()->SetHexMap(nullptr);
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
    // Comes first because releasing the graphics still uses the selected hex, the hex map, the
    // armies and the cities.
    ReleaseGraphics();
    menu_.reset();
    minimap_.reset();
    // The overlay is made in the constructor and survives the unload, so it must forget the player
    // before the players are cleared.
    markers_->SetViewingPlayer(nullptr);
    actions_.clear();
    ClearManagers();
    current_ = nullptr;
    selected_ = nullptr;
    choice_ = nullptr;
    secondChoice_ = nullptr;
    ComputerTurnFlag = 0;
    defendPoints_.clear();
    // Users go before what they use: the modes and commands were given the controller, and the
    // scroller was given the hex map and background, so those are deleted later.
    modes_.reset();
    commands_.reset();
    corners_.reset();
    nodeInfo_.reset();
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
    // Raised before anything is read, so a half-built campaign already counts as loaded;
    // UnloadCampaign lowers it again when a file is refused.
    loaded_ = true;
    error_.clear();
    objectives_ = std::make_unique<CampaignObjectives>();
    objectives_->AddTurnStep(ArmiesManager::Instance());
    objectives_->AddTurnStep(CitiesManager::Instance());
    {
        DataSerializationUtils file(fileSystem, dataName_ + ".cmap");
        CampaignMapReader reader(file, this);
        // The builder gets the hexMap_ and background_ owners themselves, both still empty here,
        // and fills them while the reader runs.
        ZephranMapBuilder builder(hexMap_, background_, *PlayersManager::Instance(), *CitiesManager::Instance(),
                                  *ArmiesManager::Instance(), *objectives_, defendPoints_);
        if (!reader.Read(builder)) {
            // UnloadCampaign leaves error_ alone, so the reason can still be read once the
            // campaign is gone.
            error_ = reader.Error();
            UnloadCampaign();
            return false;
        }
    }
    GameModeSettings* settings = GameModeSettings::Instance();
    // A save's elapsed turns and endless play are applied before Preprocess runs on the objectives
    // below.
    if (settings->LoadingSavedGame()) {
        settings->LoadSlotOptions(settings->CurrentSlot(), false);
        objectives_->SetElapsedTurns(settings->ElapsedTurns());
        if (settings->EndlessPlay())
            objectives_->SetDefaultObjective();
    }
    scroller_ = std::make_unique<MapScroller>(hexMap_.get(), background_.get(), this);
    controller_ = std::make_unique<CampaignMapScreenController>(this);
    modes_ = std::make_unique<CampaignMapModes>(this, controller_.get());
    // The modes need the controller when they are made, so the controller can learn of the modes
    // only afterwards.
    controller_->AttachModes(modes_.get());
    interactions_ = std::make_unique<CampaignInteractionsLogicsManager>(this);
    ArmiesManager::Instance()->AttachHexMap(hexMap_.get(), scroller_.get());
    CitiesManager::Instance()->SetHexMap(hexMap_.get());
    PlayersManager::Instance()->SetCampaignScreen(this);
    // Battles fought from the campaign take their ground from the terrain of the hex.
    BattleGroundTemplates::Instance()->SetHexMap(hexMap_.get());
    objectives_->SetHexMap(hexMap_.get());
    objectives_->Preprocess();
    // The reader is given the numbers of cities and defend points, which are known only once the
    // map file has been read.
    DistFileReader distances(hexMap_.get(), static_cast<u8>(CitiesManager::Instance()->AllCities().size()),
                             static_cast<u32>(defendPoints_.size()));
    if (!distances.Read(fileSystem, dataName_ + ".dist")) {
        error_ = distances.Error();
        UnloadCampaign();
        return false;
    }
    // Has to come before the territories are completed, so that the nearest-city rule sees the
    // fixed distances too.
    PatchRewrittenDistances();
    // The nearest-city rule needs the distances just read.
    hexMap_->CompleteTerritories();
    // The borders follow the completed territories.
    CitiesManager::Instance()->RebuildBorders(false);
    commands_ = std::make_unique<ArmyCommandsImpl>(hexMap_.get(), controller_.get(), scroller_.get(), this,
                                                   interactions_.get());
    CitiesManager::Instance()->SetArmyCommands(commands_.get());
    CitiesManager::Instance()->UpdateUniqueBuildingFlags();
    CitiesManager::Instance()->SetObjectives(objectives_.get());
    AIManager::Instance()->InitCampaign(hexMap_.get(), this, commands_.get(), objectives_.get(), scroller_.get(),
                                        defendPoints_);
    // Left until the managers, commands, objectives and computer players have been wired to the
    // new map.
    if (settings->LoadingSavedGame())
        SaveGameManager::Instance()->FinishLoad();
    corners_ = std::make_unique<MapCornerDecorations>();
    nodeInfo_ = std::make_unique<CampaignNodeInfo>();
    // Nothing is selected until the game centres on a nation or the player picks a hex: a hex
    // selected in advance would stand lit in the map's corner under the opening cards.
    ClearSelection();
    CreatePanels();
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
    // With no current player the save is never tried, so Index is not called on null; the same
    // test then picks which reason to keep.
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
        // The index stored is the point's place in defendPoints_, not in the fixed list. If the
        // third defend point lies at (11, 4), index 2 gets distance 10; points at other hexes keep
        // the distance read from the file.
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
    // Outside multiplayer the second choice is stored as 0, which is also the place of the first
    // nation on the list, so it tells nothing there.
    settings->SetHumanNationChoices(NationChoice(first), multiplayer ? NationChoice(second) : 0);
    PlayersManager* players = PlayersManager::Instance();
    if (first)
        players->MakeHuman(first);
    if (second && multiplayer)
        players->MakeHuman(second);
    // The second player opens only when it exists and firstMoves is false. If first is null and is
    // the one picked, current_ stays null and no turn starts.
    current_ = firstMoves || !second ? first : second;
    // The current player is already set here, but its first turn, the computer set-up and the
    // markers are all held back.
    if (noTurnStart) {
        firstTurnPending_ = true;
    } else if (current_) {
        StartFirstTurn(current_);
        // Runs after StartFirstTurn, which sets relations that the set-up must take into account.
        // A continued or loading game skips it, as does one where it was already done.
        if (!continued_ && !settings->LoadingSavedGame() && !AIManager::Instance()->CampaignStartSetupDone())
            ApplyComputerStartSetup();
        // The markers show the start relations just set.
        ShowMarkersFor(current_);
    }
    // The round is tied to the first player even when the second one moves first.
    players->SetRoundStart(first);
}

void CampaignMapScreen::ApplyComputerStartSetup()
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    AIManager::Instance()->ApplyCampaignStartSetup(hexMap_.get());
    // The humans-against-computers relations were set as the first turn started.
    if (!settings->HumanAlliance() && !settings->SpecialRules())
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
    // For a computer player the overlay keeps the last human's view, so the markers do not change
    // while computers move.
    if (!player || !PlayersManager::Instance()->IsHumanIndex(player->Index()))
        return;
    markers_->SetViewingPlayer(player);
    // The viewing player is remembered even without graphics; BuildGraphics calls this again to
    // draw the markers.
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
    CitiesManager::Instance()->CreateMapGraphics();
    if (background_)
        background_->Refresh();
    markers_->CreateSelectionFrame();
    hexMap_->BuildGraphics(markers_.get());
    if (corners_)
        corners_->Build(CampaignMapLayer::HexInfo);
    if (nodeInfo_) {
        nodeInfo_->Build(CampaignMapLayer::HexInfo);
        nodeInfo_->SetHexMap(hexMap_.get());
    }
    // Raised before ShowMarkersFor, which would otherwise stop before drawing anything.
    graphics_ = true;
    ShowMarkersFor(current_);
    hexMap_->RefreshVisibleHexes(true);
}

void CampaignMapScreen::ReleaseGraphics()
{
    if (!graphics_)
        return;
    // The selection is lost with the graphics, so after a rebuild nothing is selected until a hex
    // is picked again.
    ClearSelection();
    markers_->ReleaseSelectionFrame();
    markers_->Clear();
    hexMap_->ReleaseGraphics();
    ArmiesManager::Instance()->ReleaseAllMapIcons();
    CitiesManager::Instance()->ReleaseMapGraphics();
    if (background_)
        background_->ReleaseTiles();
    // The atlases go after the hex, army and city graphics, the reverse of BuildGraphics, which
    // loads them first.
    ReleaseMapMarkerAtlases();
    if (corners_)
        corners_->Release();
    if (nodeInfo_)
        nodeInfo_->Release();
    graphics_ = false;
}

void CampaignMapScreen::UpdateView()
{
    if (!graphics_)
        return;
    hexMap_->RefreshVisibleHexes(false);
    markers_->PlaceSelectionFrame(selected_);
    PlaceBackground();
}

void CampaignMapScreen::PlaceBackground()
{
    if (!background_)
        return;
    // The picture follows the camera, in whole pixels of the window.
    const GLayerManager* layers = GLayerManager::Instance();
    const Ostrel::Vector2& origin = hexMap_->CameraOrigin();
    // Divides a world distance by the world size of one pixel, rounds, and clamps to what a u16
    // holds. At 0.5 units per pixel, 100 units give 200; a camera at -3 gives 0 instead of
    // wrapping round to a huge offset.
    const auto pixels = [](f32 world, f32 perPixel) {
        return static_cast<u16>(std::clamp<long>(std::lround(world / perPixel), 0, 0xFFFF));
    };
    background_->SetViewOrigin(pixels(origin.x, layers->PixelsToWorldX(1)), pixels(origin.y, layers->PixelsToWorldY(1)));
    background_->PositionTiles();
}

void CampaignMapScreen::SelectHex(CampaignNode* hex)
{
    // No hex (a place off the map) keeps the selection.
    if (!hex)
        return;
    // The old hex is deselected first, so at most one hex is marked; picking the same hex again
    // simply marks it anew, with the target look brought up to date.
    ClearSelection();
    selected_ = hex;
    hex->SetSelected(true, interactions_ && interactions_->PicksPosition());
    if (nodeInfo_ && graphics_)
        nodeInfo_->Refresh(current_, hex);
    // Under an open card the map is not updated: the panel keeps to what the pointer is on now.
    if (RUSureDialog::Instance()->IsShown())
        UpdateNodeInfo();
}

void CampaignMapScreen::ClearSelection()
{
    if (selected_)
        selected_->SetSelected(false, false);
    selected_ = nullptr;
}

void CampaignMapScreen::QueueAction(std::unique_ptr<CampaignAction> action)
{
    // A null action is dropped, so the queue holds only real ones, in the order they were given.
    if (action)
        actions_.push_back(std::move(action));
}

