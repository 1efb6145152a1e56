// The city on the city test screen as a player meets it: real pointer and key events in the real
// game loop, checked by the city's state, the recorded panel calls and the drawn frame, with
// screenshots kept in test-artifacts.
#include "CampaignSingletons.h"
#include "CityFixtures.h"
#include "CityTestScreen.h"
#include "battle/BattleGroundTemplates.h"
#include "battle/RulesSchema.h"
#include "game/frontend/FrontEndFixture.h"
#include "shell/Sprite.h"
#include "support/MemoryFilesystem.h"
#include "support/Screenshot.h"
#include "ui/ContextMenuManager.h"
#include "ui/TexButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
namespace B = BuildingTypes;
using Call = CityPanelCall;

// Both nations start as computer players in SetUp. Human is the one turned over to the player
// there, and ShowCity gives it the city and the gold.
constexpr NationId Human = 4;
constexpr NationId Computer = 5;
constexpr AtlasId CityBackgroundAtlas = 2;

// The tests drive the city with injected pointer and key events and then read back three records:
// the city's own state, the panel calls kept by screen_, and the sounds in effects. Helpers that
// end in RealFrame return after the game loop has handled their events, so a check may follow at
// once. Building helpers work in world units and convert to pixels last.
class CityScreenTest : public FrontEndFixture {
protected:
    // A failed ASSERT in the base SetUp only leaves that function, so the skip and failure states
    // are tested here before the rules and players are built on top of it.
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(citytest::LoadEconomyRules(files), "");
        GameModeSettings::Instance()->SetDifficulty(1);
        GameRandom::Seed(1);
        PlayersManager* players = PlayersManager::Instance();
        // MakeHuman needs an existing player, so the human nation is entered like the computer one
        // first and converted afterwards.
        players->AddComputerPlayer(Human, true);
        players->AddComputerPlayer(Computer, true);
        players->MakeHuman(players->PlayerByNation(Human));
    }
    // The pushed screen was given a pointer to the city, so the game states and the menu go before
    // the campaign singletons, and the front end that drew them goes last.
    void TearDown() override
    {
        GameStateManager::DeleteInstance();
        ContextMenuManager::DeleteInstance();
        testsupport::DeleteCampaignSingletons();
        FrontEndFixture::TearDown();
    }

    // A city of the human nation with 120 gold, shown on the test screen.
    City* ShowCity(std::initializer_list<BuildingLevel> buildings)
    {
        City* city = citytest::AddCity(Human, {0, 0}, buildings);
        // The cap is brought up to date first. The gold is then written straight into the nation's
        // record, so each test starts with exactly 120.
        CitiesManager::Instance()->RecomputeTreasuryCap(Human);
        CitiesManager::Instance()->NationRecord(Human)->treasury = 120;
        screen_ = new citytest::CityTestScreen(city);
        // The pointer rests in the sky, away from every building.
        Injector().MouseMove(1010, 110);
        GameStateManager::Instance()->Push(screen_);
        RealFrame();
        return city;
    }
    // A point inside the building's box, low in its picture, clear of the neighbours' boxes.
    static Ostrel::Vector2 PointOf(const Building& building)
    {
        const auto& shape = building.GetSprite()->Shape();
        const Ostrel::Vector2 at = shape->GetPosition();
        // A shape's position is its top left corner, and y grows downwards. The point is therefore
        // half the width to the right and 40 pixels above the bottom edge; the 40 is converted
        // because the shape is measured in world units.
        return {at.x + shape->Width() / 2.0f, at.y + shape->Height() - GLayerManager::Instance()->PixelsToWorldY(40)};
    }
    // The frame after the move lets the hover take effect, unlike ClickPixel, where the press
    // arrives together with the move.
    void PointAtPixel(i32 px, i32 py)
    {
        Injector().MouseMove(px, py);
        RealFrame();
    }
    void PointAt(const Building& building)
    {
        i32 px = 0;
        i32 py = 0;
        const Ostrel::Vector2 at = PointOf(building);
        screen->WorldToPixel(at.x, at.y, px, py);
        PointAtPixel(px, py);
    }
    // A click whose pointer arrives, presses and releases within one frame: no hover comes first.
    void ClickPixel(i32 px, i32 py)
    {
        Injector().MouseMove(px, py);
        Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
        Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
        RealFrame();
    }
    void ClickAt(const Building& building)
    {
        i32 px = 0;
        i32 py = 0;
        const Ostrel::Vector2 at = PointOf(building);
        screen->WorldToPixel(at.x, at.y, px, py);
        ClickPixel(px, py);
    }
    // RealClick gets the button's centre in world units, so there is no WorldToPixel step as in
    // ClickAt.
    void ClickButton(const TexButton* button)
    {
        const Ostrel::Vector2 at = button->NormalSprite()->Shape()->GetPosition();
        RealClick(at.x + button->GetWidth() / 2.0f, at.y + button->GetHeight() / 2.0f);
    }
    // The drawn pixel at (dx, dy) of the sprite's picture (one picture pixel is one screen pixel).
    Ostrel::Colour PictureAt(const Sprite* sprite, i32 dx, i32 dy) const
    {
        const Ostrel::Vector2 at = sprite->Shape()->GetPosition();
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        return screen->FramePixel(px + dx, py + dy);
    }
    void Screenshot(const std::string& name)
    {
        // The height follows the fixture, so the short screen writes 600 rows. The result must not
        // be empty, which makes a picture that could not be written fail the test.
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    static std::u16string LevelText(BuildingType type, u8 level)
    {
        // A null text becomes an empty string, so it can be compared with HintText without
        // constructing a string from null.
        const char16_t* text = GameTexts::Instance()->BuildingLevelText(static_cast<u8>(type), level);
        return text ? text : u"";
    }
    // Counts since effects was last cleared, so a test clears it before the action it wants to
    // measure.
    u32 Played(SoundEffectId id) const { return static_cast<u32>(std::count(effects.begin(), effects.end(), id)); }
    const std::vector<Call>& Calls() const { return screen_->Panels().Calls(); }
    std::u16string ShownText(u8 index) const { return screen_->GetCity().ScreenTexts()[index]->GetText(); }
    // The wall, two buildings: the colours their pictures were drawn with.
    void ProbeBuildingsAndWall(const City& city)
    {
        // The offsets are from each picture's own corner, so the same probes serve both screen
        // heights. The city needs a town hall in slot 0, Houses in slot 1 and walls, because none
        // of the sprites is checked for null.
        const Ostrel::Colour column = PictureAt(city.BuildingAt(0)->GetSprite(), 28, 100);
        EXPECT_TRUE(testsupport::NearColour(column, {236, 226, 200, 255}, 24)) << "a column of the town hall";
        const Ostrel::Colour brick = PictureAt(city.BuildingAt(1)->GetSprite(), 14, 104);
        EXPECT_TRUE(testsupport::NearColour(brick, {206, 170, 118, 255}, 24)) << "the houses' brick";
        const Ostrel::Colour face = PictureAt(city.WallSprite(1), 860, 100);
        EXPECT_TRUE(testsupport::NearColour(face, {66, 60, 54, 255}, 24)) << "the dark face of the front wall";
    }

    testsupport::MemoryFilesystem files;
    citytest::CityTestScreen* screen_ = nullptr;
};

TEST_F(CityScreenTest, HoverAndClickMoveTheSelectionWithCursorSoundHintAndPanels)
{
    City* city = ShowCity({{B::TownHall, 2}, {B::Houses, 1}, {B::Barracks, 0}, {B::Fortification, 1}, {B::Market, 0}});
    ASSERT_NE(city->BuildingAt(1)->GetSprite(), nullptr);
    EXPECT_EQ(city->SelectedSlot(), 0) << "the town hall is selected when the city shows";
    EXPECT_EQ(city->HintText(), LevelText(B::TownHall, 2));
    EXPECT_TRUE(city->IsHintVisible());
    EXPECT_TRUE(GAtlasManager::Instance()->IsLoaded(CityBackgroundAtlas));
    EXPECT_EQ(ShownText(3), city->TreasuryText()) << "treasury and balance";
    // The text starts with the 120 gold from ShowCity, and the balance follows on the next line.
    EXPECT_EQ(ShownText(3).substr(0, 4), u"120\n");

    // Onto the houses: selected, highlighted, the building cursor, the hover sound, their text.
    effects.clear();
    PointAt(*city->BuildingAt(1));
    EXPECT_EQ(city->SelectedSlot(), 1);
    EXPECT_TRUE(city->BuildingAt(1)->IsHighlighted());
    EXPECT_FALSE(city->BuildingAt(0)->IsHighlighted());
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 2);
    EXPECT_EQ(Played(SoundButton1), 1u);
    EXPECT_EQ(city->HintText(), LevelText(B::Houses, 1));

    // Off every building and back onto the selected one: only the cursor changes.
    PointAtPixel(512, 110);
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 10);
    PointAt(*city->BuildingAt(1));
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 2);
    EXPECT_EQ(city->SelectedSlot(), 1);
    // Still the one sound from the first hover: coming back to the building that is already
    // selected plays nothing.
    EXPECT_EQ(Played(SoundButton1), 1u);
    EXPECT_EQ(city->HintText(), LevelText(B::Houses, 1));

    // An empty slot has its own cursor.
    PointAt(*city->BuildingAt(5));
    // Five buildings were given, for slots 0 to 4, so slot 5 is an empty slot and can still be
    // selected.
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 3);
    EXPECT_EQ(city->SelectedSlot(), 5);

    // The pointer goes back to the sky so that no building is under it when the pixels are read.
    PointAtPixel(1010, 110);
    ProbeBuildingsAndWall(*city);
    Screenshot("city_screen_768.png");

    // A task running: the selection still moves, the hint line stays as it was (hidden).
    city->StartUpgrade(city->BuildingAt(1), false);
    // The text is taken after the upgrade has started, so the later comparison shows that moving
    // the selection to slot 2 leaves it alone.
    const std::u16string hint = city->HintText();
    EXPECT_FALSE(city->IsHintVisible());
    PointAt(*city->BuildingAt(2));
    EXPECT_EQ(city->SelectedSlot(), 2);
    EXPECT_EQ(city->HintText(), hint);
    EXPECT_FALSE(city->IsHintVisible());
    // The click checks below need a city without a running task.
    city->CancelTask();

    // A click outside every building hides the panel.
    screen_->Panels().ClearCalls();
    ClickPixel(512, 110);
    ASSERT_FALSE(Calls().empty());
    // Only the last call is compared here, so other calls may come before it.
    EXPECT_EQ(Calls().back(), Call{Call::HideCurrentPanel});
    EXPECT_FALSE(screen_->OverBuilding());

    // A click on another building selects it and shows it beside the panel away from it.
    screen_->Panels().ClearCalls();
    effects.clear();
    ClickAt(*city->BuildingAt(3));
    EXPECT_EQ(city->SelectedSlot(), 3);
    // The whole list is compared: the panel is placed for slot 3 first, then the building is
    // shown, with no other call around them.
    const std::vector<Call> expected = {{Call::PlaceStatsForSlot, nullptr, 3},
                                        {Call::ShowBuilding, city->BuildingAt(3), 0, 0}};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(Played(SoundButton3), 1u);

    // A second click on it opens its menu and shows it in the panel.
    ClickAt(*city->BuildingAt(3));
    EXPECT_TRUE(ContextMenuManager::Instance()->IsOpen());
    // The calls were not cleared after the first click, so this one is searched for instead of
    // comparing the list.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), Call{Call::ShowSelectedBuilding}), Calls().end());
    ContextMenuManager::Instance()->CloseAll();

    // Leaving the screen drops the sprites, the anchor and the texts, while the city itself lives
    // on and can still be asked about them.
    GameStateManager::Instance()->Pop(1);
    EXPECT_EQ(city->WallSprite(0), nullptr);
    EXPECT_EQ(city->SelectionAnchor(), nullptr);
    EXPECT_TRUE(city->ScreenTexts().empty());
}

TEST_F(CityScreenTest, ACityWithoutWallsLoadsNoWallAtlas)
{
    // Slots run from 0 to 7, so 8 is the first outside and gives the origin instead of a position.
    EXPECT_EQ(City::SlotScreenPosition(8), (Ostrel::Vector2{0.0f, 0.0f}));
    City* city = ShowCity({{B::TownHall, 0}, {B::Houses, 0}});
    // In the hover test, whose city has a Fortification, the same atlas is loaded.
    EXPECT_FALSE(GAtlasManager::Instance()->IsLoaded(CityBackgroundAtlas));
    EXPECT_EQ(city->WallSprite(0), nullptr);
    EXPECT_EQ(city->WallSprite(1), nullptr);
    EXPECT_NE(city->BuildingAt(1)->GetSprite(), nullptr);
}

TEST_F(CityScreenTest, TheRecruitmentQuestionAndTheDemolitionAnswerByButtonsAndKeys)
{
    City* city = ShowCity({{B::TownHall, 1}, {B::Barracks, 0}, {B::Fortification, 1}});
    const GameTexts* texts = GameTexts::Instance();
    // The question is about a running recruitment, so one is ordered first.
    city->OrderRecruitment(1);
    ASSERT_EQ(city->Task(), RecruitmentTask);

    city->AskRepeatRecruitment();
    RealFrame();
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
    EXPECT_EQ(std::u16string(RUSureDialog::Instance()->OkButton()->Label()->GetText()), texts->ButtonText(91));
    EXPECT_EQ(std::u16string(RUSureDialog::Instance()->CancelButton()->Label()->GetText()), texts->ButtonText(92));
    Screenshot("city_screen_recruit_question.png");
    // Cancel is a real answer here, not a way out. The four answers alternate between repeating
    // and not repeating, so an answer that did nothing would show in the next check.
    ClickButton(RUSureDialog::Instance()->CancelButton());
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());
    EXPECT_TRUE(city->RecruitRepeats()) << "button 92 repeats the recruitment";
    city->AskRepeatRecruitment();
    RealFrame();
    ClickButton(RUSureDialog::Instance()->OkButton());
    EXPECT_FALSE(city->RecruitRepeats()) << "button 91 recruits once";
    city->AskRepeatRecruitment();
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(city->RecruitRepeats()) << "Escape answers as button 92";
    city->AskRepeatRecruitment();
    RealKey(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(city->RecruitRepeats()) << "Enter answers as button 91";

    // Cancelling the demolition changes nothing; confirming it takes the walls off at once.
    Building* walls = city->BuildingAt(2);
    // Taken after the recruitment was paid, so any later difference comes from the demolition.
    const u16 treasury = CitiesManager::Instance()->Treasury(Human);
    city->AskDemolish(walls);
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(city->BuildingAt(2), walls);
    EXPECT_NE(city->WallSprite(0), nullptr);
    EXPECT_EQ(CitiesManager::Instance()->Treasury(Human), treasury);
    city->AskDemolish(walls);
    RealKey(SDL_SCANCODE_RETURN);
    // The slot is read again and not through walls, which need not point to a living building
    // after the demolition.
    EXPECT_EQ(city->BuildingAt(2)->Type(), B::EmptyBuildingSlot);
    EXPECT_EQ(city->WallSprite(0), nullptr);
    EXPECT_EQ(city->WallSprite(1), nullptr);
    EXPECT_GT(CitiesManager::Instance()->Treasury(Human), treasury);
    city->AskDemolish(nullptr);
    RealFrame();
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown()) << "no building, no question";
}

class CityScreen600Test : public CityScreenTest {
protected:
    // Googletest runs SetUp after the constructor, so the height is already in place when the
    // front end is set up.
    CityScreen600Test() { screenHeight = 600; }
};

TEST_F(CityScreen600Test, EverythingStaysOnAShortScreen)
{
    // All eight slots are filled, so the loop below may use every building's sprite without a null
    // check.
    City* city = ShowCity({{B::TownHall, 2}, {B::Houses, 1}, {B::Barracks, 0}, {B::Fortification, 1}, {B::Market, 0},
                           {B::Well, 0}, {B::Inn, 0}, {B::Vault, 0}});
    PointAtPixel(1010, 110);
    for (u8 slot = 0; slot < City::SlotCount; ++slot) {
        const auto& shape = city->BuildingAt(slot)->GetSprite()->Shape();
        i32 px = 0;
        i32 py = 0;
        // This is the bottom left corner. A picture may end exactly at 600, the lower edge of the
        // screen, whereas a text's position must lie on a visible pixel and so stay below 600.
        screen->WorldToPixel(shape->GetPosition().x, shape->GetPosition().y + shape->Height(), px, py);
        EXPECT_LE(py, 600) << "slot " << int(slot);
        EXPECT_GE(px, 0) << "slot " << int(slot);
    }
    for (u8 text = 0; text < 6; ++text) {
        i32 px = 0;
        i32 py = 0;
        const Ostrel::Vector2 at = city->ScreenTexts()[text]->GetPosition();
        screen->WorldToPixel(at.x, at.y, px, py);
        EXPECT_TRUE(px >= 0 && px < 1024 && py >= 0 && py < 600) << "text " << int(text) << " at " << px << "," << py;
    }
    ProbeBuildingsAndWall(*city);
    Screenshot("city_screen_600.png");
}

} // namespace
