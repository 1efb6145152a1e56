#pragma once
// The screen on which a campaign is played. It loads a campaign from its map files (or a save
// slot) into the hex map, players, cities, armies and objectives, asks for the human nation,
// runs the queue of campaign actions and the turn flow from player to player and round to round,
// shows the hex map view with the relation markers and the selection frame, scrolls by keys,
// screen edges and dragging, selects hexes, cycles cities and armies by key, ends the turn with
// Enter and leaves with Escape. It shows the side menu and the minimap. Its map modes and
// interaction modes come with the map's own screens; until then the screen is its idle
// interaction and selects what is clicked. The model half (loading, turn flow, queue) works without a window: cards are only
// shown while the screen is active on the stack.
#include "campaign/CampaignIds.h"
#include "campaign/CampaignMapRecords.h"
#include "campaign/ICampaignScreen.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "screens/CampaignMapWatcher.h"
#include "ui/IGameState.h"
#include "ui/MenuSprites.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}
class ArmyCommandsImpl;
class CampaignAction;
class CampaignInteractionsLogicsManager;
class CampaignMapModes;
class CampaignMenu;
class CampaignMinimap;
class CampaignMapScreenController;
class City;
class CampaignNode;
class CampaignNodeInfo;
class CampaignObjectives;
class HexMap;
class HexMarkerOverlay;
class MapBackground;
class MapCornerDecorations;
class MapScroller;
class Player;

class CampaignMapScreen : public IGameState, public ICampaignScreen {
public:
    struct CampaignEnd {
        bool victory;
        NationId nation;
        bool timeUp;
        bool operator==(const CampaignEnd&) const = default;
    };

    // continued: a saved game opened from the slots (the screen's Load reads the slot named by
    // the game-mode settings when they say a saved game is being loaded).
    explicit CampaignMapScreen(std::string dataName = {}, bool continued = false);
    ~CampaignMapScreen() override;

    // The screen slots. Load reads the campaign from the file system given (the engine's when
    // none); a refused file shows a card naming it and the screen leaves once it is closed.
    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    // One frame: leaving, the view, the action queue, a computer's turn and the turn-time and
    // action-limit checks.
    void Update() override;
    void SetFileSystem(Ostrel::FilesystemManager* fileSystem) { fileSystem_ = fileSystem; }
    bool IsActive() const { return active_; }
    CampaignMapScreen(const CampaignMapScreen&) = delete;
    CampaignMapScreen& operator=(const CampaignMapScreen&) = delete;

    // Loading. Reads "<data name>.cmap" and "<data name>.dist" of the file system. A missing or
    // damaged file is refused (Error says which and why) and leaves no campaign behind: the
    // players, cities and armies managers are empty again.
    bool LoadCampaign(Ostrel::FilesystemManager& fileSystem);
    const std::string& Error() const { return error_; }
    const std::string& DataName() const { return dataName_; }
    bool Continued() const { return continued_; }
    // Ends the campaign: the managers are emptied and the map and objectives deleted.
    void UnloadCampaign();

    HexMap* GetHexMap() const override { return hexMap_.get(); }
    MapScroller* Scroller() const { return scroller_.get(); }
    CampaignMapScreenController* Controller() const { return controller_.get(); }
    // The map modes; the current one is driven every frame. Null while no campaign is loaded.
    CampaignMapModes* Modes() const { return modes_.get(); }
    CampaignInteractionsLogicsManager* Interactions() const { return interactions_.get(); }
    ArmyCommandsImpl* Commands() const { return commands_.get(); }
    MapBackground* Background() const { return background_.get(); }
    CampaignObjectives* Objectives() const { return objectives_.get(); }
    const DefendPointList& DefendPoints() const { return defendPoints_; }
    HexMarkerOverlay* Markers() const { return markers_.get(); }
    MapCornerDecorations* Corners() const { return corners_.get(); }
    // The side menu and the minimap, made with the campaign (CampaignMapScreenPanels.cpp).
    CampaignMenu* Menu() const { return menu_.get(); }
    CampaignMinimap* Minimap() const { return minimap_.get(); }
    // The side menu's commands that lead to other screens: the options page and the diplomacy
    // screen of the current player.
    void OpenOptionsScreen();
    void OpenDiplomacyScreen();
    // The side menu's texts for the current player, when that player is human.
    void RefreshTurnInfo();
    // The hover panel naming the army or city under the pointer.
    CampaignNodeInfo* NodeInfo() const { return nodeInfo_.get(); }

    // Drawing. BuildGraphics loads the map's atlases and gives the hexes, the armies and the
    // selection frame their sprites on the layers the caller has added (CampaignMapLayers.h), and
    // shows the current human player's markers; ReleaseGraphics undoes it. Between them
    // UpdateView places every frame what the camera sees.
    void BuildGraphics();
    void ReleaseGraphics();
    bool HasGraphics() const { return graphics_; }
    void UpdateView();
    // The selected hex: the previous one is deselected, the new one selected as a target while
    // the interactions pick an attack or action position. Null (no hex there) is ignored.
    void SelectHex(CampaignNode* hex);
    // Scrolls the view to the hex.
    void CentreOnHex(const HexCoord& hex) { ScrollToHex(hex); }
    CampaignNode* SelectedHex() const { return selected_; }

    // Turn flow.
    // A new campaign (not a continued one) gets the computer players' set-up here, once the humans
    // are known and the first turn started: each computer city's start bonus, the scripted
    // garrisons and armies, the starting relations.
    void SetHumanPlayers(Player* first, Player* second, bool noTurnStart, bool firstMoves) override;
    // After each graphics rebuild: starts a pending first turn, or asks a new campaign's human
    // nation on the player card.
    void ChooseHumanPlayers();
    // The view on the nation's last moved army, else its first city, else its first army, else
    // hex (0, 0); that hex is selected.
    void CentreOnNation(NationId nation);
    // The same, the view standing there at once (a turn's start, before its cards).
    void ShowNation(NationId nation);
    // While a card is open the map is not updated: before one opens, the view jumps to where it
    // is going, the hexes in view and the minimap's frame follow it, and the hover panel shows only
    // what the pointer is on.
    void CatchUpView();
    // A hint the player has not read yet opens over the view brought up to date.
    void ShowHintOverView(u8 hint);
    // In a game of two living humans, a card naming the player whose turn it is, over a picture
    // that hides the map: the player hands the seat on before anything of that turn shows.
    void HandOverTurn();
    // The current player's nation, cities and the campaign's objectives on a card.
    void ShowBriefing();
    std::u16string BriefingText() const;
    // "\n \n", the objectives' heading and one line per objective.
    std::u16string ObjectivesText() const;
    void WarnTreasuryAtCap();
    void ApplyComputerStartSetup();
    // A campaign of computer nations alone: no nation card, player 0 opens the round.
    void StartComputerCampaign();
    void BeginTurn(Player* player);
    Player* CurrentPlayer() const { return current_; }
    // Offers the human player the end of the turn.
    void OfferEndTurn() override;
    u32 EndTurnOffers() const { return endTurnOffers_; }
    // Enter and the end-turn button: "End Turn?".
    void AskEndTurn();
    // The turn ends: its finances are recorded, the autosave and the end-turn action queued.
    void RequestEndTurn();
    // A computer player has finished its turn: only the end-turn action is queued.
    void QueueComputerEndTurn() override;
    void AdvanceToNextPlayer();
    // The save command: the game in the current slot and a card saying whether it was saved.
    void SaveNow();
    // A failed save: the card saying so, once per failure (or that the game was saved but
    // settings.sav could not list it); play goes on.
    void ReportAutoSaveFailure();
    // Escape and the exit button: asks a human player whether to leave.
    void AskLeaveCampaign();
    // The next Update leaves the campaign.
    void RequestLeave() { leaveRequested_ = true; }
    bool LeaveRequested() const { return leaveRequested_; }
    // Pops the screens above the main menu (all of them when there is none), never the menu itself.
    void LeaveCampaign();
    // A single-player victory played on: conquer the rest, without a last turn.
    void ContinueAfterVictory();
    // Home/End and Page Up/Page Down: the current player's next or previous city or army.
    void CycleCity(bool forward);
    void CycleArmy(bool forward);
    // Rounds closed so far (the objectives judged once each). The cards raised are told to the
    // map's onlooker (CampaignMapWatcher).
    u32 RoundsClosed() const { return roundsClosed_; }
    bool EndTurnRequested() const { return endTurnRequested_; }
    bool FirstTurnPending() const { return firstTurnPending_; }
    // The card that ends the campaign or tells of a player's defeat. In a hot-seat game a human's
    // defeat while another human lives only tells of it, and play goes on.
    void ShowCampaignEnd(bool victory, NationId nation, bool timeUp) override;
    // The first end shown (cleared when a victory is played on); it stops nothing by itself.
    const std::optional<CampaignEnd>& Ended() const { return ended_; }
    using AttackMessage = MapAttackMessage;
    // A message card about an attack on a human player.
    // ok runs when the card's OK is pressed.
    virtual void ShowAttackMessage(NationId attacker, NationId defender, bool byArmy, City* city, bool cityTaken,
                                   std::function<void()> ok = {});
    // Saves the game into the current slot for the player whose turn it is (the autosave and the
    // save command). A failure is kept, for the map screens to show, until the next save.
    bool SaveGame();
    const std::string& SaveFailure() const { return saveFailure_; }
    u32 AutoSaves() const { return autoSaves_; }
    void NoteAutoSave() { ++autoSaves_; }

    // The action queue; the screen owns queued actions.
    void QueueAction(std::unique_ptr<CampaignAction> action);
    bool HasQueuedActions() const { return !actions_.empty(); }
    const std::deque<std::unique_ptr<CampaignAction>>& QueuedActions() const { return actions_; }

private:
    // A one- or two-button card with the text, shown while the screen is active.
    void ShowCard(const std::u16string& text, u32 twoButtons, std::function<void()> ok, bool framed = false,
                  std::function<void()> cancel = {});
    void StartFirstTurn(Player* player);
    void RunActionQueue();
    void CheckTurnLimits();
    void Expire(u32 message);
    // Every interaction mode forgets its selection and lit hexes, and the map goes back to its
    // default mode: at every change of player and when the turn's time or actions run out.
    void ReturnToDefaultMode();
    // One step of the current computer player's turn, while nothing is queued, walking or
    // scrolling (so that every order is shown before the next).
    void RunComputerTurn();
    void StartHumanTurn();
    void CloseRound();
    // Input steps; true ends the frame's input.
    void UpdateHoverCursor(CampaignNode* hex) const;
    void EdgeScroll();
    bool HandlePrimaryButton();
    bool HandleSecondaryButton();
    void KeyScroll();
    void HandleShortcuts();
    // Edge scrolling, dragging and clicks on hexes: what the pointer does outside the panels.
    void HandlePointer();
    // A click on the hex: the current interaction mode acts on it, then the hex is selected.
    void ClickHex(CampaignNode* hex, bool primary);
    void ScrollToHex(const HexCoord& hex);
    void ResumeBusyNotice();
    void ClearSelection();
    void ClearManagers();
    // The world picture's tiles placed for the camera.
    void PlaceBackground();
    // The markers as the player sees them, when the player is human and the map is drawn.
    void ShowMarkersFor(Player* player);
    void PatchRewrittenDistances();
    // Side menu and minimap: made with the campaign, built and released with the screen's
    // graphics, updated every frame, and offered the pointer before the map.
    void CreatePanels();
    void BuildPanels();
    void ReleasePanels();
    void UpdatePanels();
    bool HandlePanelInput();
    // Where the side menu and the minimap stand over the map (world units).
    std::vector<MenuSprites::Rect> PanelAreas() const;
    // The army, action-position or attack-position interaction is current.
    bool ChoosingHex() const;
    // Neither the side menu under the pointer nor the minimap being pressed or dragged.
    bool PanelsAtRest() const;
    // Whether the hover panel may show this frame, then the panel follows the pointer.
    void UpdateNodeInfo();

    std::string dataName_;
    bool continued_;
    bool loaded_ = false;
    std::string error_;
    std::unique_ptr<CampaignObjectives> objectives_;
    std::unique_ptr<HexMap> hexMap_;
    std::unique_ptr<MapBackground> background_;
    std::unique_ptr<MapScroller> scroller_;
    std::unique_ptr<CampaignMapScreenController> controller_;
    std::unique_ptr<CampaignMapModes> modes_;
    std::unique_ptr<CampaignInteractionsLogicsManager> interactions_;
    std::unique_ptr<ArmyCommandsImpl> commands_;
    std::unique_ptr<HexMarkerOverlay> markers_;
    std::unique_ptr<MapCornerDecorations> corners_;
    std::unique_ptr<CampaignMenu> menu_;
    std::unique_ptr<CampaignMinimap> minimap_;
    std::unique_ptr<CampaignNodeInfo> nodeInfo_;
    bool graphics_ = false;
    CampaignNode* selected_ = nullptr;
    DefendPointList defendPoints_;
    std::deque<std::unique_ptr<CampaignAction>> actions_;
    Player* current_ = nullptr;
    std::optional<CampaignEnd> ended_;
    u32 endTurnOffers_ = 0;
    u32 autoSaves_ = 0;
    std::string saveFailure_;
    Ostrel::FilesystemManager* fileSystem_ = nullptr;
    bool active_ = false;
    bool leaveRequested_ = false;
    bool dragged_ = false;
    bool firstTurnPending_ = false;
    bool endTurnRequested_ = false;
    bool dialogsFramed_ = false;
    static constexpr f32 NoPoint = 666.0f;
    Ostrel::Vector2 lastPointer_{0.0f, 0.0f};
    Ostrel::Vector2 dragStart_{NoPoint, NoPoint};
    Ostrel::Vector2 lastDrag_{NoPoint, NoPoint};
    // The nation the human chooses on the first card.
    Player* choice_ = nullptr;
    Player* secondChoice_ = nullptr;
    bool pendingLoadError_ = false;
    // In a hot-seat game the second human reads the briefing at its first turn.
    bool multiplayerBriefingPending_ = false;
    u32 roundsClosed_ = 0;
};
