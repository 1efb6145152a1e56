// The campaign map screen as a player meets it: pushed on the real screen stack over the main
// menu, in a real window, driven by real key and pointer events. The player picks a nation on
// the first card, reads the briefing, scrolls by keys, screen edges and dragging, selects hexes,
// cycles cities and armies, ends the turn ("End Turn?") while the computer nations pass, saves,
// continues and leaves with Escape. Checked by the screen's state and by screenshots kept in
// test-artifacts.
#include "CampaignMapScreenFixture.h"
#include "../campaign/SaveFixtures.h"
#include "campaign/CampaignObjectives.h"
#include "frontend/GRankingManager.h"
#include "ui/BasicTextCard.h"
#include "ui/TutorialHints.h"
#include "ui/PagedTextCard.h"
#include "scene2d/Line2D.h"
#include "screens/CampaignMenu.h"
#include "screens/DiplomacyScreen.h"
#include "screens/CampaignMinimap.h"
#include "screens/CampaignNodeInfo.h"
#include "screens/MapCornerDecorations.h"
#include "support/MemoryFilesystem.h"
#include "support/TempFolder.h"

#include <chrono>
#include <thread>

#include <fstream>

namespace {

using mapscreentest::PageBetween;
using mapscreentest::Campaign;
class CampaignMapScreenTest : public mapscreentest::CampaignMapScreenFixture {
protected:
    // A new hot-seat campaign's nation card: its labels and both lists of nations lie on the
    // dialog's panel.
    void ExpectTheHotSeatCardOnItsPanel(const std::string& screenshot)
    {
        Settings()->SetMultiplayer();
        Settings()->SetGameMode(3);
        PushMap();
        auto* card = dynamic_cast<ChooseMultiHumanPlayerCard*>(Dialog()->OpenCard());
        ASSERT_NE(card, nullptr);
        RealFrame();
        Screenshot(screenshot);
        const SpriteGroup& panel = *Dialog()->Panel();
        const auto inside = [&panel](f32 x, f32 y, f32 w, f32 h) {
            return x >= panel.X() && y >= panel.Y() && x + w <= panel.X() + panel.Width() && y + h <= panel.Y() + panel.Height();
        };
        for (const auto* label : {card->FirstLabel().Get(), card->SecondLabel().Get()}) {
            const Ostrel::Vector2 at = label->GetPosition();
            EXPECT_TRUE(inside(at.x, at.y, label->TextWidth(), label->TextHeight())) << "a player label";
        }
        for (HumanPlayerCollection* rows : {card->FirstRows(), card->SecondRows()})
            for (const ListItem* row : rows->GetItems())
                EXPECT_TRUE(inside(row->x, row->y, row->width, row->height)) << "a row of nations";
        RealKey(SDL_SCANCODE_RETURN);
        Settings()->ClearMultiplayer();
    }
    // A new campaign with the hints on: the first hint opens over the drawn map, with the map's
    // colours (dimmed) round the dialog rather than the dark picture of a framed dialog.
    void ExpectTheFirstHintOverTheMap(const std::string& screenshot)
    {
        SwitchOnFrameChecks();
        hintsOn_ = true;
        PushMap();
        ASSERT_NE(dynamic_cast<PagedTextCard*>(Dialog()->OpenCard()), nullptr) << "a hint first";
        RealFrame();
        Screenshot(screenshot);
        u32 dark = 0, samples = 0;
        for (i32 y = 8; y < 60; y += 8) {
            for (i32 x = 8; x < 1024; x += 16, ++samples) {
                const Ostrel::Colour c = screen->FramePixel(x, y);
                dark += std::max({c.r, c.g, c.b}) < 45 ? 1 : 0;
            }
        }
        EXPECT_LT(dark, samples / 10) << "the map, not a dark backdrop, above the dialog";
        TutorialHints::Instance()->SetEnabled(0);
    }
    // Whether the ranking uploader ends a pass beyond the given count within a second (it ends
    // one, sending nothing without a server, for every upload asked for).
    static bool RankingPassAfter(u32 passes)
    {
        for (int wait = 0; wait < 100; ++wait) {
            if (GRankingManager::Instance()->FinishedPasses() > passes)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(CampaignMapScreenTest, ThePlayerScrollsSelectsCyclesEndsTheTurnAndLeaves)
{
    SwitchOnFrameChecks();
    autosave_ = true;
    Settings()->SetCurrentSlot(0);
    StartCampaign();
    Player* human = map_->CurrentPlayer();
    MapScroller& scroller = *map_->Scroller();
    ASSERT_GT(scroller.MaxX(), 0);
    Screenshot("campaign_map_screen_start.png");

    // Keys: Right moves the view right; Left and Right together move it left.
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX() / 2), static_cast<i16>(scroller.MaxY() / 2));
    Rest();
    const u16 x0 = scroller.OriginX();
    Hold(SDL_SCANCODE_RIGHT, 2);
    Rest();
    EXPECT_GT(scroller.OriginX(), x0);
    const u16 x1 = scroller.OriginX();
    Injector().KeyDown(SDL_SCANCODE_RIGHT);
    Injector().KeyDown(SDL_SCANCODE_LEFT);
    RealFrame();
    RealFrame();
    Injector().KeyUp(SDL_SCANCODE_RIGHT);
    Injector().KeyUp(SDL_SCANCODE_LEFT);
    RealFrame();
    Rest();
    EXPECT_LT(scroller.OriginX(), x1) << "the later test wins: left";

    // The pointer resting in the upper-left corner scrolls up and left; moving it stops that.
    scroller.ClampedScroll(static_cast<i16>(scroller.MaxX() / 2), static_cast<i16>(scroller.MaxY() / 2));
    Rest();
    const u16 cx = scroller.OriginX(), cy = scroller.OriginY();
    Injector().MouseMove(2, 2);
    RealFrame();
    EXPECT_FALSE(scroller.IsMoving()) << "a moving pointer does not scroll";
    RealFrame();
    RealFrame();
    Injector().MouseMove(512, screenHeight / 2);
    RealFrame();
    Rest();
    EXPECT_LT(scroller.OriginX(), cx);
    EXPECT_LT(scroller.OriginY(), cy);

    // A drag moves the map and is no click: the selection stays.
    CampaignNode* selected = map_->SelectedHex();
    const u16 dx0 = scroller.OriginX();
    Injector().MouseMove(600, 300);
    RealFrame();
    Injector().ButtonDown(SDL_BUTTON_LEFT, 600, 300);
    RealFrame();
    Injector().MouseMove(500, 300);
    RealFrame();
    Injector().ButtonUp(SDL_BUTTON_LEFT, 500, 300);
    RealFrame();
    Rest();
    EXPECT_GT(scroller.OriginX(), dx0) << "dragged left, the view moved right";
    EXPECT_EQ(map_->SelectedHex(), selected);

    // Home: the player's first city is selected and comes into view; a click selects a hex.
    RealKey(SDL_SCANCODE_HOME);
    Rest();
    ASSERT_NE(map_->SelectedHex(), nullptr);
    ASSERT_NE(map_->SelectedHex()->city, nullptr);
    EXPECT_EQ(map_->SelectedHex()->city->Owner(), human->NationId());
    Screenshot("campaign_map_screen_city.png");
    CampaignNode* cityHex = map_->SelectedHex();
    HexMap& hexes = *map_->GetHexMap();
    CampaignNode* neighbour = hexes.HexAt(cityHex->coord.column == 0 ? 1 : cityHex->coord.column - 1, cityHex->coord.row);
    const Ostrel::Vector2 at = MiddleOf(*neighbour);
    RealClick(at.x, at.y);
    EXPECT_EQ(map_->SelectedHex(), neighbour);

    // Home and Page Up in one frame: only the city cycle runs.
    Injector().KeyDown(SDL_SCANCODE_HOME);
    Injector().KeyDown(SDL_SCANCODE_PAGEUP);
    RealFrame();
    Injector().KeyUp(SDL_SCANCODE_HOME);
    Injector().KeyUp(SDL_SCANCODE_PAGEUP);
    RealFrame();
    ASSERT_NE(map_->SelectedHex(), nullptr);
    EXPECT_NE(map_->SelectedHex()->city, nullptr);

    // Page Down: one of the player's armies (backward, so that every army counts).
    if (!ArmiesManager::Instance()->ArmiesOf(human->NationId()).empty()) {
        RealKey(SDL_SCANCODE_PAGEDOWN);
        const Army* army = ArmiesManager::Instance()->CurrentArmy();
        ASSERT_NE(army, nullptr);
        EXPECT_EQ(army->Owner(), human->NationId());
        EXPECT_EQ(map_->SelectedHex()->coord, army->Position());
    }

    // Enter asks "End Turn?"; its OK passes the computers' turns and the turn comes back.
    const u16 year = map_->Objectives()->CurrentYear();
    const u32 uploads = GRankingManager::Instance()->FinishedPasses();
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(ShownCards().back(), u"End Turn?");
    Screenshot("campaign_map_screen_end_turn.png");
    Injector().KeyDown(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_TRUE(map_->EndTurnRequested());
    EXPECT_TRUE(map_->HasQueuedActions());
    // From a human to a computer: the dimmed notice that the others move, while the autosave
    // writes the slot.
    const BusyStateNotifier* busy = BusyStateNotifier::Instance();
    EXPECT_EQ(busy->GetState(), BusyShownDimmed);
    ASSERT_TRUE(busy->Text());
    EXPECT_EQ(std::u16string(busy->Text()->GetText()), GameTexts::Instance()->OtherText(44));
    Screenshot("campaign_map_screen_others_move.png");
    Injector().KeyUp(SDL_SCANCODE_RETURN);
    RealFrame();
    RealFrame();
    EXPECT_EQ(map_->AutoSaves(), 1u);
    EXPECT_TRUE(busy->IsShowingAIProgress()) << "the computers' turns";
    PassComputerTurns();
    EXPECT_EQ(busy->GetState(), BusyHidden);
    EXPECT_EQ(map_->CurrentPlayer(), human);
    EXPECT_EQ(map_->RoundsClosed(), 1u) << "the objectives were judged once";
    EXPECT_NE(map_->Objectives()->CurrentYear(), year);
    EXPECT_EQ(ComputerTurnFlag, 0);
    EXPECT_TRUE(RankingPassAfter(uploads)) << "a single player's turn asks for the ranking upload";
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN); // the turn's finances

    // Escape asks to leave; OK lands on the main menu.
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(ShownCards().back(), Message(21));
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    ASSERT_EQ(Stack()->Size(), 1u);
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(Stack()->Top()), nullptr);
    EXPECT_TRUE(PlayersManager::Instance()->AllPlayers().empty()) << "the campaign is gone";
    EXPECT_TRUE(CitiesManager::Instance()->AllCities().empty());
    EXPECT_TRUE(ArmiesManager::Instance()->AllArmies().empty());
}

// The keys reach the map wherever the pointer rests: on the side menu (off its buttons) Escape
// still asks to leave and Enter still asks to end the turn.
TEST_F(CampaignMapScreenTest, EscapeAndEnterActWithThePointerOnTheSideMenu)
{
    StartCampaign();
    const CampaignMenu& menu = *map_->Menu();
    const MenuSprites::Rect panel = MenuSprites::QuadRect(menu.Panel());
    // Beside the population figure: on the panel, on none of its buttons.
    const Ostrel::Vector2 at{panel.x + MenuSprites::PlainX(100), panel.y + MenuSprites::PlainY(190)};
    i32 px = 0, py = 0;
    PixelOf(at, px, py);
    Injector().MouseMove(px, py);
    RealFrame();
    ASSERT_TRUE(menu.IsPointerOverPanel());
    for (u8 button = 0; button < 10; ++button)
        ASSERT_FALSE(menu.ButtonAt(button)->Contains(at.x, at.y)) << static_cast<int>(button);

    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Dialog()->IsShown()) << "Escape asks to leave the campaign";
    EXPECT_EQ(ShownCards().back(), Message(21));
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(Dialog()->IsShown());
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown()) << "Enter asks to end the turn";
    EXPECT_EQ(ShownCards().back(), u"End Turn?");
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(map_->EndTurnRequested());
}

// One key press does one thing: the Enter that closes the opening cards and hints, pressed
// quickly, held over several frames or repeated by the keyboard while held, never also reaches
// the map behind them ("End Turn?").
TEST_F(CampaignMapScreenTest, TheEnterThatClosesAHintDoesNotAlsoAskToEndTheTurn)
{
    hintsOn_ = true;
    PushMap();
    u32 hints = 0;
    for (int card = 0; card < 12 && Dialog()->IsShown(); ++card) {
        hints += dynamic_cast<PagedTextCard*>(Dialog()->OpenCard()) ? 1 : 0;
        Injector().KeyDown(SDL_SCANCODE_RETURN);
        RealFrame();
        for (int frame = 0; frame < card % 3 * 2; ++frame) {
            if (card % 3 == 2)
                Injector().KeyDown(SDL_SCANCODE_RETURN); // the keyboard's repeat while held
            RealFrame();
        }
        Injector().KeyUp(SDL_SCANCODE_RETURN);
        RealFrame();
        RealFrame();
        ASSERT_TRUE(ShownCards().empty() || ShownCards().back() != u"End Turn?") << "card " << card;
    }
    EXPECT_GE(hints, 2u) << "hints were closed by Enter";
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(map_->EndTurnRequested());
    // The next Enter on the map is a press of its own, and asks.
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(ShownCards().back(), u"End Turn?");
    RealKey(SDL_SCANCODE_ESCAPE);
    TutorialHints::Instance()->SetEnabled(0);
}

// Clicks as a player makes them, with the hints on: the opening cards and hints closed by their
// OK buttons, the turn ended by the side menu's button and the next turn's cards and hints closed
// the same way; each time the next click on Diplomacy opens the diplomacy screen.
TEST_F(CampaignMapScreenTest, AfterCardsAndHintsClosedByClicksTheDiplomacyButtonOpensDiplomacy)
{
    hintsOn_ = true;
    PushMap();
    const auto closeCardsByClicks = [this] {
        for (int card = 0; card < 16 && Dialog()->IsShown(); ++card)
            ClickButton(Dialog()->OkButton());
        ASSERT_FALSE(Dialog()->IsShown());
    };
    const auto openAndLeaveDiplomacy = [this, &closeCardsByClicks](const char* when) {
        ClickButton(map_->Menu()->ButtonAt(CampaignMenu::Diplomacy));
        ASSERT_NE(dynamic_cast<DiplomacyScreen*>(Stack()->Top()), nullptr) << when;
        closeCardsByClicks(); // its own hint, the first time
        RealKey(SDL_SCANCODE_ESCAPE);
        ASSERT_EQ(Stack()->Top(), map_) << when;
    };
    closeCardsByClicks();
    openAndLeaveDiplomacy("the first turn");
    ClickButton(map_->Menu()->ButtonAt(CampaignMenu::EndTurn));
    ASSERT_TRUE(Dialog()->IsShown());
    ClickButton(Dialog()->OkButton());
    PassComputerTurns();
    closeCardsByClicks();
    openAndLeaveDiplomacy("the second turn");
    TutorialHints::Instance()->SetEnabled(0);
}

TEST_F(CampaignMapScreenTest, AHeldButtonMovedNoFurtherThanTheDragThresholdStillClicks)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    HexMap& hexes = *map_->GetHexMap();
    struct Case {
        f32 move; // world units, to the right
        bool click;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.065f, true}, Case{0.08f, false}}) {
        scroller.ClampedScroll(static_cast<i16>(scroller.MaxX() / 2), static_cast<i16>(scroller.MaxY() / 2));
        Rest();
        map_->SelectHex(hexes.HexAt(0, 0));
        const u16 origin = scroller.OriginX();
        CampaignNode* released = hexes.HexDrawnAt(c.move, 0.0f);
        ASSERT_NE(released, nullptr);
        ASSERT_NE(released, hexes.HexAt(0, 0));
        i32 px = 0, py = 0, rx = 0, ry = 0;
        PixelOf({0.0f, 0.0f}, px, py);
        PixelOf({c.move, 0.0f}, rx, ry);
        Injector().MouseMove(px, py);
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        RealFrame();
        Injector().MouseMove(rx, ry);
        RealFrame();
        Injector().ButtonUp(SDL_BUTTON_LEFT, rx, ry);
        RealFrame();
        Rest();
        if (c.click) {
            EXPECT_EQ(scroller.OriginX(), origin) << c.move;
            EXPECT_EQ(map_->SelectedHex(), released) << c.move << ": the hex under the release";
        } else {
            EXPECT_LT(scroller.OriginX(), origin) << "dragged right, the view moved left";
            EXPECT_EQ(map_->SelectedHex(), hexes.HexAt(0, 0)) << "a drag is no click";
        }
    }
}

TEST_F(CampaignMapScreenTest, TheTurnTimeRunsOutAfterSixtySecondsOfPlayNotCountingCards)
{
    Settings()->SetTurnTimeLimit(60);
    StartCampaign();
    // Time under a card does not count: "End Turn?" stays open for ten frames, then is refused.
    const f32 left = Settings()->TurnTimeLeft();
    EXPECT_GT(left, 60000.0f - 10 * FrameMs) << "nothing counted under the nation and briefing cards";
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown());
    for (int frame = 0; frame < 10; ++frame)
        RealFrame();
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(Dialog()->IsShown());
    // 300 ms frames: the frames of the keys and the rest of the minute; the last one raises the card.
    const f32 counted = 60000.0f - Settings()->TurnTimeLeft();
    const int frames = static_cast<int>((60000.0f - counted) / FrameMs);
    EXPECT_FLOAT_EQ(counted, (60000.0f - left) + 2 * FrameMs) << "only the two frames of the key after the card closed";
    for (int frame = 0; frame < frames - 1; ++frame)
        RealFrame();
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FLOAT_EQ(Settings()->TurnTimeLeft(), static_cast<f32>(FrameMs));
    RealFrame();
    ASSERT_TRUE(Dialog()->IsShown());
    for (int frame = 0; frame < 5; ++frame)
        RealFrame();
    EXPECT_EQ(CardsSaying(Message(41)), 1u) << "raised once";
    Screenshot("campaign_map_screen_time_up.png");
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(map_->EndTurnRequested());
    PassComputerTurns();
    EXPECT_EQ(CardsSaying(Message(41)), 1u);
    EXPECT_FLOAT_EQ(Settings()->TurnTimeLeft(), 60000.0f) << "a new turn, a new minute (the finances card is up)";
    EXPECT_TRUE(Dialog()->IsShown());
}

TEST_F(CampaignMapScreenTest, SavingIntoAFolderThatCannotBeWrittenSaysSoAndPlayGoesOn)
{
    StartCampaign();
    Settings()->SetCurrentSlot(2);
    map_->SaveNow();
    EXPECT_EQ(ShownCards().back(), Message(50));
    RealKey(SDL_SCANCODE_RETURN);

    // A plain file where the save folder should be: nothing can be written under it.
    const std::string blocked = documents_.Path() + "/blocked";
    std::ofstream(blocked) << "x";
    SaveGameManager::Instance()->SetSaveFolder(blocked + "/");
    map_->SaveNow();
    EXPECT_EQ(ShownCards().back(), Message(71));
    RealKey(SDL_SCANCODE_RETURN);

    // The autosave fails the same way: one card, then the turn goes on to the computers.
    Settings()->SetAutosave(true);
    const u32 before = CardsSaying(Message(71));
    RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_RETURN);
    for (int frame = 0; frame < 4; ++frame)
        RealFrame();
    EXPECT_EQ(CardsSaying(Message(71)), before + 1);
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    PassComputerTurns();
    EXPECT_TRUE(PlayersManager::Instance()->IsHumanIndex(map_->CurrentPlayer()->Index()));
}

TEST_F(CampaignMapScreenTest, ARefusedFileIsNamedOnACardAndTheScreenLeavesToTheMainMenu)
{
    // From every stack shape the map may sit on, leaving lands on the main menu.
    for (u32 pages = 0; pages < 4; ++pages) {
        PushMap(pages, "NoSuchCampaign");
        ASSERT_TRUE(Dialog()->IsShown()) << pages;
        EXPECT_NE(ShownCards().back().find(u"NoSuchCampaign.cmap"), std::u16string::npos);
        RealKey(SDL_SCANCODE_RETURN);
        RealFrame();
        ASSERT_EQ(Stack()->Size(), 1u) << pages;
        EXPECT_NE(dynamic_cast<MainMenuScreen*>(Stack()->Top()), nullptr);
        Stack()->Pop(1);
    }

    // A truncated distance file stops the load with no half-loaded map.
    const std::string name = GameModeSettings::CampaignDataName(Campaign);
    const auto read = [this](const std::string& file) {
        std::vector<u8> bytes;
        if (const auto handle = built_.Open(file, Ostrel::FileMode::Read, Ostrel::FileKind::Package))
            handle->ReadAll(bytes);
        return bytes;
    };
    testsupport::MemoryFilesystem files;
    files.AddFile("Cut.cmap", read(name + ".cmap"));
    std::vector<u8> dist = read(name + ".dist");
    ASSERT_GT(dist.size(), 10u);
    dist.resize(dist.size() / 2);
    files.AddFile("Cut.dist", dist);
    PushMap(0, "Cut", &files);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_NE(ShownCards().back().find(u"Cut.dist"), std::u16string::npos);
    EXPECT_TRUE(CitiesManager::Instance()->AllCities().empty());
    EXPECT_EQ(map_->GetHexMap(), nullptr);
    Screenshot("campaign_map_screen_refused.png");
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(Stack()->Size(), 1u);
    Stack()->Pop(1);

    // A save slot of 100 bytes: refused by name, and back to the menu.
    std::ofstream(SaveFolder() + SaveGameManager::SlotFileName(3), std::ios::binary) << std::string(100, 'x');
    Settings()->SetLoadingSavedGame(true);
    Settings()->SetCurrentSlot(3);
    PushMap();
    Settings()->SetLoadingSavedGame(false);
    ASSERT_TRUE(Dialog()->IsShown());
    const std::u16string slotName = [] {
        const std::string name = SaveGameManager::SlotFileName(3);
        return std::u16string(name.begin(), name.end());
    }();
    EXPECT_NE(ShownCards().back().find(slotName), std::u16string::npos);
    EXPECT_TRUE(PlayersManager::Instance()->AllPlayers().empty());
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(Stack()->Size(), 1u);
}

TEST_F(CampaignMapScreenTest, InAHotSeatGameBothChosenNationsPlayAndTheRoundComesBackToTheFirst)
{
    Settings()->SetMultiplayer();
    Settings()->SetGameMode(3);
    PushMap();
    ASSERT_TRUE(Dialog()->IsShown());
    ASSERT_NE(dynamic_cast<ChooseMultiHumanPlayerCard*>(Dialog()->OpenCard()), nullptr) << "two nations are asked";
    Screenshot("campaign_map_screen_choose_two.png");
    RealKey(SDL_SCANCODE_RETURN);
    const std::vector<Player*>& humans = PlayersManager::Instance()->HumanPlayers();
    ASSERT_EQ(humans.size(), 2u);
    Player* first = map_->CurrentPlayer();
    EXPECT_EQ(first, humans.front()) << "the first chosen opens every round";
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Rest();
    const u32 uploads = GRankingManager::Instance()->FinishedPasses();
    // Each human ends a turn in turn; the computers pass between them.
    for (int turn = 0; turn < 2; ++turn) {
        Player* ending = map_->CurrentPlayer();
        RealKey(SDL_SCANCODE_RETURN);
        RealKey(SDL_SCANCODE_RETURN);
        PassComputerTurns();
        ASSERT_NE(map_->CurrentPlayer(), ending);
        EXPECT_TRUE(PlayersManager::Instance()->IsHumanIndex(map_->CurrentPlayer()->Index()));
        while (Dialog()->IsShown())
            RealKey(SDL_SCANCODE_RETURN);
    }
    EXPECT_EQ(map_->CurrentPlayer(), first);
    EXPECT_EQ(map_->RoundsClosed(), 1u);
    EXPECT_EQ(CardsSaying(GameTexts::Instance()->OtherText(46)), 2u) << "each human read the briefing once";
    EXPECT_FALSE(RankingPassAfter(uploads)) << "no ranking upload in hot seat";
    Settings()->ClearMultiplayer();
}

// At the start of a hot-seat turn the cards open over the map as it stands for the player whose
// turn it is: the view on that player's nation and the minimap's frame around it, and no hover
// panel for a hex the pointer is not on (it rests outside the window).
TEST_F(CampaignMapScreenTest, AHotSeatTurnsFirstCardsOpenOverItsOwnViewMinimapFrameAndNoStrayPanel)
{
    Settings()->SetMultiplayer();
    Settings()->SetGameMode(3);
    PushMap();
    RealKey(SDL_SCANCODE_RETURN);
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Rest();
    Player* first = map_->CurrentPlayer();
    const auto framePosition = [this] { return map_->Minimap()->ViewFrame()->GetPosition(); };
    RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_RETURN);
    PassComputerTurns();
    ASSERT_NE(map_->CurrentPlayer(), first);
    ASSERT_TRUE(PlayersManager::Instance()->IsHumanIndex(map_->CurrentPlayer()->Index()));
    ASSERT_TRUE(Dialog()->IsShown()) << "the second player's first card";
    Screenshot("campaign_map_screen_hot_seat_hand_over.png");
    EXPECT_FALSE(map_->Scroller()->IsMoving()) << "the view stands on the new player's nation";
    EXPECT_EQ(map_->NodeInfo()->Shown(), CampaignNodeInfo::Nothing) << "no panel for a hex the pointer is not on";
    const Ostrel::Vector2 underCards = framePosition();
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(framePosition(), underCards) << "the frame stood where the view was";
    Settings()->ClearMultiplayer();
}

// Every human turn of a hot-seat game opens behind a card naming its player, over a picture that
// hides the map: the first player's first turn, the second's, and a continued game's. Only then
// come that player's finances and briefing.
TEST_F(CampaignMapScreenTest, EveryHotSeatTurnOpensBehindAnOpaqueCardNamingItsPlayer)
{
    Settings()->SetMultiplayer();
    Settings()->SetGameMode(3);
    const auto openText = [] {
        const auto* card = dynamic_cast<const BasicTextCard*>(Dialog()->OpenCard());
        return card ? std::u16string(card->Text()->GetText()) : std::u16string();
    };
    const auto expectHandOver = [&](const std::string& when) {
        ASSERT_TRUE(Dialog()->IsShown()) << when;
        const GameTexts* texts = GameTexts::Instance();
        const std::u16string turnOf = texts->MessageText(49, texts->NationName(map_->CurrentPlayer()->NationId()));
        EXPECT_EQ(openText(), turnOf + u"\n" + Message(130)) << when << ": the first card names the player";
        EXPECT_EQ(Dialog()->DimMaterial()->blend, 0) << when << ": the map hidden, not dimmed";
        RealFrame();
        Screenshot("campaign_map_screen_hand_over_" + when + ".png");
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(Dialog()->IsShown()) << when << ": the player's own cards follow";
        EXPECT_EQ(openText().find(Message(130)), std::u16string::npos);
        EXPECT_NE(Dialog()->DimMaterial()->blend, 0) << when << ": the player's cards stand over its map";
    };
    PushMap();
    RealKey(SDL_SCANCODE_RETURN);
    Player* first = map_->CurrentPlayer();
    expectHandOver("first_turn");
    EXPECT_NE(openText().find(GameTexts::Instance()->OtherText(46)), std::u16string::npos) << "the briefing";
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Rest();
    RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_RETURN);
    PassComputerTurns();
    ASSERT_NE(map_->CurrentPlayer(), first);
    expectHandOver("second_player");
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Settings()->SetCurrentSlot(1);
    map_->SaveNow();
    RealKey(SDL_SCANCODE_RETURN);
    const NationId second = map_->CurrentPlayer()->NationId();
    RealKey(SDL_SCANCODE_ESCAPE);
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    ASSERT_EQ(Stack()->Size(), 1u) << "back on the main menu";

    PushContinued(1);
    ASSERT_NE(map_->CurrentPlayer(), nullptr);
    EXPECT_EQ(map_->CurrentPlayer()->NationId(), second);
    expectHandOver("continued");
    EXPECT_NE(openText().find(GameTexts::Instance()->OtherText(46)), std::u16string::npos) << "the briefing";
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Settings()->ClearMultiplayer();
}

// The hints of a hot-seat game tell what is true there: the other player is no computer.
TEST_F(CampaignMapScreenTest, TheNationChoiceHintOfAHotSeatGameDoesNotCallTheOthersComputers)
{
    Settings()->SetMultiplayer();
    Settings()->SetGameMode(3);
    hintsOn_ = true;
    PushMap();
    const std::u16string title = GameTexts::Instance()->TutorialTitle(3);
    const auto* hint = dynamic_cast<PagedTextCard*>(Dialog()->OpenCard());
    for (int card = 0; card < 4 && hint && title != hint->Title()->GetText(); ++card) {
        RealKey(SDL_SCANCODE_RETURN);
        hint = dynamic_cast<PagedTextCard*>(Dialog()->OpenCard());
    }
    ASSERT_NE(hint, nullptr) << "the nation choice hint";
    ASSERT_EQ(title, hint->Title()->GetText());
    const std::u16string page = hint->Page()->GetText();
    EXPECT_EQ(page.find(u"the others are led by the computer"), std::u16string::npos);
    EXPECT_NE(page.find(u"hot seat"), std::u16string::npos) << "it says how a hot-seat game chooses";
    TutorialHints::Instance()->SetEnabled(0);
    Settings()->ClearMultiplayer();
}

// A hint a key brings stands over the view it talks about: Page Down selects an army out of view,
// and "Moving armies" opens once the view is on it with its reach lit.
TEST_F(CampaignMapScreenTest, ThePageDownHintOpensOverTheViewOnTheArmyWithItsReachLit)
{
    hintsOn_ = true;
    PushMap();
    for (int card = 0; card < 12 && Dialog()->IsShown(); ++card)
        RealKey(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(Dialog()->IsShown());
    Rest();
    Hold(SDL_SCANCODE_RIGHT, 40);
    Hold(SDL_SCANCODE_DOWN, 40);
    Rest();
    RealKey(SDL_SCANCODE_PAGEDOWN);
    const auto* hint = dynamic_cast<PagedTextCard*>(Dialog()->OpenCard());
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(std::u16string(GameTexts::Instance()->TutorialTitle(6)), hint->Title()->GetText());
    Screenshot("campaign_map_screen_moving_armies_hint.png");
    EXPECT_FALSE(map_->Scroller()->IsMoving()) << "the view stands on the army";
    EXPECT_EQ(map_->NodeInfo()->Shown(), CampaignNodeInfo::Nothing) << "the pointer is not on the army";
    const CampaignNode* selected = map_->SelectedHex();
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(selected->army, nullptr);
    EXPECT_TRUE(selected->HasFlag(CampaignNodeFlag::Shown)) << "the army's hex is in view";
    std::vector<HexCoord> around;
    map_->GetHexMap()->NeighbourCoords(around, selected->coord);
    u32 lit = 0;
    for (const HexCoord& hex : around) {
        const CampaignNode* node = map_->GetHexMap()->HexAtCoord(hex);
        lit += node && node->HasFlag(CampaignNodeFlag::Highlighted) && node->HasFlag(CampaignNodeFlag::Shown) ? 1 : 0;
    }
    EXPECT_GT(lit, 0u) << "lit hexes in view around the army";
    TutorialHints::Instance()->SetEnabled(0);
}

TEST_F(CampaignMapScreenTest, SavingContinuingAndSavingAgainWritesTheSameSlot)
{
    StartCampaign();
    // A round played: the computers moved, the objectives were judged, the year turned.
    RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_RETURN);
    PassComputerTurns();
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    ASSERT_EQ(map_->RoundsClosed(), 1u);
    const NationId nation = map_->CurrentPlayer()->NationId();
    Settings()->SetCurrentSlot(1);
    const std::string slot = SaveFolder() + SaveGameManager::SlotFileName(1);
    map_->SaveNow();
    EXPECT_EQ(ShownCards().back(), Message(50));
    RealKey(SDL_SCANCODE_RETURN);
    const std::optional<std::vector<u8>> saved = testsupport::ReadFileBytes(slot);
    ASSERT_TRUE(saved.has_value());
    RealKey(SDL_SCANCODE_ESCAPE);
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    ASSERT_EQ(Stack()->Size(), 1u) << "back on the main menu";

    // Continued from the slot: the saved nation's first turn opens with its briefing.
    PushContinued(1);
    ASSERT_TRUE(map_->Error().empty()) << map_->Error();
    ASSERT_NE(map_->CurrentPlayer(), nullptr);
    EXPECT_EQ(map_->CurrentPlayer()->NationId(), nation);
    EXPECT_FALSE(map_->FirstTurnPending());
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_NE(ShownCards().back().find(GameTexts::Instance()->OtherText(46)), std::u16string::npos);
    Screenshot("campaign_map_screen_continued.png");
    EXPECT_LT(GreyShare(), 0.25) << "the world picture lies under the briefing";
    while (Dialog()->IsShown())
        RealKey(SDL_SCANCODE_RETURN);
    Rest();
    map_->SaveNow();
    EXPECT_EQ(ShownCards().back(), Message(50));
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(savetest::DescribeSaveDifference(*saved, testsupport::ReadFileBytes(slot).value_or(std::vector<u8>{})), "");
}

TEST_F(CampaignMapScreenTest, TheCornerOrnamentsAreBuiltWithTheMapDisabledAndNeverDrawn)
{
    StartCampaign();
    const MapCornerDecorations* corners = map_->Corners();
    ASSERT_NE(corners, nullptr);
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 xs[] = {left, left + MenuSprites::Dx(MapCornerDecorations::ArrowOffset)};
    const TexButton* pieces[] = {corners->Corner(), corners->Arrow()};
    for (int i = 0; i < 2; ++i) {
        const Sprite* sprite = pieces[i]->NormalSprite();
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_FALSE(pieces[i]->IsEnabled());
        EXPECT_FALSE(sprite->Shape()->IsVisible()) << "never drawn";
        EXPECT_FLOAT_EQ(sprite->Shape()->GetPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(sprite->Shape()->GetPosition().y, layers->ViewTopEdge());
        EXPECT_FALSE(pieces[i]->Contains(xs[i] + pieces[i]->GetWidth() / 2.0f, layers->ViewTopEdge() + 0.01f));
    }
    const auto rect = corners->Arrow()->NormalSprite()->Shape()->GetTextureRect();
    EXPECT_GT(rect.u0, rect.u1) << "the arrow piece is mirrored";
    // A click where the corner piece lies (clear of the scrolling edges) reaches the map.
    const f32 x = left + MenuSprites::PlainX(40);
    const f32 y = layers->ViewTopEdge() + MenuSprites::PlainY(40);
    CampaignNode* under = map_->GetHexMap()->HexDrawnAt(x, y);
    ASSERT_NE(under, nullptr);
    RealClick(x, y);
    EXPECT_EQ(map_->SelectedHex(), under);

    // Covered by another page the map gives them back; uncovered, it builds them again.
    Stack()->Push(new PageBetween());
    EXPECT_EQ(corners->Corner()->NormalSprite(), nullptr);
    EXPECT_EQ(corners->Arrow()->NormalSprite(), nullptr);
    Stack()->Pop(1);
    ASSERT_NE(corners->Corner()->NormalSprite(), nullptr);
    EXPECT_FALSE(corners->Corner()->NormalSprite()->Shape()->IsVisible());
}

TEST_F(CampaignMapScreenTest, AComputerTurnInterruptedByAnotherScreenGetsItsProgressNoticeBack)
{
    StartCampaign();
    map_->RequestEndTurn();
    RealFrame();
    ASSERT_TRUE(PlayersManager::Instance()->IsComputerIndex(map_->CurrentPlayer()->Index()));
    BusyStateNotifier* busy = BusyStateNotifier::Instance();
    ASSERT_TRUE(busy->IsShowingAIProgress());
    const BusyState shown = busy->GetState();
    // A battle takes the screen in the computer's turn, with the notice suspended, and ends.
    busy->Suspend();
    Stack()->Push(new PageBetween());
    Stack()->Pop(1);
    EXPECT_EQ(busy->GetState(), shown);
    EXPECT_TRUE(busy->IsShowingAIProgress());
    PassComputerTurns();
    EXPECT_EQ(busy->GetState(), BusyHidden) << "the human's turn again";
}

class CampaignMapScreenShortTest : public CampaignMapScreenTest {
protected:
    CampaignMapScreenShortTest() { screenHeight = 600; }
};

TEST_F(CampaignMapScreenTest, TheHotSeatNationCardHoldsItsLabelsAndListsOnItsPanel)
{
    ExpectTheHotSeatCardOnItsPanel("campaign_map_screen_choose_two_768.png");
}

TEST_F(CampaignMapScreenTest, TheFirstHintsOfANewCampaignOpenOverTheMap)
{
    ExpectTheFirstHintOverTheMap("campaign_map_screen_first_hint_768.png");
}

TEST_F(CampaignMapScreenShortTest, TheFirstHintsOfANewCampaignOpenOverTheMap)
{
    ExpectTheFirstHintOverTheMap("campaign_map_screen_first_hint_600.png");
}

TEST_F(CampaignMapScreenShortTest, TheHotSeatNationCardHoldsItsLabelsAndListsOnItsPanel)
{
    ExpectTheHotSeatCardOnItsPanel("campaign_map_screen_choose_two_600.png");
}

TEST_F(CampaignMapScreenShortTest, OnAShortScreenTheViewStillKeepsToThePictureAndShowsTheCycledCity)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    Hold(SDL_SCANCODE_DOWN, 40);
    Rest();
    EXPECT_EQ(scroller.OriginY(), scroller.MaxY()) << "down to the picture's bottom and no further";
    RealKey(SDL_SCANCODE_HOME);
    Rest();
    RealFrame();
    ASSERT_NE(map_->SelectedHex(), nullptr);
    EXPECT_TRUE(map_->SelectedHex()->HasFlag(CampaignNodeFlag::Shown)) << "the city came into view";
    Screenshot("campaign_map_screen_city_600.png");
}

} // namespace
