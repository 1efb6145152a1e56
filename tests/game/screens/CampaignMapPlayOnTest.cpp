// Play goes on past every card that ends a turn or a player: a single-player victory played on or
// declined, a hot-seat human's defeat (in a human's or a computer's turn), the next player's turn
// with nothing of the last one still selected or lit, and a turn whose time or actions run out.
// Real keys and clicks on the map screen, with one human or two taking turns.
#include "CampaignMapScreenFixture.h"
#include "campaign/CampaignObjective.h"
#include "campaign/CampaignObjectives.h"
#include "screens/ArmyInteractionMode.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMenu.h"
#include "screens/CityInteractionMode.h"
#include "screens/CityScreen.h"
#include "core/WideFormat.h"
#include "ui/BasicTextCard.h"

namespace {

using mapscreentest::PageBetween;

class CampaignMapPlayOnTest : public mapscreentest::CampaignMapScreenFixture {
protected:
    void TearDown() override
    {
        Settings()->ClearMultiplayer();
        CampaignMapScreenFixture::TearDown();
    }
    // A hot-seat campaign of the first two nations offered, the cards read.
    void StartHotSeat()
    {
        Settings()->SetMultiplayer();
        Settings()->SetGameMode(3);
        PushMap();
        ASSERT_TRUE(Dialog()->IsShown());
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_EQ(PlayersManager::Instance()->HumanPlayers().size(), 2u);
        CloseCards();
        Rest();
    }
    void CloseCards()
    {
        for (int i = 0; i < 20 && Dialog()->IsShown(); ++i)
            RealKey(SDL_SCANCODE_RETURN);
    }
    // Enter, then OK on "End Turn?".
    void EndTurn()
    {
        RealKey(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(Dialog()->IsShown());
        RealKey(SDL_SCANCODE_RETURN);
    }
    bool HumansTurn() const
    {
        const Player* current = map_->CurrentPlayer();
        return current && PlayersManager::Instance()->IsHumanIndex(current->Index());
    }
    // Frames until a card is up or a human's turn has begun with nothing queued; false when the
    // game stands still instead.
    bool PlayUntilHumanOrCard(int frames = 600)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (Dialog()->IsShown() || (HumansTurn() && !map_->HasQueuedActions() && !map_->EndTurnRequested()))
                return true;
            RealFrame();
        }
        return false;
    }
    // Frames until a human's turn has begun, closing the cards on the way.
    bool PlayToHumanTurn()
    {
        for (int cards = 0; cards < 20; ++cards) {
            if (!PlayUntilHumanOrCard())
                return false;
            if (!Dialog()->IsShown())
                return true;
            RealKey(SDL_SCANCODE_RETURN);
        }
        return false;
    }
    // Frames and cards until the first card of a human's turn is up.
    bool PlayUntilHumansFirstCard()
    {
        for (int cards = 0; cards < 20; ++cards) {
            if (!PlayUntilHumanOrCard())
                return false;
            if (HumansTurn())
                return Dialog()->IsShown();
            RealKey(SDL_SCANCODE_RETURN);
        }
        return false;
    }
    static std::u16string CardText()
    {
        const auto* card = dynamic_cast<BasicTextCard*>(Dialog()->OpenCard());
        return card && card->Text() ? std::u16string(card->Text()->GetText()) : std::u16string();
    }
    // Closes cards until one starting with the text is open.
    bool CloseCardsUntil(const std::u16string& text)
    {
        for (int i = 0; i < 20 && Dialog()->IsShown(); ++i) {
            if (CardText().starts_with(text))
                return true;
            RealKey(SDL_SCANCODE_RETURN);
        }
        return false;
    }
    HexMap& Hexes() const { return *map_->GetHexMap(); }
    CampaignInteractionsLogicsManager& Logics() const { return *map_->Interactions(); }
    // A free hex next to the nation's first city whose neighbours are free too, and a field army
    // of one unit there at the start of its turn.
    Army& ArmyNearCapital(NationId nation)
    {
        const HexCoord city = CitiesManager::Instance()->CitiesOf(nation).front()->Hex();
        std::vector<HexCoord> around, next;
        Hexes().NeighbourCoords(around, city);
        HexCoord hex = city;
        for (const HexCoord& candidate : around) {
            Hexes().NeighbourCoords(next, candidate);
            const auto freeCount = std::count_if(next.begin(), next.end(), [this](HexCoord h) { return Hexes().IsFreeHex(h); });
            if (Hexes().IsFreeHex(candidate) && freeCount >= 3) {
                hex = candidate;
                break;
            }
        }
        auto made = std::make_unique<Army>(nation, false, 0);
        made->AddUnit(std::make_unique<UnitLite>(nation, 0, 0, UnitLite::FullStrength), true);
        Army& army = *made;
        ArmiesManager::Instance()->AddArmy(std::move(made), hex, false);
        army.StartTurn();
        army.RefreshMapIcon();
        return army;
    }
    void ClickHex(HexCoord hex)
    {
        map_->CentreOnHex(hex);
        Rest();
        const Ostrel::Vector2 at = MiddleOf(*Hexes().HexAtCoord(hex));
        RealClick(at.x, at.y);
    }
    // The lit hexes of the map.
    std::vector<HexCoord> LitHexes() const
    {
        std::vector<HexCoord> lit;
        for (u8 row = 0; row < Hexes().Height(); ++row)
            for (u8 column = 0; column < Hexes().Width(); ++column)
                if (const CampaignNode* hex = Hexes().HexAt(column, row); hex && hex->HasFlag(CampaignNodeFlag::Highlighted))
                    lit.push_back(hex->coord);
        return lit;
    }
    // Selects the army by a click; its reach lights up. Returns a lit empty hex.
    HexCoord SelectArmy(const Army& army)
    {
        ClickHex(army.Position());
        EXPECT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ArmyMode()));
        for (const HexCoord& hex : LitHexes())
            if (Hexes().IsFreeHex(hex))
                return hex;
        ADD_FAILURE() << "nothing lit around the army";
        return army.Position();
    }
    // The city screen of an own city, opened by clicks on it (a click on the selected city opens
    // it), and closed with Escape.
    void VisitCity(const City& city)
    {
        for (int click = 0; click < 2 && !dynamic_cast<CityScreen*>(Stack()->Top()); ++click)
            ClickHex(city.Hex());
        ASSERT_NE(dynamic_cast<CityScreen*>(Stack()->Top()), nullptr);
        RealKey(SDL_SCANCODE_ESCAPE);
        RealFrame();
        ASSERT_EQ(Stack()->Top(), map_);
    }
    // The cards closed, Escape and OK: back on the main menu, which goes too, for the next case.
    void LeaveToMenu()
    {
        CloseCards();
        RealKey(SDL_SCANCODE_ESCAPE);
        RealKey(SDL_SCANCODE_RETURN);
        RealFrame();
        ASSERT_EQ(Stack()->Size(), 1u);
        Stack()->Pop(1);
    }
    // A turn handed on with an army of the last player selected and its reach lit: the next
    // player's first card stands over its own nation, and its turn starts with nothing selected
    // or lit. Screenshots carry the window's height.
    void ExpectTheHandOverAtRest(bool hotSeat)
    {
        SCOPED_TRACE(hotSeat ? "hot seat" : "single player");
        const std::string height = std::to_string(screenHeight);
        SwitchOnFrameChecks();
        if (hotSeat)
            StartHotSeat();
        else
            StartCampaign();
        Player* first = map_->CurrentPlayer();
        Army& army = ArmyNearCapital(first->NationId());
        const HexCoord home = army.Position();
        const HexCoord lit = SelectArmy(army);
        ASSERT_NE(lit, home);

        EndTurn();
        ASSERT_TRUE(PlayUntilHumansFirstCard());
        Player* next = map_->CurrentPlayer();
        EXPECT_EQ(next != first, hotSeat);
        // Under the turn's first card the view already stands on the player's own land, and the
        // side menu tells the player's own treasury.
        const CampaignNode* centre = map_->SelectedHex();
        ASSERT_NE(centre, nullptr);
        EXPECT_TRUE(centre->city && centre->city->Owner() == next->NationId());
        EXPECT_TRUE(centre->HasFlag(CampaignNodeFlag::Shown)) << "in view";
        EXPECT_FALSE(map_->Scroller()->IsMoving());
        CitiesManager* cities = CitiesManager::Instance();
        const std::u16string treasury = Ostrel::FormatWide(u"%d/%d", i32{cities->Treasury(next->NationId())},
                                                           i32{cities->TreasuryCapOf(next->NationId())});
        EXPECT_TRUE(std::u16string(map_->Menu()->Treasury()->GetText()).starts_with(treasury));
        if (hotSeat)
            Screenshot("campaign_map_screen_hot_seat_handover_card_" + height + ".png");
        ASSERT_TRUE(PlayToHumanTurn());
        ExpectAtRest("at the next human turn");
        // A click on the hex that was lit moves nobody.
        ClickHex(lit);
        for (int frame = 0; frame < 5; ++frame)
            RealFrame();
        EXPECT_EQ(army.Position(), home);
        EXPECT_EQ(Hexes().WalkingArmy(), nullptr);
        EXPECT_FALSE(map_->HasQueuedActions());
        Screenshot((hotSeat ? "campaign_map_screen_hot_seat_handover_" : "campaign_map_screen_next_turn_") + height + ".png");
        ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
        Settings()->ClearMultiplayer();
    }
    // Nothing selected, nothing lit, the default map mode.
    void ExpectAtRest(const char* when)
    {
        EXPECT_TRUE(Logics().IsIdle()) << when;
        EXPECT_TRUE(LitHexes().empty()) << when;
        EXPECT_TRUE(map_->Modes()->IsDefault()) << when;
    }
};

TEST_F(CampaignMapPlayOnTest, ASinglePlayerVictoryIsPlayedOnWithOkAndLeftWithCancel)
{
    for (const bool playOn : {true, false}) {
        SCOPED_TRACE(playOn ? "OK: play on" : "Escape: leave");
        StartCampaign();
        // Won at the close of this round, with every computer nation still alive.
        std::vector<std::unique_ptr<CampaignObjective>> objectives;
        objectives.push_back(std::make_unique<SurviveObjective>(map_->Objectives()->CurrentYear()));
        map_->Objectives()->SetObjectives(std::move(objectives));
        EndTurn();
        ASSERT_TRUE(PlayUntilHumanOrCard());
        ASSERT_TRUE(CloseCardsUntil(Message(56))) << "the victory card offers to play on";
        EXPECT_TRUE(RUSureDialog::Instance()->CancelButton()->IsEnabled());
        if (!playOn) {
            Screenshot("campaign_map_screen_victory.png");
            RealKey(SDL_SCANCODE_ESCAPE);
            RealFrame();
            ASSERT_EQ(Stack()->Size(), 1u) << "declined: back on the main menu";
            EXPECT_NE(dynamic_cast<MainMenuScreen*>(Stack()->Top()), nullptr);
            Stack()->Pop(1);
            continue;
        }
        RealKey(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(Settings()->EndlessPlay());
        CloseCards();
        // The computers take their turns again and the round comes back to the human.
        EndTurn();
        ASSERT_TRUE(PlayToHumanTurn()) << "the game went on past the victory";
        EXPECT_EQ(map_->RoundsClosed(), 2u);
        ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
        Settings()->SetEndlessPlay(false);
    }
}

TEST_F(CampaignMapPlayOnTest, AHotSeatHumanDefeatedInAnyonesTurnIsToldOfAndTheOtherPlaysOn)
{
    for (const bool inComputersTurn : {false, true}) {
        SCOPED_TRACE(inComputersTurn ? "in a computer's turn" : "in the other human's turn");
        StartHotSeat();
        PlayersManager* players = PlayersManager::Instance();
        Player* survivor = map_->CurrentPlayer();
        Player* fallen = players->HumanPlayers()[0] == survivor ? players->HumanPlayers()[1] : players->HumanPlayers()[0];
        NationId conqueror = NoNation;
        for (Player* computer : players->ComputerPlayers())
            if (IsPlayerAlive(computer) && !CitiesManager::Instance()->CitiesOf(computer->NationId()).empty())
                conqueror = computer->NationId();
        ASSERT_NE(conqueror, NoNation);
        if (inComputersTurn) {
            EndTurn();
            for (int frame = 0; frame < 10 && HumansTurn(); ++frame)
                RealFrame();
            ASSERT_FALSE(HumansTurn());
        }
        // The fallen human's last city taken and its armies gone, as a battle would leave them.
        const std::vector<City*> cities = CitiesManager::Instance()->CitiesOf(fallen->NationId());
        for (City* city : cities)
            CitiesManager::Instance()->TransferCity(conqueror, city, true, true, true);
        const std::vector<Army*> armies = ArmiesManager::Instance()->ArmiesOf(fallen->NationId());
        for (Army* army : armies)
            ArmiesManager::Instance()->RemoveArmy(army);
        ASSERT_FALSE(IsPlayerAlive(fallen));
        CheckEliminationAfterBattle(conqueror, fallen->NationId(), map_);
        const std::u16string name = GameTexts::Instance()->NationName(fallen->NationId());
        ASSERT_TRUE(CloseCardsUntil(GameTexts::Instance()->MessageText(55, name.c_str())));
        EXPECT_FALSE(RUSureDialog::Instance()->CancelButton()->IsEnabled());
        Screenshot("campaign_map_screen_human_defeated.png");
        RealKey(SDL_SCANCODE_RETURN);

        // Every turn after it is played: the computers', and the survivor's again and again.
        const u32 rounds = map_->RoundsClosed();
        for (int round = 0; round < 2; ++round) {
            if (!inComputersTurn || round > 0)
                EndTurn();
            ASSERT_TRUE(PlayToHumanTurn()) << "round " << round << ": the game stood still";
            EXPECT_EQ(map_->CurrentPlayer(), survivor);
        }
        EXPECT_EQ(map_->RoundsClosed(), rounds + 2);
        EXPECT_FALSE(map_->LeaveRequested());
        ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
    }
}

TEST_F(CampaignMapPlayOnTest, TheNextPlayersTurnStartsWithNothingOfTheLastOneSelectedOrLit)
{
    for (const bool hotSeat : {true, false})
        ASSERT_NO_FATAL_FAILURE(ExpectTheHandOverAtRest(hotSeat));
}

class CampaignMapPlayOnShortTest : public CampaignMapPlayOnTest {
protected:
    CampaignMapPlayOnShortTest() { screenHeight = 600; }
};

TEST_F(CampaignMapPlayOnShortTest, AHotSeatHandOverOnAShortScreenStartsOverTheNextPlayersNation)
{
    ExpectTheHandOverAtRest(true);
}

TEST_F(CampaignMapPlayOnTest, ATurnWhoseTimeOrActionsRunOutLeavesEveryModeAndSelection)
{
    struct Case {
        const char* name;
        bool time;
        bool sortie; // a sortie being placed, else an army selected
        u32 message;
    };
    for (const Case c : {Case{"time, army selected", true, false, 41}, Case{"actions, army selected", false, false, 42},
                         Case{"actions, sortie placed", false, true, 42}}) {
        SCOPED_TRACE(c.name);
        if (c.time)
            Settings()->SetTurnTimeLimit(60);
        else
            Settings()->SetActionsPerTurn(3);
        StartCampaign();
        const NationId nation = map_->CurrentPlayer()->NationId();
        City* city = CitiesManager::Instance()->CitiesOf(nation).front();
        const u32 garrison = city->Garrison()->UnitCount();
        if (c.sortie) {
            ASSERT_GT(garrison, 0u);
            ClickHex(city->Hex());
            ASSERT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().CityMode()));
            Logics().CityMode().Sortie();
            RealFrame();
            ASSERT_FALSE(map_->Modes()->IsDefault()) << "the new army is being placed";
        } else {
            SelectArmy(ArmyNearCapital(nation));
        }
        const u32 cards = CardsSaying(Message(c.message));
        if (c.time) {
            Settings()->SetTurnTimeLeft(1.0f);
        } else {
            while (Settings()->ActionsLeft() > 0)
                Settings()->UseAction();
        }
        RealFrame();
        ASSERT_TRUE(Dialog()->IsShown());
        EXPECT_EQ(CardText(), Message(c.message));
        ExpectAtRest("under the card");
        EXPECT_EQ(city->Garrison()->UnitCount(), garrison) << "a sortie not placed stays in the city";
        RealKey(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(map_->EndTurnRequested());
        ASSERT_TRUE(PlayToHumanTurn());
        EXPECT_EQ(CardsSaying(Message(c.message)), cards + 1) << "raised once";
        ASSERT_NO_FATAL_FAILURE(LeaveToMenu());
        Settings()->SetTurnTimeLimit(0);
        Settings()->SetActionsPerTurn(0);
    }
}

TEST_F(CampaignMapPlayOnTest, TheAllMovedOfferComesOnceATurnAndNotAtEveryReturnFromACity)
{
    StartCampaign();
    const NationId nation = map_->CurrentPlayer()->NationId();
    // No field army and every city busy: the turn has nothing left to order.
    const std::vector<Army*> armies = ArmiesManager::Instance()->ArmiesOf(nation);
    for (Army* army : armies)
        ArmiesManager::Instance()->RemoveArmy(army);
    const auto busy = [nation] {
        for (City* city : CitiesManager::Instance()->CitiesOf(nation))
            if (!city->HasTask())
                city->StartRecruitment(0, false, false);
    };
    const City& city = *CitiesManager::Instance()->CitiesOf(nation).front();
    const std::u16string offer = Message(36);
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        busy();
        for (const City* own : CitiesManager::Instance()->CitiesOf(nation))
            ASSERT_TRUE(own->HasTask());
        for (int visit = 0; visit < 3; ++visit) {
            VisitCity(city);
            if (Dialog()->IsShown() && CardText() == offer)
                RealKey(SDL_SCANCODE_ESCAPE); // not yet
        }
        EXPECT_EQ(CardsSaying(offer), static_cast<u32>(turn)) << "once in the turn";
        EndTurn();
        ASSERT_TRUE(PlayToHumanTurn());
    }
}

TEST_F(CampaignMapPlayOnTest, TheTreasuryFullCardAndTheSidePanelAgreeOnTheTreasury)
{
    StartCampaign();
    Player* player = map_->CurrentPlayer();
    const NationId nation = player->NationId();
    CitiesManager* cities = CitiesManager::Instance();
    const u16 cap = cities->TreasuryCapOf(nation);
    ASSERT_GT(cities->TotalIncome(nation) - PlayersManager::Instance()->TurnUpkeep(player), 0) << "a turn brings gold";
    // One gold short of the cap: the turn's income fills the treasury.
    player->SetTreasury(static_cast<u16>(cap - 1));
    RealFrame();
    EndTurn();
    ASSERT_TRUE(PlayUntilHumanOrCard());
    ASSERT_TRUE(CloseCardsUntil(GameTexts::Instance()->MessageText(8, i32{cap})));
    const std::u16string full = Ostrel::FormatWide(u"%d/%d", i32{cap}, i32{cap});
    EXPECT_TRUE(std::u16string(map_->Menu()->Treasury()->GetText()).starts_with(full))
        << "the panel under the card reads the full treasury";
    Screenshot("campaign_map_screen_treasury_full.png");
}

} // namespace
