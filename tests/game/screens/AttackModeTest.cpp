// The attack mode on the real campaign map screen, in a real window with real key events: a
// human attacker is asked "Attack <nation>?" and Escape leaves everything as it was while Return
// starts the battle screen; two computer players' battle is resolved at once and written back;
// the outcomes a battle leaves (both armies gone, a city taken) reach the campaign. And the
// computer players' turns on the same campaign: no order while a walk or an action is shown, and
// each turn ends.
#include "ArmyScreensFixture.h"
#include "ai/AIPlayer.h"
#include "battle/BattleScreen.h"
#include "battle/ComputerTurnFlag.h"
#include "screens/ArmyActions.h"
#include "screens/ArmyCommandsImpl.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/PathFinder.h"
#include "frontend/MainMenuScreen.h"
#include "screens/AttackMode.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignMapModes.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"
#include "screens/MapScroller.h"
#include "screens/ScrollMode.h"
#include "support/Screenshot.h"
#include "ui/BusyStateNotifier.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 AttackQuestion = 61;

class AttackModeTest : public ArmyScreensFixture {
protected:
    void SetUp() override
    {
        ArmyScreensFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        humanPlayer_ = map_->CurrentPlayer();
        const std::vector<Player*>& computers = PlayersManager::Instance()->ComputerPlayers();
        ASSERT_GE(computers.size(), 2u);
        first_ = computers[0];
        second_ = computers[1];
    }
    static AIManager& AI() { return *AIManager::Instance(); }

    // A free hex next to the hex (none: 255/255).
    HexCoord FreeNextTo(HexCoord hex) const
    {
        std::vector<HexCoord> around;
        map_->GetHexMap()->NeighbourCoords(around, hex);
        for (const HexCoord& at : around)
            if (map_->GetHexMap()->IsFreeHex(at))
                return at;
        return {255, 255};
    }
    // A free hex with a free neighbour, near the player's first city.
    HexCoord FreePairNear(const Player& player) const
    {
        std::vector<HexCoord> around;
        map_->GetHexMap()->NeighbourCoords(around, player.Cities().front()->Hex());
        for (const HexCoord& at : around)
            if (map_->GetHexMap()->IsFreeHex(at) && FreeNextTo(at).column != 255)
                return at;
        return {255, 255};
    }
    // A free hex that many steps from the hex.
    HexCoord FreeAt(HexCoord from, i16 steps) const
    {
        const HexMap& hexes = *map_->GetHexMap();
        for (u8 row = 0; row < 64; ++row)
            for (u8 column = 0; column < 64; ++column) {
                const HexCoord at{column, row};
                if (hexes.HexAtCoord(at) && hexes.IsFreeHex(at) && HexDistance(&at, &from, 1) == steps)
                    return at;
            }
        return {255, 255};
    }
    // Units of the best (or the worst) type the rules rate, at the strength given.
    static UnitTypeId RatedType(bool best)
    {
        UnitTypeId chosen = 0;
        for (UnitTypeId type = 1; type < UnitTypes::Count; ++type) {
            const f32 rating = ArmiesManager::Instance()->UnitTypeRating(type, 0);
            const f32 held = ArmiesManager::Instance()->UnitTypeRating(chosen, 0);
            if (best ? rating > held : (rating < held && rating > 0.0f))
                chosen = type;
        }
        return chosen;
    }
    Army* Place(const Player& owner, HexCoord hex, u8 units, bool strong, u8 strength = UnitLite::FullStrength)
    {
        EXPECT_NE(hex.column, 255) << "no free hex";
        auto army = std::make_unique<Army>(owner.NationId(), false, 0);
        for (u8 i = 0; i < units; ++i)
            army->AddUnit(std::make_unique<UnitLite>(owner.NationId(), RatedType(strong), 0, strength), true);
        Army* placed = army.get();
        ArmiesManager::Instance()->AddArmy(std::move(army), hex, true);
        placed->StartTurn();
        return placed;
    }
    void FramesUntil(const std::function<bool()>& done, int most = 100)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            RealFrame();
    }
    AttackMode& Mode() const { return *map_->Controller()->GetAttackMode(); }
    bool InDefaultMode() const { return map_->Controller()->Modes()->IsDefault(); }

    Player* humanPlayer_ = nullptr;
    Player* first_ = nullptr;
    Player* second_ = nullptr;
};

TEST_F(AttackModeTest, AHumanAttackerIsAskedAndOnlyItsConfirmationStartsTheBattle)
{
    const HexCoord from = FreePairNear(*first_);
    Army* attacker = Place(*humanPlayer_, from, 3, true);
    Army* defender = Place(*first_, FreeNextTo(from), 2, false);
    const HexCoord target = defender->Position();
    const f32 relation = AI().GetRelation(humanPlayer_->Index(), first_->Index());
    const i32 state = AI().GetDiplomaticState(humanPlayer_->Index(), first_->Index());

    map_->Commands()->Attack(attacker, &target);
    FramesUntil([] { return Dialog()->IsShown(); });
    ASSERT_TRUE(Dialog()->IsShown()) << "the question";
    EXPECT_EQ(Mode().Question(),
              GameTexts::Instance()->MessageText(AttackQuestion, GameTexts::Instance()->NationName(first_->NationId())));
    Screenshot("attack_mode_question.png");
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_TRUE(InDefaultMode()) << "cancelled: back to normal play";
    EXPECT_EQ(AI().GetRelation(humanPlayer_->Index(), first_->Index()), relation) << "nothing was declared";
    EXPECT_EQ(AI().GetDiplomaticState(humanPlayer_->Index(), first_->Index()), state);
    EXPECT_EQ(attacker->UnitCount(), 3);
    EXPECT_EQ(defender->UnitCount(), 2);
    EXPECT_EQ(Stack()->Top(), map_);

    attacker->StartTurn();
    map_->Commands()->Attack(attacker, &target);
    FramesUntil([] { return Dialog()->IsShown(); });
    ASSERT_TRUE(Dialog()->IsShown());
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_NE(dynamic_cast<BattleScreen*>(Stack()->Top()), nullptr) << "the battle is fought on the battle screen";
    EXPECT_EQ(AI().GetDiplomaticState(humanPlayer_->Index(), first_->Index()), 1) << "the attack declared war";
    const BusyState busy = BusyStateNotifier::Instance()->GetState();
    EXPECT_TRUE(busy != BusySuspended && busy != BusyHiddenWhileSuspended) << "a human's turn suspends no notice";

    // The battle ends with the defender wiped out: back on the map the army is gone.
    const u32 redraws = map_->Controller()->MinimapRedraws();
    defender->DeleteAllUnits(false);
    Stack()->Pop(1);
    RealFrame();
    EXPECT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(InDefaultMode());
    EXPECT_EQ(map_->GetHexMap()->HexAtCoord(target)->army, nullptr);
    EXPECT_EQ(map_->Controller()->MinimapRedraws(), redraws + 1);
    EXPECT_EQ(attacker->UnitCount(), 3) << "the attacker stays";
}

// A hot-seat attack on the other human's army: each deployment opens behind its hand-over card,
// and once the battle is over the map comes back behind a card handing the seat to the player
// whose turn it is, over a picture that hides the map.
TEST_F(AttackModeTest, AHotSeatBattleHandsTheSeatBackToThePlayerWhoseTurnItIs)
{
    GameModeSettings::Instance()->SetMultiplayer();
    PlayersManager::Instance()->MakeHuman(first_);
    const HexCoord from = FreePairNear(*first_);
    Army* attacker = Place(*humanPlayer_, from, 3, true);
    Army* defender = Place(*first_, FreeNextTo(from), 1, false);
    const HexCoord target = defender->Position();
    const GameTexts* texts = GameTexts::Instance();
    const auto named = [texts](u32 message, const Player& player) {
        return texts->MessageText(message, texts->NationName(player.NationId()));
    };

    map_->Commands()->Attack(attacker, &target);
    FramesUntil([] { return Dialog()->IsShown(); });
    ASSERT_TRUE(Dialog()->IsShown()) << "the question";
    Enter();
    ASSERT_NE(dynamic_cast<BattleScreen*>(Stack()->Top()), nullptr);
    RealFrame();
    // (The war the attack started is told first.)
    for (int card = 0; card < 3 && Dialog()->IsShown() && CardText() != named(91, *first_); ++card)
        Enter();
    EXPECT_EQ(CardText(), named(91, *first_)) << "the attacked player deploys first, behind its card";
    while (Dialog()->IsShown())
        Enter();
    Enter(); // Deployment done?
    Enter();
    EXPECT_EQ(CardText(), named(91, *humanPlayer_)) << "then the attacker, behind its own card";
    Enter();
    ASSERT_FALSE(Dialog()->IsShown());

    // The battle screen goes; back on the map the attacker takes the seat.
    Stack()->Pop(1);
    RealFrame();
    ASSERT_EQ(Stack()->Top(), map_);
    ASSERT_TRUE(Dialog()->IsShown()) << "the hand-over after the battle";
    EXPECT_EQ(CardText(), named(49, *humanPlayer_) + u"\n" + Message(130));
    EXPECT_EQ(Dialog()->DimMaterial()->blend, 0) << "the map hidden, not dimmed";
    Screenshot("attack_mode_hot_seat_hand_back.png");
    Enter();
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(map_->CurrentPlayer(), humanPlayer_);
    GameModeSettings::Instance()->ClearMultiplayer();
}

// The player's own attack on a nation at peace starts the war: the card over the battle says so and
// does not claim that the attacked nation declared it.
TEST_F(AttackModeTest, AHumansAttackAtPeaceTellsThePlayerTheWarIsOnNotThatTheDefenderDeclaredIt)
{
    const HexCoord from = FreePairNear(*first_);
    Army* attacker = Place(*humanPlayer_, from, 3, true);
    const HexCoord target = Place(*first_, FreeNextTo(from), 2, false)->Position();
    ASSERT_EQ(AI().GetDiplomaticState(humanPlayer_->Index(), first_->Index()), 0) << "at peace before the attack";
    map_->Commands()->Attack(attacker, &target);
    FramesUntil([] { return Dialog()->IsShown(); });
    ASSERT_TRUE(Dialog()->IsShown()) << "the question";
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_NE(dynamic_cast<BattleScreen*>(Stack()->Top()), nullptr);
    RealFrame();
    ASSERT_TRUE(Dialog()->IsShown()) << "the war card over the battle";
    const char16_t* name = GameTexts::Instance()->NationName(first_->NationId());
    EXPECT_NE(CardText().find(name), std::u16string::npos) << "the card names the nation";
    EXPECT_EQ(CardText(), GameTexts::Instance()->MessageText(6, name));
    EXPECT_EQ(CardText().find(u"declared"), std::u16string::npos) << "the defender declared nothing";
    Screenshot("attack_mode_war_card.png");
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Dialog()->IsShown());
}

TEST_F(AttackModeTest, AComputerAttackingAHumanShowsItsCardThenTheBattleWithTheBusyNoticeSuspended)
{
    const HexCoord from = FreePairNear(*first_);
    Army* attacker = Place(*first_, from, 3, true);
    Army* defender = Place(*humanPlayer_, FreeNextTo(from), 2, false);
    const HexCoord target = defender->Position();
    map_->BeginTurn(first_);
    map_->Commands()->Attack(attacker, &target);
    FramesUntil([] { return Dialog()->IsShown(); });
    ASSERT_TRUE(Dialog()->IsShown()) << "the attack message";
    ASSERT_FALSE(recorder_.attackMessages.empty());
    EXPECT_EQ(recorder_.attackMessages.back().attacker, first_->NationId());
    EXPECT_TRUE(recorder_.attackMessages.back().byArmy);
    EXPECT_TRUE(InDefaultMode()) << "the attack waits for the card";
    EXPECT_EQ(Stack()->Top(), map_);
    Screenshot("attack_mode_computer_attack.png");
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_NE(dynamic_cast<BattleScreen*>(Stack()->Top()), nullptr);
    const BusyState busy = BusyStateNotifier::Instance()->GetState();
    EXPECT_TRUE(busy == BusySuspended || busy == BusyHiddenWhileSuspended) << "the computer turn's notice gives way";
}

TEST_F(AttackModeTest, TwoComputerPlayersBattleIsResolvedAtOnceAndWrittenBack)
{
    const HexCoord from = FreePairNear(*first_);
    Army* attacker = Place(*first_, from, 6, true);
    Army* defender = Place(*second_, FreeNextTo(from), 1, false, 1);
    const HexCoord target = defender->Position();
    const u32 redraws = map_->Controller()->MinimapRedraws();

    map_->Commands()->Attack(attacker, &target);
    FramesUntil([this] { return !map_->HasQueuedActions(); });
    EXPECT_FALSE(Dialog()->IsShown()) << "no question between computer players";
    EXPECT_EQ(Stack()->Top(), map_) << "no battle screen";
    EXPECT_TRUE(InDefaultMode());
    EXPECT_EQ(map_->GetHexMap()->HexAtCoord(target)->army, nullptr) << "the fallen defender's army is gone";
    EXPECT_EQ(map_->Controller()->MinimapRedraws(), redraws + 1);
    EXPECT_GT(attacker->UnitCount(), 0);
    EXPECT_EQ(AI().GetDiplomaticState(first_->Index(), second_->Index()), 1);
}

TEST_F(AttackModeTest, TheBattlesOutcomeReachesTheCampaign)
{
    // Both field armies emptied: both go, the minimap is redrawn twice.
    HexCoord from = FreePairNear(*first_);
    Army* a = Place(*first_, from, 2, true);
    Army* b = Place(*second_, FreeNextTo(from), 2, true);
    const u32 redraws = map_->Controller()->MinimapRedraws();
    Mode().SetUp(a, b, map_->GetHexMap()->HexAtCoord(b->Position()), map_);
    a->DeleteAllUnits(false);
    b->DeleteAllUnits(false);
    Mode().Resume();
    EXPECT_EQ(map_->Controller()->MinimapRedraws(), redraws + 2);
    EXPECT_TRUE(ArmiesManager::Instance()->ArmiesOf(first_->NationId()).empty() ||
                std::find(ArmiesManager::Instance()->AllArmies().begin(), ArmiesManager::Instance()->AllArmies().end(),
                          a) == ArmiesManager::Instance()->AllArmies().end());

    // A garrison wiped out: the city passes to the attacker's nation; the garrison stays with it.
    City* city = second_->Cities().front();
    Army* garrison = city->Garrison();
    Army* taker = Place(*first_, FreeNextTo(city->Hex()), 2, true);
    Mode().SetUp(taker, garrison, map_->GetHexMap()->HexAtCoord(city->Hex()), map_);
    garrison->DeleteAllUnits(false);
    Mode().Resume();
    EXPECT_EQ(city->Owner(), first_->NationId()) << "the city changed hands";
    EXPECT_EQ(city->Garrison(), garrison) << "an emptied garrison stays with its city";
    EXPECT_EQ(Mode().Attacker(), nullptr);
}

TEST_F(AttackModeTest, AClaimedDesignatedCityFavoursItsDefenderElseTheStrongerPlayerByDifficulty)
{
    City* city = second_->Cities().front();
    Army* attacker = Place(*first_, FreeNextTo(city->Hex()), 6, true);
    CityAIManager& owner = *dynamic_cast<AIPlayer*>(second_)->GetCityAIManager();
    owner.SetDesignatedCity(city);
    owner.ClaimDesignatedCity(first_);
    Mode().SetUp(attacker, city->Garrison(), map_->GetHexMap()->HexAtCoord(city->Hex()), map_);
    for (u32 difficulty : {0u, 2u}) {
        GameModeSettings::Instance()->SetDifficulty(difficulty);
        EXPECT_EQ(Mode().ComputerBattleFavour(), (AttackMode::Favour{1, 100})) << "difficulty " << difficulty;
    }
    owner.DropClaim(first_);
    const i8 stronger = AIManager::StrongerPlayer(first_, second_) == first_ ? 0 : 1;
    const u8 chances[] = {70, 85, 100, 85};
    for (u32 difficulty = 0; difficulty < 4; ++difficulty) {
        GameModeSettings::Instance()->SetDifficulty(difficulty);
        EXPECT_EQ(Mode().ComputerBattleFavour(), (AttackMode::Favour{stronger, chances[difficulty]}))
            << "difficulty " << difficulty;
    }
}

TEST_F(AttackModeTest, TheComputerPlayersGiveNoOrderWhileOneIsShownAndEachTurnEnds)
{
    // The human has offered peace to everyone: the test is about the computers among themselves.
    for (Player* player : PlayersManager::Instance()->ComputerPlayers())
        dynamic_cast<AIPlayer*>(player)->SetPeaceOfferTurn(humanPlayer_->Index(), 1);
    // A strong army of the first computer player three steps from a weak one of the second's,
    // and no other field army of the first's that could join it instead.
    const std::vector<Army*> others = first_->Armies();
    for (Army* army : others)
        if (!army->IsGarrison())
            ArmiesManager::Instance()->RemoveArmy(army);
    const HexCoord from = FreePairNear(*first_);
    Place(*first_, from, 6, true);
    const HexCoord preyHex = FreeAt(from, 3);
    Place(*second_, preyHex, 1, false, 1);
    AI().SetRelation(first_->Index(), second_->Index(), -100.0f);
    // Every attack a computer may make is wanted this turn (otherwise a draw decides).
    AI().MutableParams().WarDesireLevel = -1.0f;
    const u32 rounds = map_->RoundsClosed();
    RealKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Dialog()->IsShown()) << "End Turn?";
    RealKey(SDL_SCANCODE_RETURN);
    std::vector<const Player*> ended;
    const Player* previous = humanPlayer_;
    u32 actionsShown = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        const Player* current = map_->CurrentPlayer();
        if (current != previous) {
            ended.push_back(previous);
            previous = current;
        }
        if (PlayersManager::Instance()->IsHumanIndex(current->Index()) && !map_->HasQueuedActions() && frame > 2)
            break;
        if (Dialog()->IsShown()) {
            RealKey(SDL_SCANCODE_RETURN);
            continue;
        }
        auto* computer = PlayersManager::Instance()->IsComputerIndex(current->Index())
                             ? dynamic_cast<AIPlayer*>(map_->CurrentPlayer())
                             : nullptr;
        const u32 stateBefore = computer ? static_cast<u32>(computer->State()) : 0u;
        const bool walking = map_->GetHexMap()->WalkingArmy() != nullptr;
        // The action being shown, if any.
        const CampaignAction* shown = map_->HasQueuedActions() ? map_->QueuedActions().front().get() : nullptr;
        // Orders of the computer players: a walk or an attack.
        actionsShown += dynamic_cast<const MoveArmyAction*>(shown) || dynamic_cast<const AttackAction*>(shown) ? 1 : 0;
        RealFrame();
        const CampaignAction* stillShown = map_->HasQueuedActions() ? map_->QueuedActions().front().get() : nullptr;
        // A walk or an action under way before and after the frame: the computer waited.
        if (computer && map_->CurrentPlayer() == computer &&
            ((walking && map_->GetHexMap()->WalkingArmy()) || (shown && shown == stillShown))) {
            // (An army lost in the battle sends the plan back to its start: that is no step.)
            const u32 state = computer->State();
            ASSERT_TRUE(state == stateBefore || state == AIPlayer::ResetPlanState)
                << "frame " << frame << ": the computer went on from " << stateBefore << " to " << state
                << " while an order was shown";
        }
    }
    ASSERT_TRUE(PlayersManager::Instance()->IsHumanIndex(map_->CurrentPlayer()->Index())) << "the human's turn came back";
    EXPECT_EQ(map_->RoundsClosed(), rounds + 1);
    std::vector<const Player*> computers(PlayersManager::Instance()->ComputerPlayers().begin(),
                                         PlayersManager::Instance()->ComputerPlayers().end());
    std::erase_if(computers, [](const Player* p) { return !IsPlayerAlive(p); });
    std::erase(ended, humanPlayer_); // the human's own turn
    EXPECT_EQ(ended.size(), computers.size()) << "every living computer player ended its turn";
    EXPECT_GT(actionsShown, 0u) << "the computers gave orders, each shown in turn";
    EXPECT_EQ(map_->GetHexMap()->HexAtCoord(preyHex)->army, nullptr) << "the weak army was beaten or moved on";
}

} // namespace
