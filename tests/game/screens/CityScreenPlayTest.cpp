// The city screen as a player meets it: opened from the map of a built campaign through the city
// management mode, driven by real key and pointer events on the test clock. The garrison button,
// the view-only restrictions, the task text and indicator with its pulse, city switching, the
// forced leave, and the panel controller with its choice lists, panel sides and tooltips; a
// screenshot of a city with a task at both screen heights.
#include "ArmyScreensFixture.h"
#include "campaign/Building.h"
#include "screens/BuildingStats.h"
#include "screens/CityManagementMode.h"
#include "screens/CityScreen.h"
#include "screens/CityScreenPanels.h"
#include "screens/CityUnitStats.h"
#include "screens/UnitListPanel.h"
#include "shell/SpriteGroup.h"
#include "ui/ContextMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/ContextMenuOption.h"
#include "ui/StatIndicator.h"
#include "../ui/LayoutRects.h"

#include <algorithm>

namespace {

namespace B = BuildingTypes;

// A test sets up a City, Open pushes its screen through the map's controller, and injected input
// and pumped frames let the game react. The checks then read the screen, the BottomMenu, the
// dialog and the city itself. The input helpers below end with a frame, because an injected event
// means nothing until the game has pumped it. A task is usually started before Open, so the screen
// first meets the city already busy. Most tests finish with Escape and check that the map is back
// on top.
class CityScreenPlayTest : public ArmyScreensFixture {
protected:
    City& City0() const { return HumanCity(); }
    // Pushes the city screen for the city through the map's city management mode.
    CityScreen& Open(City& city, bool viewOnly = false)
    {
        // The mode pushes the screen, and the frame that follows lets the change reach the stack
        // before Top is read.
        Controller().ToCityManagementMode(&city, viewOnly);
        RealFrame();
        CityScreen* shown = Top<CityScreen>();
        EXPECT_NE(shown, nullptr) << "the city screen is on top";
        return *shown;
    }
    CityScreen& Shown() const
    {
        CityScreen* shown = Top<CityScreen>();
        EXPECT_NE(shown, nullptr) << "the city screen is on top";
        return *shown;
    }
    // The top screen is looked up at each call, so this works only while the city screen is on
    // top, not under another screen.
    CityScreenPanels& Panels() const { return *Shown().Panels(); }
    // One frame of the given length on the test clock with the real pump.
    void FrameOf(u32 ms)
    {
        // The clock moves before the pump, so this very frame sees ms as its elapsed time. The
        // pulse tests depend on that for exact steps.
        clock_.Advance(ms);
        EXPECT_TRUE(Injector().Frame(game));
    }
    void KeyDown(SDL_Scancode key)
    {
        // Press and release are separate helpers so that a test can look at the state after the
        // frame of the press and again one frame later.
        Injector().KeyDown(key);
        RealFrame();
    }
    void KeyUp(SDL_Scancode key)
    {
        Injector().KeyUp(key);
        RealFrame();
    }
    void Press(Ostrel::Vector2 at)
    {
        i32 px = 0, py = 0;
        // Sprites stand in world units but the injector takes window pixels, so each point is
        // converted first.
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().MouseMove(px, py);
        // The move gets a frame of its own, so hovering is handled before the button goes down.
        RealFrame();
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        RealFrame();
    }
    void DragTo(Ostrel::Vector2 at)
    {
        i32 px = 0, py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        // The button is not touched, so after Press this is a drag. The pointer jumps straight to
        // the point, and a test that wants every row passed must call this once for each row.
        Injector().MouseMove(px, py);
        RealFrame();
    }
    void Release(Ostrel::Vector2 at)
    {
        i32 px = 0, py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        Injector().MouseMove(px, py);
        // The move and the release share one frame, so the game gets no frame of hovering at the
        // new point before the button comes up.
        Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
        RealFrame();
    }
    // A slot of the city holding a building other than the town hall, outside the slots given.
    static u8 PlainSlot(const City& city, std::initializer_list<u8> besides = {})
    {
        for (u8 slot = 0; slot < City::SlotCount; ++slot) {
            const Building* building = city.BuildingAt(slot);
            // The lowest matching slot wins. A free plot is itself a Building, of type
            // EmptyBuildingSlot, so it can be returned here too; only null slots, the town hall
            // and the slots in besides are passed over.
            if (building && building->Type() != B::TownHall && std::find(besides.begin(), besides.end(), slot) == besides.end())
                return slot;
        }
        ADD_FAILURE() << "the city has no plain slot";
        return 0;
    }
    static Ostrel::Vector2 MiddleOf(const Building& building) { return ArmyScreensFixture::MiddleOf(building.GetSprite()); }
    static Ostrel::Vector2 MiddleOfCell(const UnitListPanel& list, u8 cell)
    {
        return ArmyScreensFixture::MiddleOf(list.Cells().at(cell)->Background());
    }
    static Ostrel::Vector2 MiddleOfButton(const TexButton& button)
    {
        return ArmyScreensFixture::MiddleOf(button.NormalSprite());
    }
    // Fills the human treasury so that the price of a building or unit does not decide the outcome
    // of a test.
    void Rich() const { CitiesManager::Instance()->AddGold(human_, 20000, true); }
    // The city builds a Market on its first free plot (or over a plain building) and its screen
    // shows the task.
    CityScreen& OpenBuildingAMarket(City& city)
    {
        Rich();
        u8 slot = PlainSlot(city);
        // The test comes before the decrement, so the unsigned counter runs from SlotCount - 1
        // down to 0 without wrapping. Each match overwrites slot, so the lowest free plot wins:
        // with plots in 5 and 2 the result is 2. Without a free plot the plain building's slot
        // stays.
        for (u8 free = City::SlotCount; free-- > 0;)
            if (city.BuildingAt(free) && city.BuildingAt(free)->Type() == B::EmptyBuildingSlot)
                slot = free;
        city.StartConstruction(B::Market, slot, false);
        CityScreen& shown = Open(city);
        // The task indicator comes up a frame after the city is first shown, so callers can read
        // TaskIcon at once only because of this extra frame.
        RealFrame();
        return shown;
    }
    // A text that does not exist reads as empty, so a comparison fails with a readable difference
    // instead of following a null pointer.
    static std::u16string Label(const Ostrel::Graphics2D::String2D* text) { return text ? text->GetText() : u""; }
    static std::u16string UnitName(u8 type) { return GameTexts::Instance()->UnitName(type); }
    static std::u16string CursorLabel()
    {
        // Without a tooltip there may be no label at all, which reads as an empty string and so
        // differs from any real tooltip text.
        const auto& label = GInputManager::Instance()->CursorLabel();
        return label ? std::u16string(label->GetText()) : std::u16string();
    }
};

TEST_F(CityScreenPlayTest, TheGarrisonButtonOpensManagementOrInViewOnlyTheSpyScreen)
{
    City& city = City0();
    // The garrison is emptied before Open, so the screen is built without units to manage.
    SetUnits(*city.Garrison(), {});
    Open(city);
    EXPECT_FALSE(BottomMenu::Instance()->InUse(BottomMenu::Upper)) << "an empty garrison gives no button";
    EXPECT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Corner)) << "the way back";
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);

    SetUnits(*city.Garrison(), {UnitTypeId{0}, UnitTypeId{3}});
    const struct {
        bool viewOnly;
        bool management;
    } cases[] = {{false, true}, {true, false}};
    // Both rounds use the same garrison and the same button text; only the viewOnly flag given to
    // Open differs, so it alone decides which screen the click brings up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewOnly);
        Open(city, c.viewOnly);
        ASSERT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Upper));
        EXPECT_EQ(std::u16string(BottomMenu::Instance()->Button(BottomMenu::Upper)->Label()->GetText()),
                  GameTexts::Instance()->ButtonText(14));
        ClickButton(BottomMenu::Upper);
        EXPECT_EQ(Top<ArmiesManagementScreen>() != nullptr, c.management);
        EXPECT_EQ(Top<ArmiesSpyScreen>() != nullptr, !c.management);
        Escape();
        // Escape may raise a question instead of leaving at once; Enter answers it.
        if (Dialog()->IsShown())
            Enter();
        // The stack may need some frames to fall back to the city screen or the map. The limit of
        // three makes a screen that stays open fail at the assertion below instead of looping
        // forever.
        for (int frame = 0; frame < 3 && Stack()->Top() != map_ && !Top<CityScreen>(); ++frame)
            RealFrame();
        // If the way back stopped at the city screen, one more Escape leads to the map, so the
        // next round starts from the same place.
        if (Top<CityScreen>())
            Escape();
        ASSERT_EQ(Stack()->Top(), map_);
    }
}

TEST_F(CityScreenPlayTest, ViewOnlyShowsTheTaskTextButNoIconsCancelPulseOrSwitching)
{
    City& city = City0();
    Rich();
    city.StartRecruitment(UnitTypeId{0}, false, false);
    CityScreen& shown = Open(city, true);
    RealFrame();
    EXPECT_TRUE(shown.TaskLabel()->IsVisible());
    EXPECT_EQ(Label(shown.TaskLabel().Get()), CityScreen::TaskText(city));
    EXPECT_EQ(shown.TaskIcon(), nullptr);
    EXPECT_EQ(shown.TaskPicture(), nullptr);
    // The button counts as shown only if it exists, is enabled and has a visible normal sprite.
    // The order matters: each test guards the pointer used by the next, and one missing part is
    // enough for the expectation to hold.
    EXPECT_FALSE(BottomMenu::Instance()->Button(BottomMenu::Middle) &&
                 BottomMenu::Instance()->Button(BottomMenu::Middle)->IsEnabled() &&
                 BottomMenu::Instance()->Button(BottomMenu::Middle)->NormalSprite() &&
                 BottomMenu::Instance()->Button(BottomMenu::Middle)->NormalSprite()->Shape()->IsVisible())
        << "no cancel button";

    // Shown() is asked again after each key, so the check reads whichever city screen is then on
    // top.
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}) {
        RealKey(key);
        EXPECT_EQ(Shown().GetCity(), &city);
    }
    ClickAt(MiddleOfButton(*shown.PreviousCityButton()));
    ClickAt(MiddleOfButton(*shown.NextCityButton()));
    EXPECT_EQ(Shown().GetCity(), &city);

    // A click on a building other than the town hall would pulse the text; here it stays white.
    ClickAt(MiddleOf(*city.BuildingAt(PlainSlot(city))));
    // Six frames cover 600 ms. A full pulse has four swings in roughly two seconds, about 500 ms
    // each, so if one had started, green would have fallen well below 255 in these samples.
    for (int frame = 0; frame < 6; ++frame) {
        FrameOf(100);
        const Ostrel::Colour colour = shown.TaskLabel()->GetColour();
        EXPECT_EQ(colour.g, 255);
    }
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
}

TEST_F(CityScreenPlayTest, TheTaskTextNamesTheLevelReachedAndTheUnit)
{
    City& city = City0();
    const u8 slot = PlainSlot(city);
    Building* building = city.BuildingAt(slot);
    const GameTexts* texts = GameTexts::Instance();
    city.SetBuilding(B::Barracks, slot);
    // The pointer is read again because SetBuilding changed what stands in the slot; the upgrade
    // below must act on the building that is there now.
    building = city.BuildingAt(slot);
    city.UpgradeBuilding(slot);
    // Levels are stored from 0 but shown from 1. One upgrade gives the stored level 1, shown as 2,
    // so the upgrade started next aims at stored 2, shown as 3. The new Market below is shown as
    // 1.
    ASSERT_EQ(building->Level(), 1);
    city.StartUpgrade(building, false);
    // The turns left are worked out from the city, so the expected text does not depend on how
    // long this upgrade takes.
    const i32 left = city.TaskDuration() - city.TaskProgress();
    EXPECT_EQ(CityScreen::TaskText(city), texts->MessageText(58, left, city.TaskName(), 3))
        << "an upgrade of a level-1 building reaches level 3";
    // A city holds one task at a time, so each is cancelled before the next is started.
    city.CancelTask();
    // The slot of the Barracks is excluded, so the construction goes to a different place than the
    // upgrade did.
    const u8 other = PlainSlot(city, {slot});
    city.StartConstruction(B::Market, other, false);
    EXPECT_EQ(CityScreen::TaskText(city),
              texts->MessageText(58, city.TaskDuration() - city.TaskProgress(), city.TaskName(), 1));
    city.CancelTask();
    city.StartRecruitment(UnitTypeId{3}, false, false);
    EXPECT_EQ(CityScreen::TaskText(city),
              texts->MessageText(59, city.TaskDuration() - city.TaskProgress(), city.TaskName()));
    // The counts read right for a single turn too ("1 turns left" read wrong on screen).
    for (u32 id : {58u, 59u}) {
        // Message 58 takes a level as its last argument and message 59 does not, so the two calls
        // differ.
        const std::u16string one = id == 58 ? texts->MessageText(id, 1, u"Inn", 1) : texts->MessageText(id, 1, u"Militia");
        EXPECT_EQ(one.find(u"1 turns"), std::u16string::npos) << "message " << id;
        EXPECT_NE(one.find(u"1"), std::u16string::npos) << "message " << id;
    }
}

TEST_F(CityScreenPlayTest, DOnTheOwnersLastCityWrapsAndTheIndicatorReturnsAFrameLater)
{
    CitiesManager* cities = CitiesManager::Instance();
    // The human nation gets a second city if it has only one.
    if (cities->CitiesOf(human_).size() < 2) {
        // One foreign city is enough, and the loop stops right after the transfer. The capture
        // lock is taken off because a locked city opens with a card, which would take the keys
        // meant for the screen.
        for (City* city : cities->AllCities())
            if (city->Owner() != human_) {
                cities->TransferCity(human_, city, false, false, true);
                city->SetLockedAfterCapture(false);
                break;
            }
    }
    const std::vector<City*>& own = cities->CitiesOf(human_);
    // With at least two cities, front and back are different ones, which the wrap from last to
    // first needs.
    ASSERT_GE(own.size(), 2u);
    City& first = *own.front();
    City& last = *own.back();
    Rich();
    // Only the first city is given a task, so an indicator that appears after the switch proves
    // that the view follows the new city.
    first.StartRecruitment(UnitTypeId{0}, false, false);
    CityScreen& shown = Open(last);
    EXPECT_EQ(shown.TaskIcon(), nullptr) << "the last city has no task";

    // While a building's menu is open the key belongs to the menu.
    Building& plain = *last.BuildingAt(PlainSlot(last));
    // The pointer is moved first so that hovering selects the building, and the click then opens
    // the menu of that building.
    MovePointer(MiddleOf(plain));
    ClickAt(MiddleOf(plain));
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen());
    RealKey(SDL_SCANCODE_D);
    EXPECT_EQ(shown.GetCity(), &last);
    Escape();
    ASSERT_FALSE(ContextMenuManager::Instance()->IsOpen());
    EXPECT_NE(Top<CityScreen>(), nullptr) << "Escape closed only the menu";

    // The press and the release are driven one by one because the test needs the state in between:
    // after the first frame the city has changed but there is no indicator yet, and after the
    // second it is up.
    KeyDown(SDL_SCANCODE_D);
    EXPECT_EQ(shown.GetCity(), &first) << "wrapped to the owner's first city";
    EXPECT_EQ(Modes().CityManagement().GetCity(), &first) << "the mode heard of the switch";
    EXPECT_EQ(shown.TaskIcon(), nullptr);
    KeyUp(SDL_SCANCODE_D);
    EXPECT_NE(shown.TaskIcon(), nullptr) << "the indicator comes up one frame later";
    EXPECT_NE(shown.TaskPicture(), nullptr);
    EXPECT_TRUE(shown.TaskLabel()->IsVisible());

    // From the first city a step back wraps the other way, to the last.
    RealKey(SDL_SCANCODE_A);
    EXPECT_EQ(shown.GetCity(), &last) << "and back";
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
}

TEST_F(CityScreenPlayTest, ASwitchWithNoOtherCityDoesNothing)
{
    CitiesManager* cities = CitiesManager::Instance();
    City& city = City0();
    // The human nation keeps this city alone.
    for (City* other : std::vector<City*>(cities->CitiesOf(human_)))
        if (other != &city)
            cities->TransferCity(NoNation, other, false, false, true);
    ASSERT_EQ(cities->CitiesOf(human_).size(), 1u);
    CityScreen& shown = OpenBuildingAMarket(city);
    // The sprite's address is kept as a witness: if the view were built again the icon would be
    // taken down and made anew, so the same pointer afterwards means nothing was touched.
    const Sprite* icon = shown.TaskIcon();
    ASSERT_NE(icon, nullptr);
    // Sounds made while the screen opened are dropped, so the count below covers only the key and
    // the click.
    effects.clear();
    RealKey(SDL_SCANCODE_D);
    ClickAt(MiddleOfButton(*shown.PreviousCityButton()));
    EXPECT_EQ(shown.GetCity(), &city);
    EXPECT_EQ(shown.TaskIcon(), icon) << "the view was not rebuilt";
    EXPECT_EQ(EffectsOf(SoundButton3), 0u);
    Escape();
}

TEST_F(CityScreenPlayTest, ATaskFinishingTakesTheIndicatorDownAndRefreshesTheBuildingPanelInThatFrame)
{
    City& city = City0();
    CityScreen& shown = OpenBuildingAMarket(city);
    ASSERT_NE(shown.TaskIcon(), nullptr);
    EXPECT_EQ(shown.TaskPictureAtlas(), 0) << "a construction shows the building";
    EXPECT_TRUE(BottomMenu::Instance()->Button(BottomMenu::Middle)->NormalSprite()->Shape()->IsVisible());

    // OnTurn is called directly, so no frame runs while the task finishes, and the RealFrame below
    // is the first in which the screen can notice. Ten turns are the limit, so a task that never
    // ends fails the assertion instead of hanging the test.
    for (int turn = 0; turn < 10 && city.HasTask(); ++turn)
        city.OnTurn();
    ASSERT_FALSE(city.HasTask());
    RealFrame();
    EXPECT_EQ(shown.TaskIcon(), nullptr);
    EXPECT_EQ(shown.TaskPicture(), nullptr);
    EXPECT_FALSE(shown.TaskLabel()->IsVisible());
    // The expected name comes from whichever building is selected, so the check does not depend on
    // where the selection stands.
    const Building* selected = city.SelectedBuilding();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(Label(Panels().BuildingPanel().Text(BuildingStats::NameText)),
              GameTexts::Instance()->BuildingName(static_cast<u8>(selected->Type())));
    Escape();
}

TEST_F(CityScreenPlayTest, CancelAsksBeforeTheTaskGoesAndBackReturnsToTheMap)
{
    City& city = City0();
    CityScreen& shown = OpenBuildingAMarket(city);
    ASSERT_NE(shown.TaskIcon(), nullptr);
    ClickButton(BottomMenu::Middle);
    ASSERT_TRUE(Dialog()->IsShown());
    // Escape answers no and Enter answers yes, so the same question is asked twice to see both
    // outcomes.
    Escape();
    EXPECT_TRUE(city.HasTask()) << "refused";
    ClickButton(BottomMenu::Middle);
    Enter();
    EXPECT_FALSE(city.HasTask());
    // The task itself is gone as soon as Enter is handled; the screen takes its icon down when it
    // next looks at the city.
    RealFrame();
    EXPECT_EQ(shown.TaskIcon(), nullptr);
    ClickButton(BottomMenu::Corner);
    ASSERT_EQ(Stack()->Top(), map_);
    // An empty stack above the map is not enough: the mode must also have heard of the close, or
    // the map would still be in city management.
    EXPECT_TRUE(Modes().IsDefault()) << "left normally";
}

TEST_F(CityScreenPlayTest, ACityCapturedThisTurnOpensWithItsCard)
{
    City& city = City0();
    // The lock is set before Open, because the card is raised as the screen comes up.
    city.SetLockedAfterCapture(true);
    Open(city);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(48));
    // Enter dismisses the card alone. The Escape after it can then reach the screen and leave.
    Enter();
    EXPECT_NE(Top<CityScreen>(), nullptr);
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
}

TEST_F(CityScreenPlayTest, TurnTimeAtZeroLeavesThroughRequestCloseTheNextFrame)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    // A limit and a restarted timer make this a timed turn. The time is run down only once the
    // screen is open, so that the city screen is the one to meet the end of the turn.
    settings->SetTurnTimeLimit(60);
    settings->RestartTurnTimer();
    City& city = City0();
    Open(city);
    settings->SetTurnTimeLeft(0.0f);
    // Leaving takes two frames: the first only sets the request on the city, and the second acts
    // on it, closes the screen and clears the flag. A request left set would carry over to the
    // next visit to this city.
    RealFrame();
    EXPECT_NE(Top<CityScreen>(), nullptr) << "asked to leave in this frame";
    EXPECT_TRUE(city.LeaveScreenRequested());
    RealFrame();
    EXPECT_EQ(Top<CityScreen>(), nullptr) << "left in the next";
    EXPECT_FALSE(city.LeaveScreenRequested());
    EXPECT_TRUE(Modes().IsDefault()) << "the mode was told of a normal close";
}

TEST_F(CityScreenPlayTest, AClickOnABusyCityPulsesTheTaskTextTwiceInAboutTwoSeconds)
{
    City& city = City0();
    Rich();
    city.StartRecruitment(UnitTypeId{0}, false, false);
    CityScreen& shown = Open(city);
    RealFrame();
    ASSERT_NE(shown.TaskIcon(), nullptr);
    const Building& building = *city.BuildingAt(PlainSlot(city));
    ClickAt(MiddleOf(building));
    ASSERT_TRUE(city.BlinkRequested());
    // From here, 50 ms frames: count the swings to red and back.
    u32 elapsed = 0;
    u32 reds = 0;
    bool red = false;
    // The loop runs until the city drops its request; the 5000 ms limit turns an endless pulse
    // into a failed expectation.
    while (city.BlinkRequested() && elapsed < 5000) {
        FrameOf(50);
        elapsed += 50;
        const u8 g = shown.TaskLabel()->GetColour().g;
        // Two thresholds keep one swing from being counted twice. Green falls as the text turns
        // from white to red, so 255, 140, 20, 5, 20, 140, 240 counts one red: values between 30
        // and 225 leave the flag alone. At about 500 ms a swing, a 50 ms frame moves green by
        // roughly 25, so a frame is expected to land below 30.
        if (g < 30 && !red) {
            red = true;
            ++reds;
        } else if (g > 225) {
            red = false;
        }
    }
    EXPECT_FALSE(city.BlinkRequested()) << "the pulse ended";
    EXPECT_EQ(reds, 2u) << "white, red, white, twice";
    EXPECT_GE(elapsed, 1700u);
    EXPECT_LE(elapsed, 2600u);
    // The count belongs to the class and not to one screen, so a rest left here would reach the
    // next pulse.
    EXPECT_EQ(CityScreen::BlinkReversals(), 0);
    // One more frame lets the colour settle at full white, since the loop ends as soon as the
    // request is dropped.
    RealFrame();
    EXPECT_EQ(shown.TaskLabel()->GetColour().g, 255) << "back to white";
    Escape();
}

TEST_F(CityScreenPlayTest, AnOwnerlessCitysRecruitPictureComesFromTheNeutralArmyAtlas)
{
    CitiesManager* cities = CitiesManager::Instance();
    City* ownerless = nullptr;
    // A negative OwnerIndex marks the cities looked for. The loop does not stop at the first, so
    // the last one is used; any would do.
    for (City* city : cities->AllCities())
        if (city->OwnerIndex() < 0)
            ownerless = city;
    // If the campaign has no such city, the last one in the list is handed over to play the part.
    if (!ownerless) {
        ownerless = cities->AllCities().back();
        cities->TransferCity(55, ownerless, false, false, true);
    }
    ownerless->SetLockedAfterCapture(false);
    // The gold goes to this city's own owner, since Rich fills only the human treasury.
    CitiesManager::Instance()->AddGold(ownerless->Owner(), 20000, true);
    ownerless->StartRecruitment(UnitTypeId{0}, false, true);
    ASSERT_TRUE(ownerless->HasTask());
    CityScreen& shown = Open(*ownerless);
    // Any card raised on opening is answered first, so the later Escape reaches the screen.
    if (Dialog()->IsShown())
        Enter();
    RealFrame();
    ASSERT_NE(shown.TaskPicture(), nullptr);
    EXPECT_EQ(shown.TaskPictureAtlas(), 24);
    Escape();
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(GAtlasManager::Instance()->IsLoaded(7)) << "the cursor atlas stays";
}

// --- The panel controller ----------------------------------------------------------------------

class CityPanelControllerTest : public CityScreenPlayTest {
protected:
    // The human city with Barracks in a plain slot, rich, no task, the screen open.
    void SetUp() override
    {
        CityScreenPlayTest::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function. Without
        // this check the lines below would run on a campaign that was not built.
        if (HasFatalFailure() || IsSkipped())
            return;
        City& city = City0();
        barracksSlot_ = PlainSlot(city);
        // The Barracks are placed before Open, so the screen shows them from its first frame.
        city.SetBuilding(B::Barracks, barracksSlot_);
        Rich();
        Open(city);
        RealFrame();
    }
    UnitListPanel& List() const
    {
        UnitListPanel* list = Panels().List();
        EXPECT_NE(list, nullptr) << "a list is open";
        return *list;
    }
    void SlideAll()
    {
        // The panels slide over several frames. Tests call this before they ask whether a panel is
        // hidden or standing in its place.
        for (int frame = 0; frame < 4; ++frame)
            RealFrame();
    }
    // A real click on the open menu's row labelled with the button text.
    void ClickOption(u32 buttonText)
    {
        ContextMenu* menu = ContextMenuManager::Instance()->Top();
        // A failed assertion leaves only this helper, and the calling test goes on to its next
        // check.
        ASSERT_NE(menu, nullptr) << "a menu is open";
        const std::u16string wanted = GameTexts::Instance()->ButtonText(buttonText);
        // The row is found by its text and not by its position, so the helper keeps working when
        // rows are added or moved.
        for (const ContextMenuOption* option : menu->Options())
            if (option->Text() && std::u16string(option->Text()->GetText()) == wanted) {
                const Ostrel::Vector2 at = option->Text()->GetPosition();
                // The text's position is its corner, so the point is shifted a little right and
                // down to land inside the row.
                ClickAt(at + Ostrel::Vector2{MenuSprites::PlainX(12), MenuSprites::PlainY(10)});
                // The click can close the menu whose options the loop is walking, so the loop must
                // not go on after it.
                return;
            }
        ADD_FAILURE() << "no row labelled with button text " << buttonText;
    }
    u8 barracksSlot_ = 0;
};

TEST_F(CityPanelControllerTest, BuildingGoesThroughAFreePlotsMenuIntoThatPlot)
{
    City& city = City0();
    // SlotCount is one past the last valid slot and stands for none found. The loop keeps the last
    // free plot it meets.
    u8 plot = City::SlotCount;
    for (u8 slot = 0; slot < City::SlotCount; ++slot)
        if (city.BuildingAt(slot) && city.BuildingAt(slot)->Type() == B::EmptyBuildingSlot)
            plot = slot;
    if (plot == City::SlotCount)
        GTEST_SKIP() << "the city has no free plot";
    const Building& free = *city.BuildingAt(plot);
    MovePointer(MiddleOf(free));
    ClickAt(MiddleOf(free));
    ClickOption(11);
    ASSERT_NE(Panels().List(), nullptr) << "the economy buildings";
    EXPECT_EQ(List().Mode(), 0u);
    // The id is read before the click, because accepting closes the list and List() would then
    // have nothing to return.
    const u8 first = List().SelectedId();
    // A first row that could not be built would bring up its requirements instead of starting a
    // task, so that case is ruled out first.
    ASSERT_TRUE(CitiesManager::Instance()->CanBuild(&city, first, 0, true));
    ClickAt(MiddleOfButton(*List().AcceptButton()));
    EXPECT_EQ(Panels().List(), nullptr);
    ASSERT_EQ(city.Task(), ConstructionTask);
    EXPECT_EQ(city.TaskBuilding(), first);
    EXPECT_EQ(city.TaskSlot(), plot) << "into the plot whose menu opened the list";
    RealFrame();
    EXPECT_EQ(Label(Shown().TaskLabel().Get()), CityScreen::TaskText(city));
}

// The row under the pointer lights up green and its text stays readable: the highlight frames are
// drawn white and only take their colour from the menu's modulated drawing (unmodulated, the row
// was an opaque white bar over white text).
TEST_F(CityPanelControllerTest, TheRowUnderThePointerOfAMenuIsLitGreenWithItsTextReadable)
{
    City& city = City0();
    const Building& barracks = *city.BuildingAt(barracksSlot_);
    MovePointer(MiddleOf(barracks));
    ClickAt(MiddleOf(barracks));
    ContextMenu* menu = ContextMenuManager::Instance()->Top();
    ASSERT_NE(menu, nullptr) << "the Barracks' menu";
    const ContextMenuOption& row = *menu->Options().front();
    const Ostrel::Vector2 at = row.Text()->GetPosition();
    const f32 height = ContextMenuManager::RowHeight();
    // Half the row's width and height from the text's corner is the middle of the row.
    MovePointer({at.x + row.Width() / 2.0f, at.y + height / 2.0f});
    ASSERT_EQ(menu->Selected(), 0) << "the pointer selects the first row";
    Screenshot("context_menu_selected_row.png");

    i32 left = 0, top = 0, right = 0, bottom = 0;
    // The row's two opposite corners become pixels, which bound the part of the frame that is read
    // back.
    screen->WorldToPixel(at.x, at.y, left, top);
    screen->WorldToPixel(at.x + row.Width(), at.y + height, right, bottom);
    // The band's edges are lit green; inside, behind the text, it stays dark enough for the grey
    // text of a greyed row to read on it.
    u32 edge = 0, inner = 0, white = 0, pixels = 0;
    u64 red = 0, green = 0, blue = 0, innerLight = 0;
    for (i32 y = top; y < bottom; ++y)
        for (i32 x = left + 2; x < right - 2; ++x) {
            const Ostrel::Colour c = screen->FramePixel(x, y);
            // The top two and bottom two pixel rows count as edge and the rest as inside. A row 20
            // pixels high gives 4 edge lines and 16 inner ones; two pixels at the left and right
            // are left out altogether.
            const bool onEdge = y < top + 2 || y >= bottom - 2;
            if (onEdge) {
                ++edge;
                red += c.r;
                green += c.g;
                blue += c.b;
                continue;
            }
            ++pixels;
            white += c.r > 220 && c.g > 220 && c.b > 220 ? 1 : 0;
            // Only pixels whose brightest channel is below 130 are taken for the band, which keeps
            // the letters and their soft borders out of its average.
            if (std::max({c.r, c.g, c.b}) < 130) {
                ++inner;
                // The weights are those of perceived brightness and add up to 10000, so a grey of
                // 100 gives 100, while a pure green of 120 gives only 85.
                innerLight += (c.r * 2126u + c.g * 7152u + c.b * 722u) / 10000u;
            }
        }
    // Enough pixels of both kinds are required, or the comparisons below could pass on next to
    // nothing.
    ASSERT_GT(pixels, 100u);
    ASSERT_GT(inner, 50u);
    EXPECT_LT(white * 2, pixels) << "only the text is white, not the bar behind it";
    // The sums are compared without dividing: green must lead red by more than 20 on average. With
    // 10 edge pixels that means a lead of more than 200.
    EXPECT_GT(green, red + edge * 20) << "the highlight is green";
    EXPECT_GT(green, blue) << "the highlight is green";
    // This too is an average without a division: the band's mean brightness must be below 90, at
    // least 65 darker than grey text at 155.
    EXPECT_LT(innerLight, inner * 90u) << "grey text (155) must stand out from the band behind it";
    Escape();
}

TEST_F(CityPanelControllerTest, RecruitingGoesThroughTheBarracksMenuAndTheUnitList)
{
    City& city = City0();
    const Building& barracks = *city.BuildingAt(barracksSlot_);
    MovePointer(MiddleOf(barracks));
    ASSERT_EQ(city.SelectedSlot(), barracksSlot_) << "the pointer selects the building";
    ClickAt(MiddleOf(barracks));
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen());
    ClickOption(13);
    // ClickOption looks at the top menu each time, so this second row is sought in whatever menu
    // the first click left on top.
    ClickOption(16);
    ASSERT_NE(Panels().List(), nullptr) << "the Barracks' unit list";
    EXPECT_EQ(List().Mode(), 2u);
    EXPECT_FALSE(ContextMenuManager::Instance()->IsOpen());
    const u8 first = List().SelectedId();
    // If the first unit could not be recruited, Enter would not start a task, so this is settled
    // before the key is pressed.
    ASSERT_TRUE(city.CanRecruitUnit(first));
    // The frame after a menu's click belongs to the menus (their click-consumed flag).
    RealFrame();
    Enter();
    EXPECT_EQ(Panels().List(), nullptr);
    ASSERT_TRUE(city.HasTask());
    EXPECT_EQ(city.TaskUnit(), first);
    ASSERT_TRUE(Dialog()->IsShown()) << "the repeat question";
    // The task already exists while the question is open. It is answered before the next frame,
    // after which the indicator is checked.
    Enter();
    RealFrame();
    EXPECT_NE(Shown().TaskIcon(), nullptr);
    EXPECT_EQ(Shown().TaskPictureAtlas(), CityUnitStats::ArmyAtlasOf(city));
}

TEST_F(CityPanelControllerTest, TheBarracksListSlidesTheUnitPanelInOnTheRightShowingTheFirstRow)
{
    City& city = City0();
    // A building click shows the building panel first.
    Panels().ShowSelectedBuilding();
    // The building panel must be standing in place first, or there would be nothing to slide out
    // when the list opens.
    SlideAll();
    ASSERT_FALSE(Panels().BuildingPanel().IsHidden());
    city.OpenBarracksUnitList();
    // No frame runs between opening the list and these checks, so both slides must have started in
    // the call itself; the finished state is read after SlideAll.
    EXPECT_EQ(Panels().BuildingPanel().Slide(), CityInfoPanel::Hiding);
    EXPECT_EQ(Panels().UnitPanel().Slide(), CityInfoPanel::Showing);
    EXPECT_FALSE(Panels().UnitPanel().IsSwapped()) << "the right edge";
    SlideAll();
    EXPECT_TRUE(Panels().BuildingPanel().IsHidden());
    EXPECT_FALSE(Panels().UnitPanel().IsHidden());
    EXPECT_EQ(Label(Panels().UnitPanel().Text(CityUnitStats::NameText)), UnitName(List().Ids().at(0)));

    // Over a row it previews that row; over no row, the selected one again.
    ASSERT_GE(List().Ids().size(), 2u);
    MovePointer(MiddleOfCell(List(), 1));
    EXPECT_EQ(Label(Panels().UnitPanel().Text(CityUnitStats::NameText)), UnitName(List().Ids().at(1)));
    // Hovering changes only what the unit panel shows. The selection stays on row 0, which is why
    // the panel can return to it.
    EXPECT_EQ(List().Selected(), 0);
    const MenuSprites::Rect panel = MenuSprites::QuadRect(List().Background()->SpriteAt(0));
    // A point just inside the corner of the list's background is over the list but over none of
    // its rows.
    MovePointer({panel.x + MenuSprites::PlainX(6), panel.y + MenuSprites::PlainY(6)});
    EXPECT_EQ(Label(Panels().UnitPanel().Text(CityUnitStats::NameText)), UnitName(List().Ids().at(0)));

    // Escape closes only the list.
    Escape();
    EXPECT_EQ(Panels().List(), nullptr);
    EXPECT_NE(Top<CityScreen>(), nullptr);
}

TEST_F(CityPanelControllerTest, ReleasingOnAcceptTakesTheSelectedRowAndDraggingSelectsEachRowPassed)
{
    City& city = City0();
    city.OpenBarracksUnitList();
    SlideAll();
    ASSERT_GE(List().Ids().size(), 3u);
    effects.clear();
    // Row 0 is selected from the start, so pressing it changes nothing and makes no sound. The
    // moves to rows 1 and 2 are the two changes counted below.
    Press(MiddleOfCell(List(), 0));
    DragTo(MiddleOfCell(List(), 1));
    DragTo(MiddleOfCell(List(), 2));
    EXPECT_EQ(List().Selected(), 2);
    EXPECT_EQ(EffectsOf(SoundButton2), 2u) << "effect 1 at each change of row";
    // The id is kept now, because the release on the accept button closes the list.
    const u8 chosen = List().Ids().at(2);
    DragTo(MiddleOfButton(*List().AcceptButton()));
    Release(MiddleOfButton(*List().AcceptButton()));
    EXPECT_EQ(Panels().List(), nullptr);
    // Whether this unit can be recruited depends on the campaign, so both outcomes are allowed.
    // HasTask is asked as well, because a city that has just taken the task may no longer answer
    // yes to CanRecruitUnit.
    if (city.CanRecruitUnit(chosen) || city.HasTask()) {
        ASSERT_TRUE(city.HasTask()) << "the selected row's unit is recruited";
        EXPECT_EQ(city.TaskUnit(), chosen);
    } else {
        EXPECT_TRUE(Dialog()->IsShown()) << "or its requirements are shown";
    }
}

TEST_F(CityPanelControllerTest, AReleaseOutsideClosesTheListAndSelectsTheBuildingUnderThePointer)
{
    City& city = City0();
    // The slot selected at the start is excluded along with the Barracks, so finding this one
    // selected at the end proves that the release changed the selection.
    const u8 other = PlainSlot(city, {barracksSlot_, city.SelectedSlot()});
    city.OpenBarracksUnitList();
    SlideAll();
    const Ostrel::Vector2 at = MiddleOf(*city.BuildingAt(other));
    Press(at);
    EXPECT_NE(Panels().List(), nullptr) << "the press is swallowed while the list is open";
    Release(at);
    EXPECT_EQ(Panels().List(), nullptr);
    EXPECT_EQ(city.SelectedSlot(), other) << "the same release reached the buildings";
}

TEST_F(CityPanelControllerTest, EnterOnABuiltTypeKeepsTheListAndOnATooDearOneShowsTheRequirements)
{
    City& city = City0();
    city.OpenMilitaryBuildingList();
    SlideAll();
    // The Barracks stand in the city: their cell comes last.
    const std::vector<u8>& ids = List().Ids();
    const auto built = std::find(ids.begin(), ids.end(), u8{B::Barracks});
    ASSERT_NE(built, ids.end());
    // The distance from the start of the ids is the number of the cell, as cells and ids run in
    // the same order.
    ClickAt(MiddleOfCell(List(), static_cast<u8>(built - ids.begin())));
    ASSERT_EQ(List().SelectedId(), B::Barracks);
    // The click may have made a sound of its own, so only what Enter causes is left to check.
    effects.clear();
    Enter();
    EXPECT_NE(Panels().List(), nullptr) << "the list stays open";
    EXPECT_TRUE(effects.empty()) << "without sound";
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(Label(Panels().BuildingPanel().Text(BuildingStats::NameText)),
              GameTexts::Instance()->BuildingName(B::Barracks));
    Escape();
    ASSERT_EQ(Panels().List(), nullptr);

    // Without gold the first row cannot be afforded: the card says what is missing.
    CitiesManager::Instance()->AddGold(human_, -30000, true);
    ASSERT_EQ(CitiesManager::Instance()->Treasury(human_), 0);
    city.OpenEconomyBuildingList();
    SlideAll();
    const u8 first = List().SelectedId();
    ASSERT_FALSE(CitiesManager::Instance()->CanBuild(&city, first, 0, true));
    effects.clear();
    Enter();
    EXPECT_EQ(Panels().List(), nullptr);
    EXPECT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), city.BuildingCardText(first));
    // The size is checked first because the unsigned size() - 2 would wrap on a shorter list. Only
    // the last two sounds are compared, so their order is what counts.
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[effects.size() - 2], SoundPage) << "the list's close sound";
    EXPECT_EQ(effects.back(), SoundButton1) << "then effect 0";
    Enter();
}

TEST_F(CityPanelControllerTest, TheBuildingPanelStandsAwayFromItsSlotAndUnitTooltipsShowOnlyWithTheirPanel)
{
    const struct {
        u8 slot;
        bool left;
    } sides[] = {{0, false}, {1, false}, {4, false}, {5, false}, {2, true}, {3, true}, {6, true}, {7, true}};
    // Slots 0, 1, 4 and 5 put the panel on the right and slots 2, 3, 6 and 7 on the left, so it
    // does not cover the building it describes.
    for (const auto& side : sides) {
        SCOPED_TRACE(int(side.slot));
        Panels().PlaceStatsForSlot(side.slot);
        EXPECT_EQ(Panels().BuildingPanel().IsSwapped(), side.left);
    }
    // A real click on the building in slot 4 or 6, when the city has one there: the pointer
    // selects it, the click opens its menu and shows it on the panel.
    City& city = City0();
    // Entries 2 and 6 of the table are slots 4 and 6, one for each side.
    for (const auto& side : {sides[2], sides[6]}) {
        const Building* building = city.BuildingAt(side.slot);
        if (!building)
            continue;
        // The panel is first put on the opposite side: slot 0 sends it right before a left case
        // and slot 2 sends it left before a right one. The check then cannot pass on a place left
        // over from earlier.
        Panels().PlaceStatsForSlot(side.left ? 0 : 2);
        ClickAt(MiddleOf(*building));
        EXPECT_EQ(Panels().BuildingPanel().IsSwapped(), side.left) << int(side.slot);
        if (ContextMenuManager::Instance()->IsOpen())
            Escape();
    }
    ASSERT_FALSE(ContextMenuManager::Instance()->IsOpen());

    // The strength tooltip over the unit panel: only while that panel shows.
    const auto strengthPoint = [this] {
        const CityUnitStats& panel = Panels().UnitPanel();
        const MenuSprites::Rect rect = MenuSprites::QuadRect(panel.Background());
        // The x comes from HomeX and not from the sprite, because a hidden panel may have slid
        // away. The pointer thus goes to the same place before and after the panel shows.
        return Ostrel::Vector2{panel.HomeX() + MenuSprites::PlainX(100), rect.y + MenuSprites::PlainY(262)};
    };
    const std::u16string strength = GameTexts::Instance()->OtherText(75);
    MovePointer(strengthPoint());
    // The same point is tried first without the unit panel, so the later match can only come from
    // the panel being shown.
    EXPECT_NE(CursorLabel(), strength);
    city.OpenBarracksUnitList();
    SlideAll();
    MovePointer(strengthPoint());
    EXPECT_EQ(CursorLabel(), strength);
}

// The city with a task as a player sees it, on either screen height.
class CityScreenPictureTest : public CityScreenPlayTest, public testing::WithParamInterface<i32> {
protected:
    // The height is set in the constructor because the test framework runs SetUp only afterwards.
    CityScreenPictureTest() { screenHeight = GetParam(); }
};

TEST_P(CityScreenPictureTest, ACityWithATaskFitsTheWindow)
{
    City& city = City0();
    CityScreen& shown = OpenBuildingAMarket(city);
    ASSERT_NE(shown.TaskIcon(), nullptr);
    const GLayerManager* layers = GLayerManager::Instance();
    for (const Sprite* sprite : {shown.CornerPanel(), shown.HeaderPanel(), shown.TaskIcon()}) {
        const MenuSprites::Rect rect = MenuSprites::QuadRect(sprite);
        EXPECT_GE(rect.y, layers->ViewTopEdge());
        // The small allowance takes up float rounding for a panel that ends exactly on the edge of
        // the view.
        EXPECT_LE(rect.y + rect.h, layers->ViewBottomEdge() + 1e-5f);
        EXPECT_LE(rect.x + rect.w, layers->ViewRight() + 1e-5f);
    }
    // The figures' panels stand clear of the bottom menu's buttons (their painted parts), and every
    // tooltip of the screen stands whole on its plate beside what it explains.
    RealFrame();
    using namespace layouttest;
    std::vector<Rect> rects = {DrawnOf("corner panel", shown.CornerPanel()), DrawnOf("header panel", shown.HeaderPanel())};
    // Only enabled buttons take part, since a disabled one need not leave room.
    for (BottomMenu::Slot slot : {BottomMenu::Upper, BottomMenu::Middle, BottomMenu::Corner})
        if (BottomMenu::Instance()->Button(slot)->IsEnabled())
            rects.push_back(Of("button " + std::to_string(slot), BottomMenu::Instance()->Button(slot)->NormalSprite()));
    // The two panels and at least two buttons must be there, so that the overlap check has
    // something to compare.
    EXPECT_GE(rects.size(), 4u);
    // The result is compared with an empty list so that a failure prints the names of what
    // overlaps.
    EXPECT_EQ(Overlapping(rects), std::vector<std::string>{});
    ASSERT_NE(shown.Panels()->Tooltips(), nullptr);
    // The check moves the real pointer through this callback, so each tooltip comes up as it would
    // for a player.
    EXPECT_EQ(TooltipFaults(*shown.Panels()->Tooltips(), [this](f32 x, f32 y) { MovePointer({x, y}); }),
              std::vector<std::string>{});
    Screenshot("city_screen_task_" + std::to_string(GetParam()) + ".png");
    Escape();
}

TEST_P(CityScreenPictureTest, TheCityPictureKeepsItsGroundUnderTheBuildingsAtEitherHeight)
{
    // The buildings stand on points measured from the screen's base line, 300 pixels above the
    // view's middle: the top of the daytime picture's town wall lies 216 pixels below that line on
    // both heights, in the gap between the first two buildings of the back row.
    City& city = City0();
    // Wall sprites drawn over the picture would be read back in place of the picture's own pixels.
    ASSERT_EQ(city.FindBuilding(B::Fortification), nullptr) << "no wall sprites over the picture";
    city.SetBackgroundVariant(1);
    Open(city);
    RealFrame();
    const GLayerManager* layers = GLayerManager::Instance();
    const auto belowBaseLine = [&](i32 pixels) {
        i32 px = 0, py = 0;
        // The base line lies 300 pixels above the middle, so a depth below it becomes an offset
        // from the middle by taking away 300: 228 gives -72, which is 72 pixels above the middle,
        // and 196 gives -104.
        screen->WorldToPixel(layers->ViewLeft() + MenuSprites::PlainX(250), MenuSprites::PlainY(pixels - 300), px, py);
        return screen->FramePixel(px, py);
    };
    const auto distance = [](Ostrel::Colour a, Ostrel::Colour b) {
        // The channel differences are added up, so equal colours give 0 and pure white is 65 + 83
        // + 123 = 271 away from the wall colour below.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const Ostrel::Colour wall{190, 172, 132, 255};
    // The wall's top lies at 216, so 228 is 12 pixels inside it and 196 is 20 above it. The inner
    // point must be nearer to the wall colour by more than 60, which places the edge between the
    // two.
    EXPECT_LT(distance(belowBaseLine(228), wall) + 60, distance(belowBaseLine(196), wall)) << "the wall's top edge";
    EXPECT_LT(distance(belowBaseLine(280), wall), 60) << "the wall behind the back row";
    Screenshot("city_screen_ground_" + std::to_string(GetParam()) + ".png");
    Escape();
}

// A free plot answers the pointer over the whole 150-pixel box from its foot up: its picture (the
// plot and the scaffold behind it) fills that box, so the pointer never picks the plot over the
// wall or a doorway drawn above what the plot shows. Real pointer moves, the cursor read back.
TEST_P(CityScreenPictureTest, AFreePlotIsPickedWhereItsPictureStands)
{
    City& city = City0();
    // Both slots and the background are set here, so the result does not depend on what the
    // campaign put in this city.
    city.SetBuilding(B::Barracks, 2);
    city.SetBuilding(B::EmptyBuildingSlot, 5);
    city.SetBackgroundVariant(3);
    Open(city);
    RealFrame();
    using namespace layouttest;
    const Sprite* plot = city.BuildingAt(5)->GetSprite();
    const Rect box = Of("plot box", plot);
    const Rect drawn = DrawnOf("plot picture", plot);
    // Heights grow downwards, so a smaller y is higher up. The picture must reach at least 146 of
    // the 150 pixels, leaving 4 for soft or empty rows at its top.
    EXPECT_LE(drawn.y, box.Bottom() - Pixels(146)) << "the picture reaches the top of the plot's reach";
    const f32 middle = drawn.x + drawn.w / 2.0f;
    // The two probes lie three pixels either side of the 150-pixel limit, 147 inside and 153
    // outside, so a reach off by more than that fails one of them.
    MovePointer({middle, box.Bottom() - Pixels(147)});
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), CursorFrames::EmptySlot) << "inside, near the top";
    MovePointer({middle, box.Bottom() - Pixels(153)});
    EXPECT_NE(GInputManager::Instance()->CursorFrame(), CursorFrames::EmptySlot) << "above the plot's reach";
    Screenshot("city_screen_free_plot_" + std::to_string(GetParam()) + ".png");
    Escape();
}

// Each picture test runs once for each height. The suffixes Height768 and Height600 keep the test
// names to letters and digits, as the framework requires.
INSTANTIATE_TEST_SUITE_P(BothHeights, CityScreenPictureTest, testing::Values(768, 600),
                         [](const testing::TestParamInfo<i32>& info) { return "Height" + std::to_string(info.param); });

} // namespace
