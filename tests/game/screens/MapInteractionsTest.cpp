// Commanding on the campaign map with real clicks: selecting an own army and its reach, walking
// and the follow-up choice, merges, attacks (asked first when not at war), the city menus with the
// garrison's sortie, and spying on foreign armies and cities (from the idle map or past a selected
// army's reach) with the gold it costs and the anger a caught spy causes; the minimap, which takes
// no button while a hex is being chosen.
#include "MapInteractionsFixture.h"
#include "screens/CampaignMinimap.h"
#include "shell/GLayerManager.h"

namespace {

using mapinteractions::MapInteractionsTest;
using mapinteractions::A;
using mapinteractions::B;
using mapinteractions::C;

// Both ways of leaving the follow-up choice start from the same position: an own army walks one
// hex and stops beside a second own army. Each pass builds its own pair and removes it at the end,
// so the second pass finds the same hexes free.
TEST_F(MapInteractionsTest, AWalkOffersTheHexesNextToWhereItStoppedAndTheChoiceEndsOrMergesThroughTheScreen)
{
    const HexCoord home = OpenHex();
    const HexCoord target = NextTo(home);
    const HexCoord friendHex = FreeNextTo(target, home);
    // FreeNextTo hands back the very hex it was asked about when no neighbour is free, so equality
    // here means there is no room for the second army and the rest of the test would be
    // meaningless.
    ASSERT_NE(friendHex, target);
    for (const bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "the menu's merge entry" : "a click elsewhere");
        Army& army = HumanArmyAt(home, {A});
        Army& other = HumanArmyAt(friendHex, {C});
        ClickHex(home);
        EXPECT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ArmyMode()));
        EXPECT_TRUE(Node(target).HasFlag(CampaignNodeFlag::Highlighted)) << "the reach lights up";
        if (!viaMenu)
            Screenshot("map_interactions_reach.png");

        ClickHex(target);
        // The walk takes many frames, and the choice of a follow-up only exists once the army
        // stands on its target. Looking at the mode without playing the walk out would still find
        // the army's own mode or a half-finished order.
        PlayOut();
        EXPECT_EQ(army.Position(), target);
        ASSERT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ActionPosition()));
        const std::vector<HexCoord>& options = Logics().ActionPosition().Options();
        EXPECT_NE(std::find(options.begin(), options.end(), friendHex), options.end()) << "the own army next to it";
        EXPECT_TRUE(Node(friendHex).HasFlag(CampaignNodeFlag::Highlighted));
        if (viaMenu) {
            // Even two units that would fit go through the armies management screen.
            RightClickHex(friendHex);
            ASSERT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(6), Entry(1)}));
            // ChooseMenuEntry counts rows from the top starting at 0, while Entry takes a text
            // number. Row 0 is the merge entry with text 6; row 1 is the closing entry with text
            // 1.
            ChooseMenuEntry(0);
            for (int frame = 0; frame < 3; ++frame)
                RealFrame();
            EXPECT_NE(Top<ArmiesManagementScreen>(), nullptr);
            // The screen is closed without moving a unit, so both armies still exist and can both
            // be removed below.
            Stack()->Pop(1);
            RealFrame();
        } else {
            ClickHex(FreeNextTo(home, target));
            EXPECT_TRUE(Logics().IsIdle());
            EXPECT_FALSE(Node(friendHex).HasFlag(CampaignNodeFlag::Highlighted));
        }
        ArmiesManager::Instance()->RemoveArmy(&army);
        ArmiesManager::Instance()->RemoveArmy(&other);
        RealFrame();
    }
}

// Two neighbouring armies merge on the click alone when the sum stays within six units: 3 + 3 = 6
// goes through, while 4 + 3 = 7 opens the armies management screen instead.
TEST_F(MapInteractionsTest, AnAdjacentMergeGoesThroughAtOnceOnlyWhenTheUnitsFit)
{
    const HexCoord home = OpenHex();
    const HexCoord next = NextTo(home);
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "3 + 3" : "4 + 3");
        Army& army = fits ? HumanArmyAt(home, {A, B, C}) : HumanArmyAt(home, {A, B, C, A});
        Army& other = HumanArmyAt(next, {A, B, C});
        ClickHex(home);
        ClickHex(next);
        PlayOut();
        RealFrame();
        if (fits) {
            EXPECT_EQ(other.UnitCount(), 6u);
            // After a merge that went through, the units live in the army that was clicked and the
            // moving one no longer exists. The reference to the moving army must not be used from
            // here on, which is why only the other branch removes it.
            EXPECT_EQ(ArmiesManager::Instance()->ArmyAt(home), nullptr) << "the merged army is gone";
        } else {
            EXPECT_NE(Top<ArmiesManagementScreen>(), nullptr);
            Stack()->Pop(1);
            RealFrame();
            ArmiesManager::Instance()->RemoveArmy(&army);
        }
        ArmiesManager::Instance()->RemoveArmy(&other);
        RealFrame();
    }
}

// The unit in training counts as if it were already there. With four units and one recruit, five
// of six places are taken: one more unit makes 6 and enters at once, two would make 7 and need the
// screen.
TEST_F(MapInteractionsTest, ACityRecruitingWithFourUnitsTakesOneMoreUnitAtOnceAndTwoOnlyThroughTheScreen)
{
    City& city = HumanCity();
    SetUnits(*city.Garrison(), {A, B, C, A});
    city.StartRecruitment(B, false, false);
    ASSERT_EQ(city.Task(), RecruitmentTask);
    const HexCoord next = FreeNextTo(city.Hex(), city.Hex());
    ASSERT_NE(next, city.Hex());
    map_->CentreOnHex(city.Hex());
    Rest();
    // The larger army has to come first. Its screen is closed without a transfer, so the garrison
    // still holds four units for the second pass. The other way round the garrison would already
    // hold five when the two units arrive, and the case would test something else.
    for (const bool two : {true, false}) {
        SCOPED_TRACE(two ? "two units" : "one unit");
        Army& army = two ? HumanArmyAt(next, {A, B}) : HumanArmyAt(next, {C});
        ClickHex(next);
        ClickHex(city.Hex());
        for (int frame = 0; frame < 3; ++frame)
            RealFrame();
        if (two) {
            EXPECT_NE(Top<ArmiesManagementScreen>(), nullptr);
            Stack()->Pop(1);
            RealFrame();
            ArmiesManager::Instance()->RemoveArmy(&army);
            RealFrame();
        } else {
            PlayOut();
            // Four units plus the one that walked in make 5. The recruit still in training
            // reserves a place but is not part of UnitCount.
            EXPECT_EQ(city.Garrison()->UnitCount(), 5u);
            EXPECT_EQ(ArmiesManager::Instance()->ArmyAt(next), nullptr);
        }
    }
}

TEST_F(MapInteractionsTest, TheMenuOfAMovedOneUnitArmyOffersOnlyItsView)
{
    const HexCoord home = OpenHex();
    Army& army = HumanArmyAt(home, {A});
    army.movementLeft = 1;
    ClickHex(home);
    RightClickHex(home);
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(6), Entry(1)}));
    ExpectMenuBeside(home);
    Screenshot("map_interactions_army_menu.png");
    // The 1 is the row, not the text number: row 0 holds text 6 and row 1 the closing entry, which
    // does nothing but shut the menu.
    ChooseMenuEntry(1);
    EXPECT_FALSE(ContextMenuManager::Instance()->IsOpen());

    army.movementLeft = army.movementPerTurn;
    // The second army has two units and stands beside the first, and its menu gains text 7 between
    // the two entries seen before. The full list is compared, so an extra or misplaced entry fails
    // as well.
    HumanArmyAt(NextTo(home), {A, B});
    ClickHex(NextTo(home));
    RightClickHex(NextTo(home));
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(6), Entry(7), Entry(1)})) << "split and reinforce";
    Escape();
}

// The same attack is ordered twice, first at peace and then at war. The state is read from the
// computer player towards the human, and the value 1 stands for war in these checks.
TEST_F(MapInteractionsTest, AnAttackWhenNotAtWarAsksFirstAndCancelLeavesEverythingAtWarItIsQueuedAtOnce)
{
    const NationId enemy = ComputerNation();
    ASSERT_NE(enemy, NoNation);
    const HexCoord home = OpenHex();
    const HexCoord next = NextTo(home);
    HumanArmyAt(home, {A, B});
    NationArmyAt(enemy, next, {A});
    const PlayerIndex them = PlayersManager::Instance()->PlayerByNation(enemy)->Index();
    ASSERT_NE(AIManager::Instance()->GetDiplomaticState(them, Human().Index()), 1) << "the campaign starts at peace";

    ClickHex(home);
    ClickHex(next);
    ASSERT_TRUE(Dialog()->IsShown());
    const std::u16string name = GameTexts::Instance()->NationName(enemy);
    EXPECT_NE(CardText().find(name), std::u16string::npos) << "message 0 names the defender";
    Screenshot("map_interactions_war_question.png");
    Escape();
    RealFrame();
    // Cancelling must leave no trace: no order waiting, no army selected and the diplomatic state
    // not turned to war. Because the selection is gone too, the second attempt has to click the
    // army again before the target.
    EXPECT_FALSE(map_->HasQueuedActions());
    EXPECT_TRUE(Logics().IsIdle());
    EXPECT_EQ(AIManager::Instance()->GetDiplomaticState(them, Human().Index()), 0);

    AIManager::Instance()->DeclareWar(them, Human().Index(), false);
    ClickHex(home);
    ClickHex(next);
    EXPECT_FALSE(Dialog()->IsShown()) << "at war nothing is asked";
    // By the time the test looks, the attack may still be waiting in the queue or may already have
    // been taken out and have switched the map to the attack mode. Either one proves that the
    // click was enough, so the test accepts both.
    bool queued = false;
    for (const auto& action : map_->QueuedActions())
        queued = queued || dynamic_cast<AttackAction*>(action.get()) != nullptr;
    const auto& switches = recorder_.switches;
    const bool attacked = std::any_of(switches.begin(), switches.end(), [](const auto& s) {
        return s.mode == CampaignMapScreenController::Mode::Attack;
    });
    EXPECT_TRUE(queued || attacked);
}

TEST_F(MapInteractionsTest, UnderAHumanAllianceAnAttackOnAnotherHumanIsRefused)
{
    const NationId ally = ComputerNation();
    Player* allyPlayer = PlayersManager::Instance()->PlayerByNation(ally);
    PlayersManager::Instance()->MakeHuman(allyPlayer);
    GameModeSettings::Instance()->SetHumanAlliance(true);
    // War is declared on purpose. At war no question is asked before an attack, so the alliance is
    // the only thing left that can stop this one, and the absent dialog cannot be mistaken for a
    // pending question.
    AIManager::Instance()->DeclareWar(allyPlayer->Index(), Human().Index(), false);
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A, B});
    NationArmyAt(ally, NextTo(home), {A});
    ClickHex(home);
    ClickHex(NextTo(home));
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_FALSE(map_->HasQueuedActions());
    EXPECT_TRUE(Logics().IsIdle()) << "the selection is given up";
    // The settings are a shared instance that this test does not own, so the alliance is switched
    // off again. The checks above are EXPECTs, which let the test run on after a failure and reach
    // this line.
    GameModeSettings::Instance()->SetHumanAlliance(false);
}

TEST_F(MapInteractionsTest, ARightClickOnAForeignArmyOutOfReachOpensTheSpyMenu)
{
    const NationId enemy = ComputerNation();
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A});
    const HexCoord far = FreeNextTo(NextTo(NextTo(home)), home);
    NationArmyAt(enemy, far, {A, B});
    // With 100 gold the spy on one army for 75 can be paid and the one on the whole nation for 500
    // cannot, so a single menu shows a live and a grey entry side by side.
    Human().SetTreasury(100);
    ClickHex(home);
    ASSERT_FALSE(Node(far).HasFlag(CampaignNodeFlag::Highlighted));
    RightClickHex(far);
    // The right click does two things at once: it gives up the selected army because the hex is
    // not in its reach, and it lets the idle map open its own menu for the foreign army.
    EXPECT_TRUE(Logics().IsIdle());
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(72, u" = 75"), Entry(73, u" = 500 (grey)"), Entry(1)}));
}

TEST_F(MapInteractionsTest, SpyingOnAnArmyPaysWhateverTheOutcomeRevealsOnSuccessAndAngersAComputerOnFailure)
{
    const NationId enemy = ComputerNation();
    const HexCoord home = OpenHex();
    Army& spied = NationArmyAt(enemy, home, {A, B});
    const PlayerIndex them = PlayersManager::Instance()->PlayerByNation(enemy)->Index();
    AIManager* ai = AIManager::Instance();

    // Caught: the gold is gone and the relation drops by 10.
    Human().SetTreasury(1000);
    const f32 before = ai->GetRelation(them, Human().Index());
    RightClickHex(home);
    // The seed fixes only the very next draw, so it is set after the menu is open and directly
    // before the choice. A draw modulo 100 of 75 or more means caught, one below 75 means success.
    ForceDraw(75, false);
    ChooseMenuEntry(0);
    // 1000 - 75 = 925: the price is taken although the spy was caught.
    EXPECT_EQ(Human().Treasury(), 925);
    EXPECT_EQ(CardText(), Message(7));
    EXPECT_FLOAT_EQ(ai->GetRelation(them, Human().Index()), before - 10.0f);
    EXPECT_FALSE(spied.IsKnownBy(&Human()));
    Enter();

    // Back with what they saw, which shows once the card is closed.
    RightClickHex(home);
    // The treasury is not filled up again; the 925 gold left still cover the second spy. This time
    // the draw is forced below 75.
    ForceDraw(75, true);
    ChooseMenuEntry(0);
    EXPECT_EQ(CardText(), Message(16));
    EXPECT_TRUE(spied.IsKnownBy(&Human()));
    CloseArmySpyReport();
    RightClickHex(home);
    EXPECT_EQ(MenuEntries().front(), Entry(15)) << "a known army can be looked into";
    Escape();
}

TEST_F(MapInteractionsTest, TheSecondLeftClickOnAnUnknownArmyOffersTheSpyOnlyWithTheGold)
{
    const NationId enemy = ComputerNation();
    const HexCoord home = OpenHex();
    NationArmyAt(enemy, home, {A});
    // The two amounts sit on either side of the price. Exactly 75 gold is enough for the offer,
    // message 63; with 74 the same click brings message 65 instead.
    const struct {
        u16 gold;
        u32 message;
    } cases[] = {{75, 63}, {74, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        Human().SetTreasury(c.gold);
        // A click beside the army comes first, so that the next click on the army counts as the
        // first one again in the second case too, and not as a repeat left over from the case
        // before.
        ClickHex(NextTo(home));
        ClickHex(home);
        EXPECT_FALSE(Dialog()->IsShown()) << "the first click only remembers the army";
        ClickHex(home);
        ASSERT_TRUE(Dialog()->IsShown());
        EXPECT_EQ(CardText(), Message(c.message));
        Escape();
        RealFrame();
        EXPECT_EQ(Human().Treasury(), c.gold) << "nothing paid";
    }
}

TEST_F(MapInteractionsTest, TheCityMenuFollowsWhatThePlayerMaySeeAndPay)
{
    City& own = HumanCity();
    own.Garrison()->DeleteAllUnits(false);
    RightClickHex(own.Hex());
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(5), Entry(14, u" (grey)"), Entry(46, u" (grey)"), Entry(1)}))
        << "the garrison entries grey for an empty garrison";
    Screenshot("map_interactions_city_menu.png");
    // Row 1 is the grey entry with text 14. Greyed entries still take the click and answer with a
    // card instead of acting.
    ChooseMenuEntry(1);
    EXPECT_EQ(CardText(), Message(33)) << "a grey entry says why";
    Enter();

    City& foreign = *CitiesManager::Instance()->CitiesOf(ComputerNation()).front();
    // Here the gold must exceed the price, unlike the spy on an army, which is offered at exactly
    // its price. With 150 gold the 150 entry is a mere label, with 151 it becomes live, and with
    // 401 the 400 entry does too. A label has neither the greyed flag nor an action.
    const struct {
        u16 gold;
        std::vector<std::u16string> entries;
    } cases[] = {
        {150, {Entry(74, u" = 150 (label)"), Entry(75, u" = 400 (label)"), Entry(1)}},
        {151, {Entry(74, u" = 150"), Entry(75, u" = 400 (label)"), Entry(1)}},
        {401, {Entry(74, u" = 150"), Entry(75, u" = 400"), Entry(1)}},
    };
    // The clicks are real and aimed at a pixel on the screen, so the foreign city has to be
    // brought into view before its hex can be hit.
    map_->CentreOnHex(foreign.Hex());
    Rest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        Human().SetTreasury(c.gold);
        RightClickHex(foreign.Hex());
        EXPECT_EQ(MenuEntries(), c.entries);
        Escape();
        RealFrame();
    }

    // Closing the success card opens the spied city view only; back on the map it offers its
    // garrison.
    Human().SetTreasury(1000);
    RightClickHex(foreign.Hex());
    ForceDraw(75, true);
    ChooseMenuEntry(0);
    EXPECT_EQ(CardText(), Message(16));
    Enter();
    RealFrame();
    const auto* opened = dynamic_cast<CityScreen*>(Stack()->Top());
    ASSERT_NE(opened, nullptr) << "what the spies found";
    EXPECT_EQ(opened->GetCity(), &foreign);
    EXPECT_TRUE(opened->ViewOnly());
    Escape();
    RealFrame();
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Logics().CityMode().Revealed()) << "the mode stays on the city";
    RightClickHex(foreign.Hex());
    // Once the city is known, the spy on it has gone from the menu and its view and garrison
    // entries have taken its place. The spy on the nation stays live, as 1000 - 150 = 850 gold is
    // still more than 400.
    EXPECT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(5), Entry(14), Entry(75, u" = 400"), Entry(1)}));
    Escape();
}

TEST_F(MapInteractionsTest, AFailedSpyOnAWholeNationCostsFifteenOfRelation)
{
    const NationId enemy = ComputerNation();
    City& foreign = *CitiesManager::Instance()->CitiesOf(enemy).front();
    const PlayerIndex them = PlayersManager::Instance()->PlayerByNation(enemy)->Index();
    map_->CentreOnHex(foreign.Hex());
    Rest();
    Human().SetTreasury(1000);
    const f32 before = AIManager::Instance()->GetRelation(them, Human().Index());
    RightClickHex(foreign.Hex());
    // The spy on a nation succeeds on a draw below 60, not 75, so a draw of 60 or more gets it
    // caught. Row 1 is the nation's entry, and 1000 - 400 leaves 600.
    ForceDraw(60, false);
    ChooseMenuEntry(1);
    EXPECT_EQ(Human().Treasury(), 600);
    EXPECT_EQ(CardText(), Message(7));
    EXPECT_FLOAT_EQ(AIManager::Instance()->GetRelation(them, Human().Index()), before - 15.0f);
    Enter();
    EXPECT_TRUE(Logics().IsIdle()) << "the nation spy ends the city's selection";
}

// The share of a city's danger or defence that the AI manager counts for an army.
f32 ShareOf(const std::map<u32, f32>& shares, const Army& army)
{
    // Shares are filed under the army's serial number. An army without an entry counts as 0, so a
    // check against 0 passes both when the entry was dropped and when its value fell to nothing.
    const auto at = shares.find(army.Serial());
    return at == shares.end() ? 0.0f : at->second;
}

TEST_F(MapInteractionsTest, TheSortieFromTheCityMenuLeadsTheGarrisonOutOnTheChosenHexAndTellsTheComputers)
{
    City& city = HumanCity();
    Army& garrison = *city.Garrison();
    map_->CentreOnHex(city.Hex());
    Rest();
    // The record is held by reference through the whole test, so each check below reads what the
    // AI manager has made of the latest change, not a snapshot taken here.
    const CityInfluenceRecord& record = AIManager::Instance()->CityRecords().at(city.Id());
    // Notices may pile up or be there from earlier steps, so the test counts those about this
    // garrison before and after the sortie and expects exactly one more.
    const auto garrisonNotices = [&garrison] {
        const std::vector<AINotice>& notices = AIManager::Instance()->Notices();
        return std::count(notices.begin(), notices.end(), AINotice{AINotice::GarrisonChanged, &garrison});
    };
    // A visitable city lets its garrison march on in the turn it leaves; any other only places it.
    for (const bool visitable : {true, false}) {
        SCOPED_TRACE(visitable ? "a visitable city" : "a city not visitable");
        SetUnits(garrison, {A, B, C});
        // SetUnits changes the garrison behind the AI manager's back, so the test reports the
        // change itself. This has to happen before the share is checked and before the notices are
        // counted, or the test's own report could be taken for the sortie's.
        AIManager::Instance()->OnGarrisonChanged(&garrison);
        city.SetVisitable(visitable);
        ASSERT_GT(ShareOf(record.defenceByArmy, garrison), 0.0f) << "the garrison defends its city";
        const std::size_t armies = ArmiesManager::Instance()->ArmiesOf(human_).size();
        const auto noticesBefore = garrisonNotices();

        RightClickHex(city.Hex());
        ASSERT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(5), Entry(14), Entry(46), Entry(1)}));
        ChooseMenuEntry(2);
        ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
        EXPECT_TRUE(Logics().IsIdle()) << "the sortie ends the city's selection";
        EXPECT_TRUE(city.IsGarrisonEmpty());
        EXPECT_EQ(garrisonNotices(), noticesBefore + 1);
        EXPECT_EQ(ShareOf(record.defenceByArmy, garrison), 0.0f) << "the empty garrison no longer defends";
        EXPECT_EQ(ShareOf(record.dangerByArmy, garrison), 0.0f) << "nor takes danger off";
        // The candidates are copied, so the list stays usable after the click below has ended the
        // positioning mode.
        const std::vector<CampaignNode*> offered = Modes().Positioning().Candidates();
        ASSERT_FALSE(offered.empty());
        for (const CampaignNode* hex : offered) {
            EXPECT_TRUE(Hexes().AreAdjacent(hex, &Node(city.Hex())));
            EXPECT_TRUE(hex->HasFlag(CampaignNodeFlag::Highlighted)) << "the offered hexes light up";
        }
        EXPECT_EQ(map_->NodeInfo()->Shown(), CampaignNodeInfo::Nothing) << "no hover panel while placing";
        if (visitable)
            Screenshot("map_interactions_sortie.png");

        const HexCoord target = offered.back()->coord;
        ClickHex(target);
        EXPECT_TRUE(Modes().IsDefault());
        Army* left = Node(target).army;
        ASSERT_NE(left, nullptr) << "the garrison stands on the chosen hex";
        EXPECT_EQ(TypesOf(*left), (std::vector<UnitTypeId>{A, B, C}));
        // The new army is named by its place among the nation's armies: had there been two before
        // the sortie, it would carry the ordinal of 3.
        EXPECT_EQ(left->Name(), OrdinalText(static_cast<u8>(armies + 1)));
        EXPECT_EQ(ArmiesManager::Instance()->ArmiesOf(human_).size(), armies + 1);
        // The garrison of a visitable city comes out with a full turn's movement; from any other
        // city it is placed with none and cannot march on this turn.
        EXPECT_EQ(left->movementLeft, visitable ? left->movementPerTurn : 0);
        EXPECT_NE(left->MapIcon(), nullptr);
        EXPECT_TRUE(city.IsGarrisonEmpty());

        // As the player sees it: the army with its pictures, the city without a unit.
        Hover(target);
        EXPECT_EQ(map_->NodeInfo()->Shown(), CampaignNodeInfo::ArmyShown);
        EXPECT_EQ(PanelSlots(false), 3u);
        Hover(city.Hex());
        EXPECT_EQ(map_->NodeInfo()->Shown(), CampaignNodeInfo::CityShown);
        EXPECT_EQ(PanelSlots(false) + PanelSlots(true), 0u);
        // Removing the army brings the count of armies back to where the pass began and frees its
        // hex. The city is still empty at this point, and the next pass fills it again through
        // SetUnits.
        ArmiesManager::Instance()->RemoveArmy(left);
        RealFrame();
    }

    // Placing given up (a click on the city): the units go back, and the computers count them again.
    SetUnits(garrison, {A, C});
    AIManager::Instance()->OnGarrisonChanged(&garrison);
    // The share is noted before the units leave, so that the end can demand the same value back
    // and not merely something above 0.
    const f32 defended = ShareOf(record.defenceByArmy, garrison);
    RightClickHex(city.Hex());
    ChooseMenuEntry(2);
    ASSERT_EQ(&Modes().Current(), &Modes().Positioning());
    EXPECT_EQ(ShareOf(record.defenceByArmy, garrison), 0.0f);
    ClickHex(city.Hex());
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{A, C}));
    EXPECT_FLOAT_EQ(ShareOf(record.defenceByArmy, garrison), defended);

    // At the army cap the entry is grey; chosen, it says why and the garrison stays.
    SetUnits(garrison, {C});
    // Up to here the sortie was on offer, so with a unit in the garrison only the full number of
    // armies can be what greys the entry.
    FillArmyCap();
    map_->CentreOnHex(city.Hex());
    Rest();
    RightClickHex(city.Hex());
    ASSERT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(5), Entry(14), Entry(46, u" (grey)"), Entry(1)}));
    ChooseMenuEntry(2);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(CardText(), Message(5));
    Enter();
    EXPECT_EQ(TypesOf(garrison), std::vector<UnitTypeId>{C});
}

// Spying from a selected army on a foreign army it cannot reach: the click goes to the idle
// interaction's menu, whose army spy costs 75 gold whatever comes of it.
TEST_F(MapInteractionsTest, FromASelectedArmyAForeignArmyOutOfReachIsSpiedOnForGold)
{
    const NationId enemy = ComputerNation();
    Player& owner = *PlayersManager::Instance()->PlayerByNation(enemy);
    AIManager* ai = AIManager::Instance();
    ASSERT_NE(ai->GetDiplomaticState(owner.Index(), Human().Index()), 1) << "the campaign starts at peace";
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A});
    const HexCoord far = FreeNextTo(NextTo(NextTo(home)), home);
    // Only a computer owner resents a caught spy, by 10; when the owner is human the relation
    // stays as it was. The price and the card shown are the same for both.
    const struct {
        const char* name;
        bool success;
        bool humanOwner;
        f32 relationChange;
    } cases[] = {
        {"caught by a computer", false, false, -10.0f},
        {"back with what they saw", true, false, 0.0f},
        // Last: the owner stays human for the rest of the test.
        {"caught by a human", false, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.humanOwner)
            PlayersManager::Instance()->MakeHuman(&owner);
        // A new army is placed in every case, because being known sticks to an army: the last case
        // would otherwise start with the one revealed in the case before.
        Army& spied = NationArmyAt(enemy, far, {A, B});
        Human().SetTreasury(1000);
        const f32 before = ai->GetRelation(owner.Index(), Human().Index());

        ClickHex(home);
        ASSERT_FALSE(Node(far).HasFlag(CampaignNodeFlag::Highlighted)) << "out of reach";
        RightClickHex(far);
        EXPECT_TRUE(Logics().IsIdle()) << "the army's selection is given up";
        ASSERT_EQ(MenuEntries(), (std::vector<std::u16string>{Entry(72, u" = 75"), Entry(73, u" = 500"), Entry(1)}));
        ForceDraw(75, c.success);
        ChooseMenuEntry(0);
        EXPECT_EQ(Human().Treasury(), 925) << "paid whatever the outcome";
        EXPECT_EQ(CardText(), Message(c.success ? 16 : 7));
        EXPECT_EQ(spied.IsKnownBy(&Human()), c.success);
        EXPECT_FLOAT_EQ(ai->GetRelation(owner.Index(), Human().Index()), before + c.relationChange);
        if (c.success)
            CloseArmySpyReport();
        else
            Enter();
        Hover(far);
        // The argument picks which kind of slot is counted: question marks after a failure,
        // pictures after a success. Two units stand there, so 2 is expected either way.
        EXPECT_EQ(PanelSlots(!c.success), 2u) << "pictures once spied on, question marks before";
        ArmiesManager::Instance()->RemoveArmy(&spied);
        RealFrame();
    }
}

// The same menu's spy on the army's whole nation: 500 gold, all its armies known on success, 15 of
// relation lost when caught at peace.
TEST_F(MapInteractionsTest, FromASelectedArmySpyingOnAForeignArmysNationRevealsAllItsArmies)
{
    const NationId enemy = ComputerNation();
    Player& owner = *PlayersManager::Instance()->PlayerByNation(enemy);
    AIManager* ai = AIManager::Instance();
    const HexCoord home = OpenHex();
    HumanArmyAt(home, {A});
    const HexCoord far = FreeNextTo(NextTo(NextTo(home)), home);
    Army& spied = NationArmyAt(enemy, far, {A, B});
    // This army is never clicked. It is there to show that the spy on the nation reaches beyond
    // the army whose menu was opened.
    Army& elsewhere = NationArmyAt(enemy, FreeNextTo(far, NextTo(NextTo(home))), {C});
    // Caught comes first because success cannot be undone: both armies stay on the map for both
    // passes, and once known they would fail the check for the caught spy.
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success ? "success" : "caught");
        Human().SetTreasury(1000);
        // The relation is read anew in each pass, since the caught spy of the first has already
        // lowered it by 15.
        const f32 before = ai->GetRelation(owner.Index(), Human().Index());
        ClickHex(home);
        ASSERT_FALSE(Node(far).HasFlag(CampaignNodeFlag::Highlighted));
        RightClickHex(far);
        ForceDraw(60, success);
        ChooseMenuEntry(1);
        EXPECT_EQ(Human().Treasury(), 500);
        EXPECT_EQ(CardText(), Message(success ? 16 : 7));
        EXPECT_FLOAT_EQ(ai->GetRelation(owner.Index(), Human().Index()), before - (success ? 0.0f : 15.0f));
        EXPECT_EQ(spied.IsKnownBy(&Human()), success);
        EXPECT_EQ(elsewhere.IsKnownBy(&Human()), success) << "every army of the nation";
        if (success)
            CloseArmySpyReport();
        else
            Enter();
    }
}

// A foreign army two hexes away is never within the selected army's reach (only neighbours holding
// an army light up): a left click on it ends the selection, and the next two left clicks are the
// idle map's, which remember the army and then offer to spy on it.
TEST_F(MapInteractionsTest, ALeftClickOnAForeignArmyTwoHexesAwayEndsTheSelectionAndTheNextTwoSpyOnIt)
{
    const NationId enemy = ComputerNation();
    const HexCoord home = OpenHex();
    Army& army = HumanArmyAt(home, {A});
    // Movement for several steps on any ground.
    army.movementPerTurn = army.movementLeft = 20;
    std::vector<HexCoord> around;
    Hexes().NeighbourCoords(around, NextTo(home));
    // The loop looks for a free hex that touches the neighbour of home but not home itself, which
    // makes it exactly two steps away. Home is excluded from the search and so serves as the mark
    // for nothing found.
    HexCoord two = home;
    for (const HexCoord& hex : around)
        if (Hexes().IsFreeHex(hex) && hex != home && !Hexes().AreAdjacent(&Node(hex), &Node(home)))
            two = hex;
    ASSERT_NE(two, home);
    Army& foreign = NationArmyAt(enemy, two, {A, B});
    Human().SetTreasury(1000);

    ClickHex(home);
    EXPECT_TRUE(Node(NextTo(home)).HasFlag(CampaignNodeFlag::Highlighted));
    EXPECT_FALSE(Node(two).HasFlag(CampaignNodeFlag::Highlighted));
    // A left click beyond the reach only ends the selection. It neither opens the menu, as a right
    // click there does, nor counts as the first of the two clicks that lead to the spy.
    ClickHex(two);
    EXPECT_TRUE(Logics().IsIdle()) << "the selection ends";
    EXPECT_FALSE(Node(NextTo(home)).HasFlag(CampaignNodeFlag::Highlighted));
    EXPECT_FALSE(ContextMenuManager::Instance()->IsOpen());
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(army.Position(), home);

    ClickHex(two);
    EXPECT_FALSE(Dialog()->IsShown()) << "the idle map's first click only remembers the army";
    ClickHex(two);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(63));
    EXPECT_EQ(Human().Treasury(), 1000) << "nothing paid before the answer";
    // The price is taken on the answer, not on the question, and so is the draw; the seed is
    // therefore set between the two.
    ForceDraw(75, true);
    Enter();
    EXPECT_EQ(Human().Treasury(), 925);
    EXPECT_EQ(CardText(), Message(16));
    EXPECT_TRUE(foreign.IsKnownBy(&Human()));
    CloseArmySpyReport();
}

TEST(ArmyInteractionSpaceTest, ARecruitInProgressTakesAPlaceInTheGarrison)
{
    Army garrison(0, true, 0);
    for (int i = 0; i < 4; ++i)
        garrison.AddUnit(std::make_unique<UnitLite>(0, UnitTypeId{0}, 0, UnitLite::FullStrength), true);
    // Four units leave 2 places, in line with the limit of six that the merges above run into.
    // This needs only an army object, so the test does without the fixture and its campaign.
    EXPECT_EQ(ArmyInteractionMode::SpaceIn(&garrison, nullptr), 2);
}

TEST_F(MapInteractionsTest, BackFromAnotherScreenTheSelectedArmyIsTakenUpAgain)
{
    const HexCoord home = OpenHex();
    const HexCoord target = NextTo(home);
    HumanArmyAt(home, {A});
    ClickHex(home);
    ASSERT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ArmyMode()));
    // Another screen comes and goes, the idle map in between (as after a card's choice).
    Logics().ResetInteraction(nullptr);
    // The idle mode is already in force when the page covers the map, so the selection cannot
    // simply have stayed in place. It has to be taken up again when the map returns to the top.
    Stack()->Push(new StandInPage());
    RealFrame();
    Stack()->Pop(1);
    RealFrame();
    EXPECT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ArmyMode()));
    EXPECT_TRUE(Node(target).HasFlag(CampaignNodeFlag::Highlighted)) << "the reach lights up again";
}

TEST_F(MapInteractionsTest, TheMinimapFollowsTheHeldOrReleasedButtonOnlyWhileNoHexIsBeingChosen)
{
    CampaignMinimap& minimap = *map_->Minimap();
    MapScroller& scroller = *map_->Scroller();
    // Each try starts with the view at the far corner. A jump to the left edge then shows as a
    // target of 0, clearly apart from a view that did not move.
    const auto toFarCorner = [&] {
        scroller.ClampedScroll(static_cast<i16>(scroller.MaxX()), static_cast<i16>(scroller.MaxY()));
        Rest();
    };
    // On a map no wider than the view the target would be 0 from the start, and the test could not
    // tell a jump from standing still.
    ASSERT_GT(scroller.MaxX(), 0);
    // Next to the thumbnail's left edge: the view would go to the map's left edge.
    const Ostrel::Vector2 corner = minimap.Position();
    const Ostrel::Vector2 left{corner.x + GLayerManager::Instance()->PixelsToWorldX(2),
                               corner.y + minimap.Picture()->Shape()->Height() * 0.15f};
    i32 px = 0, py = 0;
    screen->WorldToPixel(left.x, left.y, px, py);
    const auto pressHoldRelease = [&](const char* step) {
        SCOPED_TRACE(step);
        toFarCorner();
        const i32 before = scroller.TargetX();
        Injector().MouseMove(px, py);
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        RealFrame();
        EXPECT_EQ(scroller.TargetX(), before) << "the press alone";
        RealFrame();
        // The target is read while the button is still down, one frame after the press was seen to
        // change nothing, so the value returned is the effect of holding and not of letting go.
        const i32 held = scroller.TargetX();
        Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
        RealFrame();
        return held;
    };
    EXPECT_EQ(pressHoldRelease("nothing selected"), 0) << "held over the thumbnail, the view goes there";

    // An own army chosen: its reach waits for a hex and the thumbnail takes no button.
    Army& army = HumanArmyAt(OpenHex(), {A});
    // The first try left the view at the map's left edge, so the army is brought into view before
    // it is clicked.
    Controller().CentreOnHex(army.Position());
    Rest();
    ClickHex(army.Position());
    ASSERT_EQ(&Logics().Current(), static_cast<CampaignInteractionMode*>(&Logics().ArmyMode()));
    // Anything above 0 means the view did not follow the thumbnail to the left edge, although
    // pointer and button did just what they did in the first try.
    EXPECT_GT(pressHoldRelease("an army chosen"), 0);
}

} // namespace
