/*
 * Starts the game, runs it frame by frame and takes it down again, working through the singletons
 * that hold its services and screens. Start-up reads the launcher's settings, then sets up sound,
 * pictures, input, rules and texts before the first screen goes on the stack; missing settings or
 * rules end it early. In a frame, input is offered to the dialog, the menus and the top screen in
 * turn until one of them takes it, and a running save holds back both input and screen updates.
 * Release drops the screen stack first, then shuts services down and deletes them in a fixed
 * order.
 */
#include "app/Game.h"

#include "ai/AIManager.h"
#include "battle/BattleGroundTemplates.h"
#include "battle/ComputerTurnFlag.h"
#include "battle/ShuffleRandom.h"
#include "battle/TacticalAI.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "battle/RulesSchema.h"
#include "campaign/SaveGameManager.h"
#include "core/Engine.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "files/CompressedFilesystemManager.h"
#include "files/SaveFolder.h"
#include "frontend/GRankingManager.h"
#include "frontend/LogoScreen.h"
#include "platform/SystemMessageBox.h"
#include "render/Renderer.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "ui/IGameState.h"
#include "shell/LauncherSettings.h"
#include "ui/TutorialHints.h"
#include "ui/BottomMenu.h"
#include "ui/BusyStateNotifier.h"
#include "ui/ContextMenuManager.h"

#include <algorithm>
#include "ui/HotAreaRegistry.h"
#include "ui/RUSureDialog.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Language 2 is English.
constexpr u32 EnglishLanguage = 2;

// Gives every singleton type a plain function of the same signature, so that their deletions fit
// in one constant table.
template <class T>
struct Deletion {
    static void Run() { T::DeleteInstance(); }
};

struct SingletonDeletion {
    const char* name;
    void (*remove)();
};

void ClearAndDeleteTemplates()
{
    if (BattleGroundTemplates::Exists())
        BattleGroundTemplates::Instance()->Clear();
    BattleGroundTemplates::DeleteInstance();
}

// Game::Shutdown deletes these, each only if it was created, in this order.
constexpr std::array<SingletonDeletion, 18> DeletionOrder{{
    {"AIManager", &Deletion<AIManager>::Run},
    {"ArmiesManager", &Deletion<ArmiesManager>::Run},
    {"BattleGroundTemplates", &ClearAndDeleteTemplates},
    {"GameModeSettings", &Deletion<GameModeSettings>::Run},
    {"PlayersManager", &Deletion<PlayersManager>::Run},
    {"CitiesManager", &Deletion<CitiesManager>::Run},
    {"ContextMenuManager", &Deletion<ContextMenuManager>::Run},
    {"RUSureDialog", &Deletion<RUSureDialog>::Run},
    {"GameTexts", &Deletion<GameTexts>::Run},
    {"BottomMenu", &Deletion<BottomMenu>::Run},
    {"TutorialHints", &Deletion<TutorialHints>::Run},
    {"SaveGameManager", &Deletion<SaveGameManager>::Run},
    {"BusyStateNotifier", &Deletion<BusyStateNotifier>::Run},
    {"GInputManager", &Deletion<GInputManager>::Run},
    {"GLayerManager", &Deletion<GLayerManager>::Run},
    {"GAtlasManager", &Deletion<GAtlasManager>::Run},
    {"GSoundManager", &Deletion<GSoundManager>::Run},
    {"HotAreaRegistry", &Deletion<HotAreaRegistry>::Run},
}};

// Null when no screen is on the stack; the callers then skip the screen's part of the frame.
IGameState* TopScreen()
{
    GameStateManager* screens = GameStateManager::Instance();
    return screens->Empty() ? nullptr : screens->Top();
}
} // namespace

const char* const* SingletonDeletionOrder(std::size_t& count)
{
    // Static and filled on the first call, so the returned pointer stays valid after the function
    // returns.
    static std::array<const char*, DeletionOrder.size()> names = [] {
        std::array<const char*, DeletionOrder.size()> list{};
        for (std::size_t i = 0; i < DeletionOrder.size(); ++i)
            list[i] = DeletionOrder[i].name;
        return list;
    }();
    count = names.size();
    return names.data();
}

std::string Game::LauncherFolder()
{
    return Ostrel::SaveFolder();
}

void Game::Init()
{
    startupFailed_ = 0;
    GameRandom::SeedFromTime();
    ShuffleRandom::SeedFromTime();
    LauncherSettings launcher;
    if (!launcher.Load(LauncherFolder(), "LAUNCHER.INI")) {
        Ostrel::ShowErrorBox("Error 0 - Please run the game using launcher program. If it does not help try reinstaling the game",
                             "Missing file error");
        Quit(0);
        // Makes Shutdown skip ReleaseAll, as none of the services below has been set up at this
        // point.
        startupFailed_ = 1;
        return;
    }
    const i32 height = launcher.MatchesScreenAspect() ? 600 : 768;
    if (Ostrel::Renderer* renderer = Ostrel::Engine::Instance().renderer)
        renderer->SetResolution(1024, height, launcher.Flag("Fullscreen") ? 1 : 0);
    GSoundManager::Instance()->SetMuted(!launcher.Flag("EnableSound"));
    GLayerManager::Instance()->CreateCamera();
    GSoundManager::Instance()->Load();
    GAtlasManager::Instance()->Init();
    GInputManager::Instance()->Init();
    // A failed load has already released the services and asked the game to quit, so nothing after
    // this may use them.
    if (!LoadRules())
        return;
    GameTexts::Instance()->SetLanguage(EnglishLanguage);
    GameTexts::Instance()->LoadGroups();
    BusyStateNotifier::Instance()->Init();
    InitTacticalAIStageNames();
    // Comes last, so the first screen finds rules, texts and pictures in place.
    GameStateManager::Instance()->Push(new LogoScreen(this));
}

bool Game::LoadRules()
{
    // This text stands only when the engine has no file system; otherwise the loader is handed the
    // string to report its own error.
    std::string error = "no file system";
    Ostrel::FilesystemManager* fileSystem = Ostrel::Engine::Instance().fileSystem;
    if (fileSystem && LoadRulesSchema(*fileSystem, error))
        return true;
    const std::string text = "Error 1 - The game's rules could not be loaded: " + error + ". Please reinstall the game";
    Ostrel::ShowErrorBox(text.c_str(), "Data file error");
    // Nothing runs without the rules: what start-up made so far is released here.
    ReleaseAll();
    Quit(RulesFailureExitCode);
    // Keeps Shutdown from running ReleaseAll a second time.
    startupFailed_ = 1;
    return false;
}

// Returns whether something took the input. The order is the priority: the dialog hears it even
// while the game is busy or a computer player moves, and everything after it does not.
bool Game::RouteInput()
{
    if (RUSureDialog::Instance()->HandleInput())
        return true;
    if (!BusyStateNotifier::Instance()->LetsInputThrough() || ComputerTurnFlag != 0)
        return false;
    ContextMenuManager* menus = ContextMenuManager::Instance();
    // The consumed click is asked for last: a click the menus have used up must not reach the
    // screen below, even if neither menu reports it as handled.
    if (menus->HandleInput() || BottomMenu::Instance()->HandleInput() || menus->TakeClickConsumed())
        return true;
    IGameState* top = TopScreen();
    return top && top->HandleInput();
}

void Game::Update()
{
    // Read once, so the whole frame follows one answer even if the save ends halfway through it.
    const bool saving = SaveGameManager::Instance()->IsBusy();
    if (!saving)
        RouteInput();
    ContextMenuManager::Instance()->Animate();
    // Has to follow RouteInput, which still needs this frame's input.
    GInputManager::Instance()->ResetFrame();
    BusyStateNotifier::Instance()->Update();
    GSoundManager::Instance()->Update();
    BottomMenu::Instance()->Update();
    if (saving)
        return;
    // Placed after the return above, so a save costs the player no turn time.
    CountDownTurnTime();
    // A shown dialog is updated in place of the top screen, which stands still until it closes.
    if (RUSureDialog::Instance()->IsShown())
        RUSureDialog::Instance()->Update();
    else if (IGameState* top = TopScreen())
        top->Update();
}

void Game::CountDownTurnTime()
{
    // The stack pauses the timer around switches and battles; a shown card stops it too.
    GameModeSettings* settings = GameModeSettings::Instance();
    const Ostrel::Timer* timer = Ostrel::Engine::Instance().timer;
    if (!timer || !settings->HasTurnTimeLimit() || settings->TurnTimerPaused() || RUSureDialog::Instance()->IsShown())
        return;
    // Stops at zero: with 0.01 left and a frame of 0.016 the result is 0, not a negative time.
    settings->SetTurnTimeLeft(std::max(0.0f, settings->TurnTimeLeft() - timer->GetDelta()));
}

void Game::Draw()
{
    if (IGameState* top = TopScreen())
        top->Draw();
    BottomMenu::Instance()->Draw();
    BusyStateNotifier::Instance()->Draw();
    RUSureDialog::Instance()->Draw();
    GInputManager::Instance()->QueueCursor();
}

void Game::OnEvent(const Ostrel::Event& event)
{
    if (event.type != Ostrel::Event::Resized)
        return;
    // A resize may arrive before Init has created the camera, so an empty pointer is passed over.
    if (const Ostrel::RefPtr<Ostrel::CameraOrtho>& camera = GLayerManager::Instance()->Camera())
        camera->FitToScreenAspect();
}

void Game::Shutdown()
{
    if (!startupFailed_)
        ReleaseAll();
}

void Game::ReleaseAll()
{
    // Screens go first, while the services they may use still exist.
    GameStateManager::DeleteInstance();
    GInputManager::Instance()->Shutdown();
    GAtlasManager::Instance()->UnloadAll();
    GameTexts::Instance()->UnloadGroups();
    BusyStateNotifier::Instance()->Shutdown();
    GSoundManager::Instance()->Shutdown();
    // Runs after the shutdown calls above, since those need the live instances that this loop
    // deletes.
    for (const SingletonDeletion& deletion : DeletionOrder)
        deletion.remove();
    // The ranking manager lives on past the fixed order; its worker is woken, stopped and joined
    // here so that no upload runs while the process ends.
    GRankingManager::DeleteInstance();
}

std::vector<std::string> Ostrel::FirstPictureFiles()
{
    // The pages the data builder writes for the atlases and fonts start-up loads (an atlas's name
    // with ".png", a font's file with "_0.png" in place of ".fnt"), then the logos. A page named
    // otherwise is only decoded for nothing: its texture decodes its own file.
    std::vector<std::string> files;
    for (const AtlasId atlas : {AtlasIds::Interface, AtlasIds::Cursors})
        files.push_back(std::string("atlas/") + GAtlasManager::AtlasName(atlas) + ".png");
    // Cuts the four characters of the extension, so a name such as "a.fnt" becomes "a_0.png". Each
    // font name must end in ".fnt", or the wrong characters are lost.
    for (const std::string font : {GLayerManager::SecondFontFile, GLayerManager::MainFontFile})
        files.push_back(font.substr(0, font.size() - std::string_view(".fnt").size()) + "_0.png");
    for (const LogoScreen::LogoPicture& logo : LogoScreen::Logos)
        files.emplace_back(logo.texture);
    return files;
}

Ostrel::IGame* Ostrel::CreateGame()
{
    return new Game();
}
