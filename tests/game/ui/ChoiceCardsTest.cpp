/*
 * Plays the choice cards inside the confirmation dialog with real pointer and key input. Each card
 * receives the address of one or two slots and writes the current choice there, while the OK
 * callback notes what was answered. The base fixture supplies players and input helpers; one
 * subclass adds cities to spy on, the other adds gold and armies that set the players' ranks.
 * Dialog, players, cities and settings are singletons, so each test builds them up and TearDown
 * deletes them.
 */
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "game/campaign/CampaignFixtures.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "screens/ChooseHumanPlayerCard.h"
#include "screens/ChooseSpyTargetCard.h"
#include "ui/MenuSprites.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include "../campaign/CityFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The dialog on a real screen with a campaign of five players (nations 0, 3, 8, 10 and 12; the
// last is not playable), driven through the game input as a player would.
class ChoiceCardsTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function, so without the check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        GameTexts::Instance()->LoadGroups();
        AddPlayers({true, true, true, true, false});
        campaigntest::InstallRatedUnitTable();
    }
    void TearDown() override
    {
        // The dialog goes first, because an open card still points at players and cities of the
        // campaign deleted next.
        RUSureDialog::DeleteInstance();
        campaigntest::DeleteCampaignSingletons();
        GameTexts::DeleteInstance();
        OverlayFixture::TearDown();
    }

    RUSureDialog& Dialog() { return *RUSureDialog::Instance(); }
    // Input comes before Update, so a choice made in this frame already shows in it. NextFrame
    // closes the frame, so one key press is not handled twice.
    void Frame()
    {
        Dialog().HandleInput();
        Dialog().Update();
        NextFrame();
    }
    void ClickAt(f32 x, f32 y)
    {
        Click(x, y, [this] {
            Dialog().HandleInput();
            Dialog().Update();
        });
    }
    // A row's x and y are its top left corner, so half its size leads to the middle.
    void ClickRow(const ListItem* row) { ClickAt(row->x + row->width / 2, row->y + row->height / 2); }
    // Hover selects a menu list row, a click on the selected row activates it.
    void ChooseRow(const ListItem* row)
    {
        MoveTo(row->x + row->width / 2, row->y + row->height / 2);
        Frame();
        ClickRow(row);
    }
    void HoverRow(const ListItem* row)
    {
        MoveTo(row->x + row->width / 2, row->y + row->height / 2);
        Frame();
    }
    void ClickOk()
    {
        const TexButton* ok = Dialog().OkButton();
        const auto at = ok->NormalSprite()->Shape()->GetPosition();
        ClickAt(at.x + ok->GetWidth() / 2, at.y + ok->GetHeight() / 2);
    }
    void Enter()
    {
        PressKey(InputCode::Enter);
        Frame();
    }
    // Nations 0, 3, 8, 10 and 12 with these playable flags, replacing any players.
    void AddPlayers(std::initializer_list<bool> playable)
    {
        PlayersManager::Instance()->Clear();
        // One flag belongs to each nation in order, so a call may pass at most five; a sixth would
        // read past this array.
        const NationId nations[] = {0, 3, 8, 10, 12};
        size_t i = 0;
        for (bool flag : playable)
            PlayersManager::Instance()->AddComputerPlayer(nations[i++], flag);
        // Fetched again after each rebuild, so that the tests use no pointer from before Clear.
        players = PlayersManager::Instance()->AllPlayers();
    }
    std::vector<Player*> players;
    std::vector<std::string> log;
};

// --- spy targets --------------------------------------------------------------------------

class SpyCardTest : public ChoiceCardsTest {
protected:
    void SetUp() override
    {
        ChoiceCardsTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        spy = players[0];
        for (u8 i = 0; i < 4; ++i) {
            // The bare pointer is handed to the manager in the next line, and the tests keep it
            // just for comparing.
            cities.push_back(citytest::LooseCity(3, {}).release());
            CitiesManager::Instance()->AddCity(3, cities.back(), {i, 0});
        }
        // The second city is already known to the spy, so the card has to leave it out and offer
        // cities 0, 2 and 3.
        cities[1]->AddSpiedBy(spy);
    }
    void Open()
    {
        card = new ChooseCityToSpyCard(3, spy, &chosen);
        // The callback reads the slot when OK is given, not when the dialog opens. That keeps the
        // running choice in chosen apart from the answer in confirmed.
        Dialog().Show(card, 1, [this] { confirmed = chosen; }, {});
    }

    Player* spy = nullptr;
    std::vector<City*> cities;
    City* chosen = nullptr;
    City* confirmed = nullptr;
    // The dialog takes charge of the card in Show, so this pointer may be used only while the
    // dialog is up.
    ChooseCityToSpyCard* card = nullptr;
};

TEST_F(SpyCardTest, OffersTheHiddenCitiesAndAPressedRowIsWhatOkConfirms)
{
    Open();
    ASSERT_EQ(card->GetItems(), (std::vector<ListItem*>{cities[0], cities[2], cities[3]}));
    EXPECT_EQ(chosen, cities[0]) << "the slot names the first offered city at once";
    // One press on a row moves the slot but does not answer the dialog; that takes OK or Enter.
    ClickRow(cities[3]);
    EXPECT_EQ(chosen, cities[3]);
    ClickOk();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(confirmed, cities[3]);
}

TEST_F(SpyCardTest, TheHoveredSelectionIsTheOneEnterConfirms)
{
    Open();
    // In this list hovering is enough to move the slot, whereas the one-player card needs a click.
    // Enter must confirm the row that is highlighted, not the one the card started with.
    HoverRow(cities[2]);
    ASSERT_EQ(card->GetList()->GetSelectedItem(), cities[2]);
    EXPECT_EQ(chosen, cities[2]) << "the slot follows the selection the player sees";
    Enter();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(confirmed, cities[2]);
}

TEST_F(SpyCardTest, ArmyCardSkipsKnownArmiesAndOkOutsideTheListAnswers)
{
    std::vector<Army*> armies;
    for (u8 i = 0; i < 3; ++i)
        armies.push_back(campaigntest::AddArmy(8, {i, 0}, {0}));
    // The first of three armies is already known to the spy, so two are offered and the slot
    // starts on the second army.
    armies[0]->AddKnownBy(spy);
    Army* slot = nullptr;
    Army* answer = nullptr;
    auto* armyCard = new ChooseArmyToSpyCard(8, spy, &slot);
    Dialog().Show(armyCard, 1, [&] { answer = slot; }, {});
    EXPECT_EQ(armyCard->GetItems(), (std::vector<ListItem*>{armies[1], armies[2]}));
    EXPECT_EQ(slot, armies[1]);
    // No row was pressed before, so OK has to confirm the choice the card made when it opened.
    ClickOk();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(answer, armies[1]);
}

TEST_F(SpyCardTest, SelectionFrameKeepsItsHalfTransparentWhite)
{
    Open();
    Frame();
    const auto material = card->GetList()->SelectionFrame()->GetMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->background.a, 127);
    EXPECT_EQ(material->blend, 1);
    Enter(); // the list frees its frame when released
}

// --- human players ------------------------------------------------------------------------

// Both the one-player and the two-player card: rows whose rank sums are, for players A to D,
// 3, 7, 3 and 5 (E, not playable, only takes a place in the rankings).
class HumanCardTest : public ChoiceCardsTest {
protected:
    void SetUp() override
    {
        ChoiceCardsTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A rank counts the players who are ahead. A score of 30 has 40 and 50 above it, so player
        // A gets city rank 2, and with military rank 1 the sum is 3. The scores are multiplied by
        // 100 and passed as i16, so they must stay at or below 327.
        const u32 cityScore[] = {30, 10, 20, 40, 50}; // city ranks 2, 4, 3, 1, 0
        const UnitTypeId strength[] = {4, 2, 5, 1, 3}; // military ranks 1, 3, 0, 4, 2
        for (u8 i = 0; i < players.size(); ++i) {
            // The city score is the treasury in hundreds.
            CitiesManager::Instance()->AddGold(players[i]->NationId(), static_cast<i16>(cityScore[i] * 100), true);
            campaigntest::AddArmy(players[i]->NationId(), {i, 0}, {strength[i]});
            // Has to follow AddArmy, so that the new army counts towards the player's strength.
            players[i]->RecomputeStrength();
        }
        // Both managers get the players after the loop, when gold and strength are final for all
        // five.
        ArmiesManager::Instance()->SetPlayers();
        CitiesManager::Instance()->SetPlayers();
        GameModeSettings::Instance()->SetDifficulty(1);
    }
    // A click on the centre of the radio button's face.
    void ClickDifficulty(DifficultyChoice& choice, u8 d)
    {
        const MenuSprites::Rect face = MenuSprites::QuadRect(choice.Button(d)->FocusSprite());
        // Makes sure the point lies on the button, so a wrong position is reported as such and not
        // as a click that had no effect.
        ASSERT_TRUE(choice.Button(d)->Contains(face.x + face.w / 2, face.y + face.h / 2));
        MoveTo(face.x + face.w / 2, face.y + face.h / 2);
        Frame();
        ClickAt(face.x + face.w / 2, face.y + face.h / 2);
    }
    // Looks at all three buttons, so one left checked by an earlier choice fails as well.
    void ExpectOnlyChecked(DifficultyChoice& choice, u8 d)
    {
        for (u8 i = 0; i < 3; ++i)
            EXPECT_EQ(choice.Button(i)->IsChecked(), i == d ? 1 : 0) << int(i);
    }
};

TEST_F(HumanCardTest, OnePlayerRowsPutTheWorstRanksFirstAndOnlyChoicesMoveTheSlot)
{
    Player* chosen = nullptr;
    Player* confirmed = nullptr;
    auto* card = new ChooseHumanPlayerCard(&chosen);
    Dialog().Show(card, 0, [&] { confirmed = chosen; }, {});
    const std::vector<ListItem*> rows = card->GetItems();
    // The largest rank sum comes first: B with 7, then D with 5. A and C are level at 3 and keep
    // their order as players. E is not playable and gets no row.
    ASSERT_EQ(rows, (std::vector<ListItem*>{players[1], players[3], players[0], players[2]}));
    EXPECT_EQ(chosen, players[1]);
    EXPECT_EQ(std::u16string(players[3]->Label()->GetText()), GameTexts::Instance()->NationName(10));
    ASSERT_NE(players[3]->RowSprite(), nullptr) << "the row's face, interface frame 17";
    EXPECT_FLOAT_EQ(players[3]->RowSprite()->Shape()->Width(), players[3]->width);
    ExpectOnlyChecked(card->Difficulty(), 1);
    PressKey(InputCode::Escape);
    Frame();
    EXPECT_TRUE(Dialog().IsShown()) << "Escape does not answer the card";

    HoverRow(rows[1]);
    EXPECT_EQ(chosen, players[1]) << "hovering does not choose";
    ClickRow(rows[1]);
    EXPECT_EQ(chosen, players[3]);

    ClickDifficulty(card->Difficulty(), 2);
    // The click writes the difficulty to the settings at once, before the card is confirmed, and
    // the later Enter leaves it as it is.
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u);
    ExpectOnlyChecked(card->Difficulty(), 2);

    Enter();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(confirmed, players[3]);
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u);
}

TEST_F(HumanCardTest, TwoPlayersCannotConfirmOneNationByClickOrEnter)
{
    Player* first = nullptr;
    Player* second = nullptr;
    int answers = 0;
    auto* card = new ChooseMultiHumanPlayerCard(&first, &second);
    Dialog().Show(card, 0, [&] { ++answers; }, {});
    const std::vector<ListItem*>& secondRows = card->SecondRows()->GetItems();
    ASSERT_EQ(secondRows.size(), 4u);
    // This card lists the players in campaign order, not by rank. Nations are compared instead of
    // pointers because the second list has row objects of its own.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<Player*>(secondRows[i])->NationId(), players[i]->NationId()) << i;
    EXPECT_NE(secondRows[0], card->FirstRows()->GetItems()[0]) << "each list has its own rows";
    EXPECT_EQ(first, players[0]);
    // The slot receives the campaign's player, not the list's own row object. The second list
    // starts on its second row, so the card does not open with one nation chosen twice.
    EXPECT_EQ(second, players[1]);
    Frame();
    EXPECT_FALSE(card->Warning()->IsVisible());
    EXPECT_NE(std::u16string(card->Warning()->GetText()), u"");
    EXPECT_EQ(std::u16string(card->FirstLabel()->GetText()), u"Player 1:");

    // Puts both lists on the first player. The warning is checked after one more frame.
    ChooseRow(secondRows[0]);
    EXPECT_EQ(second, players[0]);
    Frame();
    EXPECT_TRUE(card->Warning()->IsVisible());
    ClickOk();
    Enter();
    ASSERT_TRUE(Dialog().IsShown()) << "neither OK nor Enter accepts one nation twice";
    EXPECT_EQ(answers, 0);

    // A different nation in the second list clears the warning and lets Enter through; the first
    // choice is untouched.
    ChooseRow(secondRows[2]);
    EXPECT_EQ(second, players[2]);
    Frame();
    EXPECT_FALSE(card->Warning()->IsVisible());
    Enter();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(first, players[0]);
}

TEST_F(HumanCardTest, StoredDifficultyOutsideTheRangeBecomesNormal)
{
    // Values 0 and 2 are kept, while 7 lies outside the three choices and becomes 1. The card
    // writes that correction back to the settings as soon as it is opened.
    for (u32 stored : {0u, 2u, 7u}) {
        GameModeSettings::Instance()->SetDifficulty(stored);
        Player* chosen = nullptr;
        auto* card = new ChooseHumanPlayerCard(&chosen);
        Dialog().Show(card, 0, {}, {});
        ExpectOnlyChecked(card->Difficulty(), stored < 3 ? static_cast<u8>(stored) : 1);
        EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), stored < 3 ? stored : 1u);
        // Closes the dialog, so the next round can show a new card.
        Enter();
        EXPECT_FALSE(Dialog().IsShown()) << stored;
    }
}

} // namespace

namespace {

// Too few playable players: the cards open and close without a chosen player where a list has no
// row for it, and nothing breaks.
TEST_F(ChoiceCardsTest, TooFewPlayablePlayersLeaveTheSlotsWithoutAPlayer)
{
    AddPlayers({false, false, true, false, false});
    Player* onlyPlayableAtFirst = players[2];
    // Both slots start on a player who cannot be chosen. A slot the card failed to write would
    // keep that pointer and fail the checks, which a start value of null would hide for the second
    // slot.
    Player* first = players[4];
    Player* second = players[4];
    Dialog().Show(new ChooseMultiHumanPlayerCard(&first, &second), 0, {}, {});
    EXPECT_EQ(first, onlyPlayableAtFirst);
    EXPECT_EQ(second, nullptr) << "the second list has no second row to start on";
    // Enter is accepted with an empty second slot: the bar on choosing one nation twice does not
    // apply when a player is missing.
    Enter();
    EXPECT_FALSE(Dialog().IsShown());

    // This replaces the players, so the pointers taken earlier in the test are not used from here
    // on.
    AddPlayers({false, false, false, false, false});
    Player* only = players[4];
    Dialog().Show(new ChooseHumanPlayerCard(&only), 0, {}, {});
    EXPECT_EQ(only, nullptr);
    Enter();
    EXPECT_FALSE(Dialog().IsShown());
}

} // namespace
