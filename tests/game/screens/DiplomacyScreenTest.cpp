// The diplomacy screen on the real map screen, opened from the side menu and driven by real
// pointer, wheel and key events: its rows and bars, the facts panel and its war frame, the action
// menu and the spy submenu with their prices, spying paid and rolled, war and peace, the tribute
// panel, and the screen closing by itself when the turn's time is up.
#include "CampaignMapPanelsFixture.h"
#include "../ui/LayoutRects.h"
#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjectives.h"
#include "screens/CampaignMenu.h"
#include "screens/CampaignMinimap.h"
#include "screens/DiplomacyInfoPanel.h"
#include "screens/DiplomacyScreen.h"
#include "screens/Relation.h"
#include "screens/SpyMission.h"
#include "screens/TributePanel.h"
#include "shell/GInputManager.h"
#include "shell/SpriteGroup.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "screens/ChooseSpyTargetCard.h"
#include "ui/ContextMenuManager.h"
#include "ui/ContextMenuOption.h"
#include "ui/DesignPixels.h"
#include "ui/List.h"
#include "ui/MenuSoundSlider.h"
#include "ui/TexButton.h"

#include <cmath>

namespace {

// These checks call static functions with plain numbers, so they start no campaign and open no
// window. The expected values pin down the rounding as well as the scales.
TEST(DiplomacyFigures, BarsValuesAndTheTreasuryLine)
{
    struct BarCase {
        f32 value;
        u16 length;
        Ostrel::Colour colour;
        u16 tributePixels;
    };
    // The scale runs from -100 to 100, so 0 sits halfway. Half of the full tribute bar is 68.5 and
    // is expected as 68, and half of 255 is expected as 127: fractions are dropped.
    const BarCase bars[] = {{-100.0f, 0, {255, 0, 0, 255}, 0}, {0.0f, 47, {127, 127, 0, 255}, 68}, {100.0f, 94, {0, 255, 0, 255}, 137}};
    for (const BarCase& c : bars) {
        EXPECT_EQ(Relation::BarDesignLength(c.value), c.length) << c.value;
        const Ostrel::Colour colour = Relation::BarColour(c.value);
        // Only red, green and blue are compared; the alpha in the table plays no part.
        EXPECT_EQ((std::array<u8, 3>{colour.r, colour.g, colour.b}), (std::array<u8, 3>{c.colour.r, c.colour.g, c.colour.b}))
            << c.value;
        EXPECT_EQ(TributePanel::RelationBarPixels(c.value), c.tributePixels) << c.value;
    }
    // Values are rounded down and not towards zero, so -0.5 reads -1 while 33.9 reads 33.
    EXPECT_EQ(Relation::ValueText(-0.5f), u"-1");
    EXPECT_EQ(Relation::ValueText(33.9f), u"33");
    EXPECT_EQ(Relation::ValueText(0.0f), u"0");
    EXPECT_EQ(TributePanel::GainBarPixels(200.0f), 117) << "the gain bar has its own scale";
    // A tribute's before and after: whole points while they differ there, else the decimals that
    // show the move (a gold piece at the far end of the scale moves it by 0.02).
    struct FigureCase {
        f32 before, after;
        std::u16string shownBefore, shownAfter;
    };
    // Both figures are rounded down with the same number of decimals, the fewest that tell them
    // apart. -42 and -41.64 both give -42 in whole points, so one decimal is used: -42.0 and
    // -41.7. -100 and -99.96875 still both give -100.0 with one decimal, so they need two. Equal
    // values, as 12 and 12, stay whole.
    const FigureCase figures[] = {{-20.0f, -3.5f, u"-20", u"-4"},        {-42.0f, -41.64f, u"-42.0", u"-41.7"},
                                  {-100.0f, -99.96875f, u"-100.00", u"-99.97"}, {0.04f, 0.3f, u"0.0", u"0.3"},
                                  {12.0f, 12.0f, u"12", u"12"}};
    for (const FigureCase& c : figures) {
        const TributePanel::RelationChange shown = TributePanel::RelationFigures(c.before, c.after);
        EXPECT_EQ(shown.before, c.shownBefore) << c.before;
        EXPECT_EQ(shown.after, c.shownAfter) << c.after;
    }
    // Income 120 and upkeep 150, then the other way round.
    EXPECT_EQ(DiplomacyInfoPanel::TreasuryText(300, -30), u"300\n  -30");
    // A surplus gets a written plus and a space before the number, while a deficit gets two spaces
    // and the number's own minus.
    EXPECT_EQ(DiplomacyInfoPanel::TreasuryText(300, 30), u"300\n+ 30");
}

TEST(SpyMissionTerms, PricesAndAffordability)
{
    EXPECT_EQ(SpyMission::TermsOf(SpyMission::OneCity).cost, 150);
    EXPECT_EQ(SpyMission::TermsOf(SpyMission::AllCities).cost, 400);
    EXPECT_EQ(SpyMission::TermsOf(SpyMission::OneArmy).cost, 75);
    EXPECT_EQ(SpyMission::TermsOf(SpyMission::AllArmies).cost, 500);
    // The treasury must be larger than the price, not equal to it: 150 gold does not buy a mission
    // of 150, and 151 does, so a paid mission leaves at least one gold.
    EXPECT_FALSE(SpyMission::Affordable(150, SpyMission::OneCity));
    EXPECT_TRUE(SpyMission::Affordable(151, SpyMission::OneCity));
}

// Drives the screen for the tests below. StartCampaign has to run first, then OpenDiplomacy, which
// fills screen_; the helpers that read rows, the facts panel or the tribute panel work through
// that pointer. Menu helpers act on the topmost open menu.
class DiplomacyScreenTest : public CampaignMapPanelsFixture {
protected:
    void TearDown() override
    {
        // The settings are a shared instance that outlasts a test, so the alliance and the time
        // limit are put back here. GoogleTest runs TearDown after a failed assertion too, so a
        // test that stops halfway does not pass them on to the next one.
        GameModeSettings::Instance()->SetHumanAlliance(false);
        GameModeSettings::Instance()->SetTurnTimeLimit(0);
        CampaignMapPanelsFixture::TearDown();
    }
    static CitiesManager* Cities() { return CitiesManager::Instance(); }
    static AIManager* AI() { return AIManager::Instance(); }
    static ContextMenuManager* Menus() { return ContextMenuManager::Instance(); }
    Player* Viewer() const { return map_->CurrentPlayer(); }

    void OpenDiplomacy()
    {
        // The screen is reached by a click on the side menu's button, so that path is tested as
        // well, and the cast gives null when anything else ends up on top. ASSERT macros need a
        // function returning void, which is why the result goes into screen_ and is not returned.
        ClickSprite(map_->Menu()->ButtonAt(CampaignMenu::Diplomacy)->NormalSprite());
        screen_ = dynamic_cast<DiplomacyScreen*>(GameStateManager::Instance()->Top());
        ASSERT_NE(screen_, nullptr) << "the side menu's diplomacy button opens the screen";
        // Enter is repeated until no card is left, so that a dialog seen later in a test comes
        // from the test's own action.
        while (RUSureDialog::Instance()->IsShown())
            RealKey(SDL_SCANCODE_RETURN); // the screen's first hint
    }
    // Gives the window pixel at the centre of the row, half its width and height from its corner.
    // It reads the row's place at the time of the call and does not move the pointer.
    void RowPixel(std::size_t i, i32& px, i32& py) const
    {
        const Relation* row = screen_->Row(i);
        screen->WorldToPixel(row->x + row->width / 2.0f, row->y + row->height / 2.0f, px, py);
    }
    void HoverRow(std::size_t i)
    {
        i32 px = 0, py = 0;
        RowPixel(i, px, py);
        Injector().MouseMove(px, py);
        // The injected move is handled while a frame runs; without it the selection would still be
        // the old one.
        RealFrame();
    }
    // Hover, press and release on the row: the menu of the (hovered, so selected) row opens.
    void OpenRowMenu(std::size_t i)
    {
        // A release on a row that is not selected only selects it, as the wheel test shows, so the
        // hover has to come first for the menu to open.
        HoverRow(i);
        i32 px = 0, py = 0;
        RowPixel(i, px, py);
        PressAndRelease(px, py);
        ASSERT_TRUE(Menus()->IsOpen());
    }
    // Reads the topmost menu, so with the spy submenu open it would list the submenu's options and
    // not the action menu's. A menu must be open.
    std::vector<std::u16string> MenuTexts() const
    {
        std::vector<std::u16string> texts;
        for (const ContextMenuOption* option : Menus()->Top()->Options())
            texts.emplace_back(option->Text()->GetText());
        return texts;
    }
    static std::u16string Button(u32 id) { return GameTexts::Instance()->ButtonText(id); }
    // The index counts within the topmost menu: the same number means another option once a
    // submenu has opened. The click lands a little inside the option's left end and half a row
    // down.
    void ClickOption(u8 i)
    {
        const ContextMenuOption* option = Menus()->Top()->Option(i);
        ASSERT_NE(option, nullptr);
        const SpriteGroup* bar = option->Background();
        RealClick(bar->X() + Px(20), bar->Y() + ContextMenuManager::RowHeight() / 2.0f);
        RealFrame(); // the frame after a menu closes belongs to it
    }
    // The row of a computer nation.
    std::size_t ComputerRow() const
    {
        // Takes the first row whose player is run by the computer. The index stays good for a test
        // even after that nation is made human, since the tests keep using the number and do not
        // search again.
        for (std::size_t i = 0; i < screen_->RowCount(); ++i) {
            if (PlayersManager::Instance()->IsComputerIndex(screen_->Row(i)->GetPlayer()->Index()))
                return i;
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and row 0 is returned to let the test run on.
        ADD_FAILURE() << "no computer row";
        return 0;
    }
    // Writes the record directly, without a payment or an income. The default cap is the largest
    // u16, so it limits nothing; pass a smaller one to test a full treasury.
    void SetTreasury(Player* player, u16 gold, u16 cap = 65535)
    {
        PlayerCityRecord* record = Cities()->NationRecord(player->NationId());
        record->treasuryCap = cap;
        record->treasury = gold;
    }
    // A seed whose first draw makes a spy with this chance fail (or succeed).
    static u32 SeedFor(bool success, u32 chance)
    {
        // Tries seeds from 1 up until the first draw, taken modulo 100, falls on the wanted side
        // of the chance. With a chance of 75, a draw of 74 succeeds and 75 fails. The chance must
        // lie from 1 to 99, or one of the outcomes has no seed and the loop does not end. The
        // search has used up that draw, so the caller must seed again with the result.
        for (u32 seed = 1;; ++seed) {
            GameRandom::Seed(seed);
            if ((GameRandom::Next() % 100 < chance) == success)
                return seed;
        }
    }

    // What a player must see on the page at any height: the minimap and its rollers clear of its
    // ornament, every relation's value inside its row and clear of its bar, and the rows, the
    // ornament, the war or peace frame and Exit clear of each other.
    void ExpectTheLayoutHolds()
    {
        using namespace layouttest;
        // The areas are dereferenced on the next line, so a null pointer has to stop the check
        // here.
        ASSERT_NE(screen_->InfoPanel()->TooltipAreas(), nullptr);
        EXPECT_EQ(TooltipFaults(*screen_->InfoPanel()->TooltipAreas(), [this](f32 x, f32 y) { PointAtWorld(x, y); }),
                  std::vector<std::string>{});
        const Rect decoration = Of("decoration", screen_->Decoration());
        const CampaignMinimap* minimap = map_->Minimap();
        // Each part is paired with the ornament alone, so the minimap and its rollers may touch
        // one another without failing.
        for (const Rect& part : {Of("minimap", minimap->Picture()), Of("first roller", minimap->FirstBar()),
                                 Of("second roller", minimap->SecondBar())})
            EXPECT_EQ(Overlapping({decoration, part}), std::vector<std::string>{}) << "the minimap shows whole";
        std::vector<Rect> page = {decoration, Of("war or peace frame", screen_->InfoPanel()->Frame()),
                                  Of("Exit", BottomMenu::Instance()->Button(BottomMenu::Corner)->NormalSprite())};
        // At most four rows are measured; the wheel test relies on a longer list not fitting at
        // once.
        for (std::size_t i = 0; i < screen_->RowCount() && i < 4; ++i) {
            const Relation* row = screen_->Row(i);
            const std::string name = "row " + std::to_string(i);
            const Rect value = InkOf(name + " value", row->ValueLabel().Get());
            // The label's ink is measured and not its box, so the drawn digits decide whether the
            // value stays inside its row.
            EXPECT_EQ(Outside(Of(name, row->Background()), {value}), std::vector<std::string>{});
            EXPECT_EQ(Overlapping({value, Of(name + " bar", row->Bar())}), std::vector<std::string>{});
            page.push_back(Of(name, row->Background()));
        }
        // One list holds the rows, the ornament, the frame and Exit, so an overlap between two of
        // them is reported whichever pair it is.
        EXPECT_EQ(Overlapping(page), std::vector<std::string>{});
    }
    // The open tribute panel: its buttons, arrows and texts apart and inside the frame's border.
    void ExpectTheTributePanelFits()
    {
        using namespace layouttest;
        // Call this with the panel already open, after the tribute option has been clicked. Texts
        // are measured by their ink, buttons and arrows by their sprites.
        TributePanel* panel = screen_->Tribute();
        ASSERT_TRUE(panel->IsOpen());
        const std::vector<Rect> parts = {Of("OK", panel->OkButton()->NormalSprite()),
                                         Of("Cancel", panel->CancelButton()->NormalSprite()),
                                         Of("left arrow", panel->DecrementButton()->NormalSprite()),
                                         Of("right arrow", panel->IncrementButton()->NormalSprite()),
                                         InkOf("title", panel->Title().Get()),
                                         InkOf("amount", panel->AmountLabel().Get()),
                                         InkOf("amount caption", panel->AmountCaption().Get()),
                                         InkOf("relation line", panel->RelationLine().Get()),
                                         Of("relation bar", panel->RelationBar())};
        EXPECT_EQ(Overlapping(parts), std::vector<std::string>{});
        // The frame is shrunk by 8 on its sides first, so a part lying on the border fails even
        // though it is still within the sprite.
        EXPECT_EQ(Outside(Inset(Of("frame", panel->FrameSprite()), 8), parts), std::vector<std::string>{})
            << "inside the frame's border";
    }
    // The widest values: -100 and 100 on the first two rows.
    void SetExtremeRelations()
    {
        // -100 gives the longest text beside an empty bar and 100 gives the full bar, so the two
        // rows cover both ways in which a value and its bar could meet.
        ASSERT_GE(screen_->RowCount(), 2u);
        AI()->SetRelation(screen_->Row(0)->GetPlayer()->Index(), Viewer()->Index(), -100.0f);
        AI()->SetRelation(screen_->Row(1)->GetPlayer()->Index(), Viewer()->Index(), 100.0f);
        // The relations were set in the AIManager behind the screen's back, so the rows are told
        // to read them again and a frame is drawn before anything is measured.
        screen_->RefreshRelations();
        RealFrame();
    }

    // Null until OpenDiplomacy has run. The fixture does not own the screen and does not delete
    // it; once the screen may have closed, tests only compare the pointer.
    DiplomacyScreen* screen_ = nullptr;
};

TEST_F(DiplomacyScreenTest, RowsForEveryOtherLivingNationWithTheirBarsAndTheFacts)
{
    StartCampaign();
    // One computer nation loses its cities and armies before the screen opens.
    PlayersManager* players = PlayersManager::Instance();
    // Gathered in the order of AllPlayers, which is the order the rows are expected to have.
    std::vector<Player*> others;
    for (Player* player : players->AllPlayers()) {
        if (player != Viewer() && IsPlayerAlive(player))
            others.push_back(player);
    }
    // One of these nations is about to be removed, and the test later hovers over the second row,
    // so at least two must remain.
    ASSERT_GE(others.size(), 3u);
    Player* dead = others.back();
    others.pop_back();
    // The first army is taken each time until none is left, because removing one changes the list
    // that a plain loop would be walking.
    while (!dead->Armies().empty())
        ArmiesManager::Instance()->RemoveArmy(dead->Armies().front());
    // The cities go to the first of the other nations, so no nation besides the chosen one is
    // weakened.
    while (!dead->Cities().empty())
        Cities()->TransferCity(others.front()->NationId(), dead->Cities().front(), false, false, true);
    ASSERT_FALSE(IsPlayerAlive(dead));
    const f32 values[] = {-100.0f, 0.0f, 100.0f};
    // The relations are set before the screen opens, so the rows must pick them up while being
    // built. With only two nations left, just -100 and 0 are used; 100 needs a third.
    for (std::size_t i = 0; i < others.size() && i < 3; ++i)
        AI()->SetRelation(others[i]->Index(), Viewer()->Index(), values[i]);

    OpenDiplomacy();
    ASSERT_EQ(screen_->RowCount(), others.size()) << "no row for the viewer or the dead nation";
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Relation* row = screen_->Row(i);
        EXPECT_EQ(row->GetPlayer(), others[i]) << "in player order";
        if (i >= 3)
            continue;
        // At -100 the design length is 0 and the bar has no width; at 0 it is 47 and at 100 it is
        // 94, each converted to the screen's width.
        EXPECT_NEAR(row->Bar()->Shape()->Width(), DesignX(Relation::BarDesignLength(values[i])), 1e-6f);
        // Green alone tells the three values apart: 0, 127 and 255.
        EXPECT_EQ(row->Bar()->GetMaterial()->background.g, Relation::BarColour(values[i]).g);
        EXPECT_EQ(std::u16string(row->ValueLabel()->GetText()), Relation::ValueText(values[i]));
    }
    // The first row is selected: its nation's facts and its marks on the framed minimap.
    DiplomacyInfoPanel* panel = screen_->InfoPanel();
    EXPECT_EQ(panel->Shown(), others[0]);
    EXPECT_EQ(panel->ShownText(DiplomacyInfoPanel::NationName), GameTexts::Instance()->NationName(others[0]->NationId()));
    EXPECT_EQ(map_->Minimap()->GetMode(), CampaignMinimap::Framed);
    EXPECT_EQ(panel->ViewerText(DiplomacyInfoPanel::Year),
              Ostrel::FormatWide(u"%d B.C.", static_cast<i32>(map_->Objectives()->CurrentYear())));
    // Hovering another row shows its nation.
    HoverRow(1);
    EXPECT_EQ(panel->Shown(), others[1]);
    // The fields' tooltips: the field armies' area, then no area (a blank label).
    const i32 top = (static_cast<i32>(screenHeight) - 600) / 2;
    // The offsets belong to a page 600 high centred on the screen. At a height of 768, top is 84,
    // so this point is (510, 244); at 600, top would be 0.
    Injector().MouseMove(410 + 100, top + 120 + 40);
    RealFrame();
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()), GameTexts::Instance()->OtherText(88));
    Injector().MouseMove(410 + 100, top + 215);
    RealFrame();
    // Outside the areas the label holds a single space, not an empty string.
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()), u" ");
    ExpectTheLayoutHolds();
    Screenshot("diplomacy_screen_768.png");
    // Exit leaves for the map, whose minimap is a thumbnail again.
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GameStateManager::Instance()->Top(), map_);
    EXPECT_EQ(map_->Minimap()->GetMode(), CampaignMinimap::Thumbnail);
}

TEST_F(DiplomacyScreenTest, TheActionMenuFollowsWarPeaceHumansAndTheAlliance)
{
    StartCampaign();
    OpenDiplomacy();
    const std::size_t computer = ComputerRow();
    Player* target = screen_->Row(computer)->GetPlayer();
    // The expected menus are built from the game's own button texts, so a change of wording does
    // not break the test.
    const std::u16string spy = Button(38), tribute = Button(28), peace = Button(27), war = Button(29), close = Button(1);

    // State 0 is peace and 1 is war. Each change is followed by a newly opened menu, since the
    // options are checked as they stand when it opens.
    AI()->SetDiplomaticState(Viewer()->Index(), target->Index(), 0);
    OpenRowMenu(computer);
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{spy, tribute, war, close}));
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Menus()->IsOpen());
    EXPECT_EQ(GameStateManager::Instance()->Top(), screen_) << "Escape closed the menu only";

    AI()->SetDiplomaticState(Viewer()->Index(), target->Index(), 1);
    OpenRowMenu(computer);
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{spy, tribute, peace, close}));
    RealKey(SDL_SCANCODE_ESCAPE);

    // The same nation as a human: no war, no peace; under the alliance only the tribute.
    PlayersManager::Instance()->MakeHuman(target);
    OpenRowMenu(computer);
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{spy, tribute, close}));
    RealKey(SDL_SCANCODE_ESCAPE);
    // The alliance takes spying away as well, although the nation keeps its row. TearDown switches
    // the setting off again.
    GameModeSettings::Instance()->SetHumanAlliance(true);
    OpenRowMenu(computer);
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{tribute, close}));
    RealKey(SDL_SCANCODE_ESCAPE);

    // An empty treasury offers the tribute as a label.
    SetTreasury(Viewer(), 0);
    OpenRowMenu(computer);
    // With spying gone the tribute is option 0. An option without HasAction is a mere label.
    EXPECT_FALSE(Menus()->Top()->Option(0)->Has(ContextMenuFlags::HasAction));
    RealKey(SDL_SCANCODE_ESCAPE);
}

TEST_F(DiplomacyScreenTest, SpyingIsPaidFirstThenRolledAndACaughtSpyCostsTheRelation)
{
    StartCampaign();
    OpenDiplomacy();
    const std::size_t computer = ComputerRow();
    Player* target = screen_->Row(computer)->GetPlayer();
    // The missions below look for a city and for armies, so a nation lacking either would fail for
    // the wrong reason.
    ASSERT_FALSE(target->Cities().empty());
    ASSERT_FALSE(target->Armies().empty());
    AI()->SetDiplomaticState(Viewer()->Index(), target->Index(), 0);

    // 150 gold: spying on a city is a label, with its price beside it.
    SetTreasury(Viewer(), 150);
    OpenRowMenu(computer);
    // The submenu opens over the action menu, which stays open, hence a count of two; from here on
    // Top is the submenu.
    ClickOption(0);
    ASSERT_EQ(Menus()->MenuCount(), 2u) << "the spy submenu";
    const ContextMenuOption* city = Menus()->Top()->Option(0);
    EXPECT_FALSE(city->Has(ContextMenuFlags::HasAction));
    EXPECT_EQ(std::u16string(city->ValueText()->GetText()), u"150");
    // The submenu's order is one city, all cities, one army, all armies, so option 2 is the single
    // army.
    EXPECT_TRUE(Menus()->Top()->Option(2)->Has(ContextMenuFlags::HasAction)) << "75 for an army is affordable";
    // Closes the submenu and the action menu together. The extra frame is needed because the frame
    // after a menu closes still belongs to it.
    Menus()->CloseAll();
    RealFrame();

    // 151: the city mission is offered; a successful one leaves 1 gold and the city spied.
    SetTreasury(Viewer(), 151);
    OpenRowMenu(computer);
    // The first click opens the submenu and the second, with the same index, picks the city
    // mission in it.
    ClickOption(0);
    ASSERT_TRUE(Menus()->Top()->Option(0)->Has(ContextMenuFlags::HasAction));
    ClickOption(0);
    ASSERT_NE(dynamic_cast<ChooseCityToSpyCard*>(RUSureDialog::Instance()->OpenCard()), nullptr);
    const f32 relation = AI()->GetRelation(Viewer()->Index(), target->Index());
    // The seed is set right before the Enter that confirms the mission, so that the roll is the
    // first draw after it. The 75 is the chance in percent, not a price.
    GameRandom::Seed(SeedFor(true, 75));
    RealKey(SDL_SCANCODE_RETURN);
    // 151 less the price of 150.
    EXPECT_EQ(Cities()->Treasury(Viewer()->NationId()), 1);
    // Taking back() of an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(screen_->ShownMessageIds().empty());
    EXPECT_EQ(screen_->ShownMessageIds().back(), 16u);
    // Compared exactly: a spy who succeeds must leave the relation untouched.
    EXPECT_EQ(AI()->GetRelation(Viewer()->Index(), target->Index()), relation);
    // Closes the result card, which would otherwise take the next input meant for the rows.
    RealKey(SDL_SCANCODE_RETURN);

    // Caught spies: one army costs 10 at peace and 2 at war, all armies 15 and 6.
    struct Case {
        // war is handed on as the diplomatic state, and loss is the number of points a caught spy
        // takes from the relation.
        SpyMission::Kind kind;
        i32 war;
        f32 loss;
    };
    const Case cases[] = {{SpyMission::OneArmy, 0, 10.0f}, {SpyMission::OneArmy, 1, 2.0f},
                          {SpyMission::AllArmies, 0, 15.0f}, {SpyMission::AllArmies, 1, 6.0f}};
    for (const Case& c : cases) {
        // State, relation and gold are set anew for each case, so no case depends on what the one
        // before it cost.
        AI()->SetDiplomaticState(Viewer()->Index(), target->Index(), c.war);
        AI()->SetRelation(Viewer()->Index(), target->Index(), 50.0f);
        SetTreasury(Viewer(), 1000);
        OpenRowMenu(computer);
        ClickOption(0);
        ClickOption(c.kind == SpyMission::OneArmy ? 2 : 3);
        ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
        // The chance is read from the mission's terms, so the chosen seed still fails if the
        // chance changes.
        GameRandom::Seed(SeedFor(false, SpyMission::TermsOf(c.kind).chance));
        RealKey(SDL_SCANCODE_RETURN);
        EXPECT_EQ(screen_->ShownMessageIds().back(), 7u);
        // The price is gone even though the spy was caught: 1000 becomes 925 for one army and 500
        // for all armies.
        EXPECT_EQ(Cities()->Treasury(Viewer()->NationId()), 1000 - SpyMission::TermsOf(c.kind).cost);
        // From 50 the four cases end at 40, 48, 35 and 44; being caught costs less during a war,
        // when the relation has less to lose.
        EXPECT_FLOAT_EQ(AI()->GetRelation(Viewer()->Index(), target->Index()), 50.0f - c.loss) << c.kind << " war " << c.war;
        // The row must show the new value while the result card is still open, without the screen
        // being opened again.
        EXPECT_EQ(std::u16string(screen_->Row(computer)->ValueLabel()->GetText()), Relation::ValueText(50.0f - c.loss));
        RealKey(SDL_SCANCODE_RETURN);
    }
    // Every city known: both city missions are labels, the army ones still offered.
    target->RevealCitiesTo(Viewer());
    // 1000 gold covers each mission, so a label here can only come from the cities being known and
    // not from the price.
    SetTreasury(Viewer(), 1000);
    OpenRowMenu(computer);
    ClickOption(0);
    for (u8 i = 0; i < 4; ++i)
        EXPECT_EQ(Menus()->Top()->Option(i)->Has(ContextMenuFlags::HasAction), i >= 2) << int(i);
    Menus()->CloseAll();
    RealFrame();

    // A human victim loses nothing.
    PlayersManager::Instance()->MakeHuman(target);
    // The last case left the two at war, where a computer victim would drop from 50 to 44. The
    // 1000 gold set above is still unspent, as that menu was closed without choosing a mission.
    AI()->SetRelation(Viewer()->Index(), target->Index(), 50.0f);
    OpenRowMenu(computer);
    ClickOption(0);
    ClickOption(3);
    GameRandom::Seed(SeedFor(false, 60));
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(screen_->ShownMessageIds().back(), 7u);
    EXPECT_FLOAT_EQ(AI()->GetRelation(Viewer()->Index(), target->Index()), 50.0f);
    RealKey(SDL_SCANCODE_RETURN);
}

TEST_F(DiplomacyScreenTest, WarFromTheScreenThenARefusedPeace)
{
    StartCampaign();
    OpenDiplomacy();
    const std::size_t computer = ComputerRow();
    Player* target = screen_->Row(computer)->GetPlayer();
    AI()->SetDiplomaticState(Viewer()->Index(), target->Index(), 0);
    // Cards shown over the map are counted apart from the screen's own messages; this number must
    // not have grown after the declaration.
    const std::size_t mapCards = ShownCards().size();
    OpenRowMenu(computer);
    // At peace the options are spy, tribute, war and close, so index 2 declares war. It only puts
    // the question; the state changes with the Enter below.
    ClickOption(2);
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
    EXPECT_EQ(screen_->ShownMessageIds().back(), 0u) << "war is asked first";
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(AI()->GetDiplomaticState(Viewer()->Index(), target->Index()), 1);
    EXPECT_EQ(screen_->ShownMessageIds().back(), 30u);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 1u) << "only the screen's own card";
    EXPECT_EQ(ShownCards().size(), mapCards);
    EXPECT_EQ(screen_->InfoPanel()->FrameId(), DiplomacyInfoPanel::WarFrame);
    EXPECT_LE(AI()->GetRelation(Viewer()->Index(), target->Index()), -33.0f);
    EXPECT_EQ(std::u16string(screen_->Row(computer)->ValueLabel()->GetText()),
              Relation::ValueText(AI()->GetRelation(Viewer()->Index(), target->Index())));
    RealKey(SDL_SCANCODE_RETURN);

    // A refusal costs the relation, and its card says so while the row shows the new value.
    const f32 before = AI()->GetRelation(Viewer()->Index(), target->Index());
    OpenRowMenu(computer);
    // The same index now asks for peace, because the menu follows the state. No confirmation comes
    // between: the answer is already shown after the click.
    ClickOption(2);
    EXPECT_EQ(screen_->ShownMessageIds().back(), 26u) << "the computer refuses";
    const f32 after = AI()->GetRelation(Viewer()->Index(), target->Index());
    EXPECT_LT(after, before);
    EXPECT_EQ(std::u16string(screen_->Row(computer)->ValueLabel()->GetText()), Relation::ValueText(after));
    // The cast gives null for another kind of card or for none, which the next line catches before
    // the text is read.
    const auto* card = dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
    ASSERT_NE(card, nullptr);
    EXPECT_NE(std::u16string(card->Text()->GetText()).find(u"relation"), std::u16string::npos)
        << "the refusal card tells of the relation lost";
    Screenshot("diplomacy_peace_refused_768.png");
    RealKey(SDL_SCANCODE_RETURN);
    // Peace made elsewhere: the frame turns when the nation is shown again.
    AI()->MakePeace(Viewer()->Index(), target->Index());
    // The peace was made through the AIManager, so the screen has not been told. The pointer moves
    // to some other row and back, which shows the nation afresh; this takes at least two rows.
    HoverRow(computer == 0 ? 1 : 0);
    HoverRow(computer);
    EXPECT_EQ(screen_->InfoPanel()->FrameId(), DiplomacyInfoPanel::PeaceFrame);
}

TEST_F(DiplomacyScreenTest, TheTributePanelOffersWhatLiftsTheRelationAndPaysAll)
{
    StartCampaign();
    OpenDiplomacy();
    const std::size_t computer = ComputerRow();
    Player* target = screen_->Row(computer)->GetPlayer();
    // Set before the panel opens, as its preview starts from the relation at that moment.
    AI()->SetRelation(Viewer()->Index(), target->Index(), -20.0f);
    const u16 need = AI()->TributeNeededForRelation(Viewer()->Index(), target->Index(), 100.0f);
    // The steps below need room for tens from the wheel and for a last gap of five.
    ASSERT_GT(need, 20);
    SetTreasury(Viewer(), 300);
    OpenRowMenu(computer);
    ClickOption(1);
    TributePanel* panel = screen_->Tribute();
    ASSERT_TRUE(panel->IsOpen());
    // Two limits apply, the payer's 300 gold and the amount that would lift the relation to 100;
    // the smaller one wins.
    const u32 maximum = std::min<u32>(300, need);
    EXPECT_EQ(panel->Maximum(), maximum);
    EXPECT_EQ(panel->AmountText(), Ostrel::FormatWide(u"0/%d", static_cast<i32>(maximum)));
    EXPECT_NEAR(panel->RelationBar()->Shape()->Width(), Px(TributePanel::RelationBarPixels(-20.0f)), 1e-6f);
    // Nothing is offered yet, so nothing is gained.
    EXPECT_EQ(panel->GainBar()->Shape()->Width(), 0.0f);

    // Escape closes the panel only.
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(GameStateManager::Instance()->Top(), screen_);

    // Five short of the largest amount, the wheel's ten steps stop at it.
    OpenRowMenu(computer);
    ClickOption(1);
    // A wheel step adds ten and is taken only while at least 15 are missing, so at least five
    // remain afterwards. With a maximum of 300 the wheel stops at 290, the right key adds single
    // gold pieces up to 295, and the next ten would pass the maximum.
    while (panel->Amount() + 15 <= maximum) {
        Injector().Wheel(-1);
        RealFrame();
    }
    while (panel->Amount() + 5 < maximum)
        RealKey(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(panel->Amount() + 5, maximum);
    // A single notch may not come through yet, so up to four are sent. The limit ends the loop if
    // the amount does not move.
    for (int notch = 0; notch < 4 && panel->Amount() != maximum; ++notch) {
        Injector().Wheel(-1);
        RealFrame();
    }
    EXPECT_EQ(panel->Amount(), maximum);
    EXPECT_GT(panel->GainBar()->Shape()->Width(), 0.0f);
    ExpectTheTributePanelFits();
    Screenshot("diplomacy_tribute_768.png");

    // The amount is labelled, and the line above the bars says what it buys.
    const std::u16string name = GameTexts::Instance()->NationName(target->NationId());
    // The expected figure is worked out from the AIManager's gain for the whole amount, so the
    // panel's sentence is checked against the rule that the payment uses.
    const i32 bought = TributePanel::ShownRelation(
        -20.0f + AI()->TributeRelationGain(Viewer()->Index(), target->Index(), maximum));
    EXPECT_EQ(std::u16string(panel->AmountCaption()->GetText()), GameTexts::Instance()->OtherText(57));
    EXPECT_EQ(std::u16string(panel->RelationLine()->GetText()),
              GameTexts::Instance()->MessageText(120, name.c_str(), u"-20", Ostrel::FormatWide(u"%d", bought).c_str()));

    // The receiver's treasury stops at its cap; the payer pays the whole amount, and a card says
    // what the tribute did.
    SetTreasury(target, 10, 20);
    ClickSprite(panel->OkButton()->NormalSprite());
    EXPECT_FALSE(panel->IsOpen());
    // The payer is charged by the amount offered, not by what fits into the other treasury: the
    // receiver has 10 with a cap of 20 and can take only ten more.
    EXPECT_EQ(Cities()->Treasury(Viewer()->NationId()), 300 - maximum);
    EXPECT_EQ(Cities()->Treasury(target->NationId()), 20);
    const f32 after = AI()->GetRelation(Viewer()->Index(), target->Index());
    EXPECT_GT(after, -20.0f);
    const auto* card = dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
    ASSERT_NE(card, nullptr) << "the payment is confirmed";
    // The card's second figure comes from the relation as it stands after the payment, not from
    // the preview.
    EXPECT_EQ(std::u16string(card->Text()->GetText()),
              GameTexts::Instance()->MessageText(121, static_cast<i32>(maximum), name.c_str(), u"-20",
                                                 Ostrel::FormatWide(u"%d", TributePanel::ShownRelation(after)).c_str()));
    Screenshot("diplomacy_tribute_paid_768.png");
    RealKey(SDL_SCANCODE_RETURN);
    // One Enter must be enough: the payment shows a single card.
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());

    // Five gold far from neutral buy less than a point: the panel and the card show the decimals
    // that tell the move, never "from -42 to -42".
    AI()->SetRelation(Viewer()->Index(), target->Index(), -42.0f);
    SetTreasury(Viewer(), 300);
    OpenRowMenu(computer);
    ClickOption(1);
    // Each press adds one gold piece, so the amount ends at 5.
    for (int step = 0; step < 5; ++step)
        RealKey(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(panel->Amount(), 5u);
    const f32 gain = AI()->TributeRelationGain(Viewer()->Index(), target->Index(), 5);
    ASSERT_GT(gain, 0.0f);
    // Below one point, -42 plus the gain still rounds down to -42, which is the case that calls
    // for decimals.
    ASSERT_LT(gain, 1.0f);
    const TributePanel::RelationChange small = TributePanel::RelationFigures(-42.0f, -42.0f + gain);
    EXPECT_EQ(small.before, u"-42.0");
    EXPECT_NE(small.after, small.before);
    EXPECT_EQ(std::u16string(panel->RelationLine()->GetText()),
              GameTexts::Instance()->MessageText(120, name.c_str(), small.before.c_str(), small.after.c_str()));
    // Enter pays here just as a click on OK did above.
    RealKey(SDL_SCANCODE_RETURN);
    const auto* smallCard = dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
    ASSERT_NE(smallCard, nullptr);
    // Made from the relation read back after paying, so it can be held against the preview figure
    // by figure.
    const TributePanel::RelationChange paid =
        TributePanel::RelationFigures(-42.0f, AI()->GetRelation(Viewer()->Index(), target->Index()));
    EXPECT_EQ(paid.before, small.before);
    EXPECT_EQ(paid.after, small.after) << "the preview told what the payment did";
    EXPECT_EQ(std::u16string(smallCard->Text()->GetText()),
              GameTexts::Instance()->MessageText(121, 5, name.c_str(), paid.before.c_str(), paid.after.c_str()));
    Screenshot("diplomacy_tribute_small_paid_768.png");
    RealKey(SDL_SCANCODE_RETURN);

    // Nothing paid, nothing to confirm.
    OpenRowMenu(computer);
    // The panel opens at 0 again and does not keep the earlier 5, so OK has nothing to pay.
    ClickOption(1);
    ClickSprite(panel->OkButton()->NormalSprite());
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());
}

TEST_F(DiplomacyScreenTest, PayingMoreThanASigned16BitChangeCarriesChargesItAll)
{
    StartCampaign();
    Player* payer = Viewer();
    // The loop keeps the last player who is not the payer; which nation that is does not matter
    // here.
    Player* receiver = nullptr;
    for (Player* player : PlayersManager::Instance()->AllPlayers())
        receiver = player != payer ? player : receiver;
    SetTreasury(payer, 60000);
    SetTreasury(receiver, 0);
    // 40000 is above 32767, the largest signed 16-bit number, and would turn into -25536 if
    // squeezed into one. MoveGold is called directly, as the panel would limit the amount to what
    // the relation needs.
    TributePanel::MoveGold(payer->NationId(), receiver->NationId(), 40000);
    EXPECT_EQ(Cities()->Treasury(payer->NationId()), 20000);
    EXPECT_EQ(Cities()->Treasury(receiver->NationId()), 40000);
}

TEST_F(DiplomacyScreenTest, TheScreenClosesWhenTheTurnsTimeIsUp)
{
    StartCampaign();
    OpenDiplomacy();
    // The limit is switched on only once the screen is open. The time left is then written as 0,
    // so the test need not wait the limit out, and a single frame has to be enough for the screen
    // to close.
    GameModeSettings::Instance()->SetTurnTimeLimit(60);
    GameModeSettings::Instance()->PauseTurnTimer();
    GameModeSettings::Instance()->SetTurnTimeLeft(0.0f);
    RealFrame();
    EXPECT_NE(GameStateManager::Instance()->Top(), screen_);
}

TEST_F(DiplomacyScreenTest, AReleaseAfterAWheelScrollOnlySelectsTheRow)
{
    // A campaign with more nations than the list shows rows at once.
    constexpr u32 campaign = 7;
    StartCampaign(campaign);
    OpenDiplomacy();
    // With four rows or fewer the list would have nothing to scroll.
    ASSERT_GT(screen_->RowCount(), 4u);
    // The pointer rests on the first row, which hovering selects; the wheel moves the list under it.
    HoverRow(0);
    i32 px = 0, py = 0;
    // The pixel is taken before the list moves and kept, so the later releases fall on the same
    // spot while another row lies under it.
    RowPixel(0, px, py);
    // A card or another screen on top would take the wheel, so both are ruled out before
    // scrolling.
    ASSERT_FALSE(RUSureDialog::Instance()->IsShown());
    ASSERT_EQ(GameStateManager::Instance()->Top(), screen_);
    // The platform passes a notch on once more than one has come.
    for (int notch = 0; notch < 4 && screen_->RelationList()->First() == 0; ++notch) {
        Injector().Wheel(-1);
        RealFrame();
    }
    // The list must have moved by exactly one row, which puts row 1 where row 0 was.
    ASSERT_EQ(screen_->RelationList()->First(), 1);
    EXPECT_NE(screen_->RelationList()->Selected(), 1) << "no hover selection before the pointer moves";
    // Row 1 is under the pointer but not selected yet, so this release selects it and opens
    // nothing; the same release repeated finds it selected and opens the menu.
    PressAndRelease(px, py);
    EXPECT_FALSE(Menus()->IsOpen()) << "the row under the pointer is only selected";
    EXPECT_EQ(screen_->RelationList()->Selected(), 1);
    PressAndRelease(px, py);
    EXPECT_TRUE(Menus()->IsOpen()) << "a second release opens its menu";
}

TEST_F(DiplomacyScreenTest, WithNobodyElseAliveTheListIsEmptyAndTheScreenStillOpensAndCloses)
{
    StartCampaign();
    for (Player* player : PlayersManager::Instance()->AllPlayers()) {
        if (player == Viewer())
            continue;
        // Armies and cities both have to go, since the test needs these nations dead; the cities
        // pass to the viewer, who stays alive.
        while (!player->Armies().empty())
            ArmiesManager::Instance()->RemoveArmy(player->Armies().front());
        while (!player->Cities().empty())
            Cities()->TransferCity(Viewer()->NationId(), player->Cities().front(), false, false, true);
    }
    OpenDiplomacy();
    EXPECT_EQ(screen_->RowCount(), 0u);
    // With no row to select, the shown nation is null and its texts are empty, while the viewer's
    // own figures are still filled in.
    EXPECT_EQ(screen_->InfoPanel()->Shown(), nullptr);
    EXPECT_EQ(screen_->InfoPanel()->ShownText(DiplomacyInfoPanel::NationName), u"");
    EXPECT_FALSE(screen_->InfoPanel()->ViewerText(DiplomacyInfoPanel::ViewerPopulation).empty());
    // A move and a release with no rows present must neither select a nation nor open a menu for
    // one.
    Injector().MouseMove(100, 200);
    RealFrame();
    PressAndRelease(100, 200);
    EXPECT_FALSE(Menus()->IsOpen());
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GameStateManager::Instance()->Top(), map_);
}

// Runs the same helpers on a screen 600 high, where the page has no spare room above or below.
class DiplomacyScreenShortTest : public DiplomacyScreenTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the height is already in place
    // when the set-up begins.
    DiplomacyScreenShortTest() { screenHeight = 600; }
};

TEST_F(DiplomacyScreenShortTest, ScreenAndTributePanelFitA600PixelScreen)
{
    StartCampaign();
    OpenDiplomacy();
    const GLayerManager* layers = GLayerManager::Instance();
    const auto& frame = screen_->InfoPanel()->Frame()->Shape();
    // The shape's position is its top and y grows downwards, so the sum is the lower edge. The
    // small allowance covers float rounding.
    EXPECT_LE(frame->GetPosition().y + frame->Height(), layers->ViewBottomEdge() + 1e-5f) << "the facts frame";
    // The extremes are set before measuring, so the layout is checked with the longest text and
    // the fullest bar.
    SetExtremeRelations();
    ExpectTheLayoutHolds();
    Screenshot("diplomacy_screen_600.png");
    OpenRowMenu(ComputerRow());
    // The tribute is option 1 in war and in peace alike, so the state of the chosen nation does
    // not matter.
    ClickOption(1);
    ExpectTheTributePanelFits();
    Screenshot("diplomacy_tribute_600.png");
}

} // namespace
