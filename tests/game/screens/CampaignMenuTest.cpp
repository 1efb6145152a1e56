// The campaign map's side menu on the real map screen, driven by real pointer events: its texts,
// the hover sound once per entry, clicks counted only on the frame the button goes down, the panel
// claiming the pointer, the diplomacy button hidden under special rules, and the layout at both
// window heights.
#include "CampaignMapPanelsFixture.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignObjectives.h"
#include "screens/CampaignMenu.h"
#include "ui/MenuSprites.h"
#include "ui/TexButton.h"
#include "../ui/LayoutRects.h"

namespace {

// Drives the campaign map's side menu with injected pointer and key events and reads the outcome
// from sprites, texts, counted sound effects and frame pixels. Each test on the fixture calls
// StartCampaign first, because Menu() dereferences the menu of the running map. After that the
// order is the same throughout: inject input, let a frame run so the game sees it, then read
// state. The effects list is shared within a test and gathers sounds until it is cleared, so a
// count covers everything since the last clear. The layout checks are helpers because a derived
// fixture repeats them on a lower screen.
class CampaignMenuTest : public CampaignMapPanelsFixture {
protected:
    CampaignMenu& Menu() const { return *map_->Menu(); }
    std::u16string TextOf(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) const { return text->GetText(); }

    // How many pixels of the column at the share of the sprite's width are the arrow's light gold.
    i32 ArrowPixelsInColumn(const Sprite* face, f32 share) const
    {
        // QuadRect answers in world units, so two opposite corners are turned into frame pixels
        // before a column can be scanned.
        const MenuSprites::Rect rect = MenuSprites::QuadRect(face);
        i32 left = 0, top = 0, right = 0, bottom = 0;
        screen->WorldToPixel(rect.x, rect.y, left, top);
        screen->WorldToPixel(rect.x + rect.w, rect.y + rect.h, right, bottom);
        // The cast drops the fraction: for a face 41 pixels wide starting at pixel 100, a share of
        // 0.35 gives 14.35, so column 114.
        const i32 x = left + static_cast<i32>(share * static_cast<f32>(right - left));
        i32 count = 0;
        for (i32 y = top; y < bottom; ++y) {
            const Ostrel::Colour c = screen->FramePixel(x, y);
            // The three channel distances are added up. A pixel of (225, 200, 120) is 15 + 14 + 20
            // = 49 away and counts; (220, 190, 120) is 64 away and does not.
            count += std::abs(c.r - 240) + std::abs(c.g - 214) + std::abs(c.b - 140) < 60 ? 1 : 0;
        }
        return count;
    }
    // Each well's two arrows point away from each other: the left one's point is on its left, where
    // its triangle is thin, and the right one's on its right. The year's frame ends above the first
    // command button, its lower edge in sight.
    // Every tooltip of the menu's texts stands on a plate, whole on screen and off its text.
    void ExpectTooltipsWhole()
    {
        // A failed ASSERT leaves only this helper, before the null pointer is dereferenced below;
        // the calling test goes on.
        ASSERT_NE(Menu().TooltipAreas(), nullptr);
        // The lambda lets the layout check move this fixture's pointer. Comparing with an empty
        // list prints each fault found when the check fails.
        EXPECT_EQ(layouttest::TooltipFaults(*Menu().TooltipAreas(), [this](f32 x, f32 y) { PointAtWorld(x, y); }),
                  std::vector<std::string>{});
    }
    void ExpectArrowsOutwardAndTheYearFrameWhole()
    {
        for (const auto& [leftButton, rightButton] : {std::pair{CampaignMenu::NextCity, CampaignMenu::PreviousCity},
                                                       std::pair{CampaignMenu::NextArmy, CampaignMenu::PreviousArmy}}) {
            const Sprite* left = Menu().ButtonAt(leftButton)->NormalSprite();
            const Sprite* right = Menu().ButtonAt(rightButton)->NormalSprite();
            // The two column checks below mean something only if the first button of the pair
            // really stands on the left, so this stops the helper otherwise.
            ASSERT_LT(MenuSprites::QuadRect(left).x, MenuSprites::QuadRect(right).x);
            // The thin side must hold less than half the gold of the thick side: 5 against 12
            // passes, 7 against 12 does not. A missing arrow fails too, since 0 is not less than
            // 0.
            EXPECT_LT(2 * ArrowPixelsInColumn(left, 0.35f), ArrowPixelsInColumn(left, 0.62f)) << "button " << +leftButton;
            // The same test mirrored: 0.65 and 0.38 are 0.35 and 0.62 counted from the right edge.
            EXPECT_LT(2 * ArrowPixelsInColumn(right, 0.65f), ArrowPixelsInColumn(right, 0.38f)) << "button " << +rightButton;
        }
        const MenuSprites::Rect panel = MenuSprites::QuadRect(Menu().Panel());
        const MenuSprites::Rect endTurn = MenuSprites::QuadRect(Menu().ButtonAt(CampaignMenu::EndTurn)->NormalSprite());
        i32 px = 0, buttonTop = 0;
        screen->WorldToPixel(panel.x + MenuSprites::PlainX(112), endTurn.y, px, buttonTop);
        i32 gilt = 0;
        // Looks at the five rows directly above the button's top. One gilt pixel among them is
        // enough, so the edge may lie a few rows higher or lower.
        for (i32 y = buttonTop - 5; y < buttonTop; ++y) {
            const Ostrel::Colour c = screen->FramePixel(px, y);
            gilt += std::abs(c.r - 170) + std::abs(c.g - 136) + std::abs(c.b - 76) < 60 ? 1 : 0;
        }
        EXPECT_GT(gilt, 0) << "the year frame's lower edge shows above the End turn button";
        const Ostrel::Vector2 year = Menu().Year()->GetPosition();
        // y grows downwards and the box height is taken at 0.7 of its size. With the text at 0.10
        // and a box 0.10 high, the middle is at 0.135 and must be above the button's top.
        EXPECT_LT(year.y + 0.5f * Menu().Year()->BoxHeight() * 0.7f, endTurn.y) << "the year's middle is above the button";
    }
};

TEST(CampaignMenuTexts, TheTreasuryLineCarriesItsSignAndTheLongestTextStaysWhole)
{
    struct Case {
        u16 treasury;
        u16 cap;
        i16 net;
        const char16_t* text;
    };
    // A gain or zero is written with a plus and a space, while a loss keeps its own minus behind
    // three spaces. The last row uses the limits of the three integer types, which give the
    // longest text.
    const Case cases[] = {
        {120, 300, 0, u"120/300\n + 0"},
        {120, 300, -7, u"120/300\n   -7"},
        {120, 300, 12, u"120/300\n + 12"},
        {65535, 65535, -32768, u"65535/65535\n   -32768"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CampaignMenu::TreasuryText(c.treasury, c.cap, c.net), c.text) << c.net;
    // 11 characters for the two amounts and the slash, 1 line break, 3 spaces and 6 for the net
    // make 21; the constant must agree exactly.
    EXPECT_EQ(CampaignMenu::TreasuryText(65535, 65535, -32768).size(), CampaignMenu::TreasuryTextLength);
    EXPECT_EQ(CampaignMenu::YearText(480), u"480 B.C.");
}

TEST_F(CampaignMenuTest, TheMenuShowsTheHumanNationsFiguresAndCommands)
{
    StartCampaign();
    Screenshot("campaign_menu_768.png");
    ExpectArrowsOutwardAndTheYearFrameWhole();
    const Player* human = map_->CurrentPlayer();
    const NationId nation = human->NationId();
    CitiesManager* cities = CitiesManager::Instance();
    PlayersManager* players = PlayersManager::Instance();
    // The expected net is worked out from the managers instead of being read back from the menu:
    // an income of 40 and an upkeep of 55 give -15.
    const i16 net = static_cast<i16>(cities->TotalIncome(nation) - players->TurnUpkeep(players->PlayerByNation(nation)));
    EXPECT_EQ(TextOf(Menu().Treasury()), CampaignMenu::TreasuryText(cities->Treasury(nation), cities->TreasuryCapOf(nation), net));
    EXPECT_EQ(TextOf(Menu().Population()), Ostrel::FormatWide(u"%d", static_cast<i32>(cities->TotalPopulation(nation))));
    EXPECT_EQ(TextOf(Menu().Year()), CampaignMenu::YearText(map_->Objectives()->CurrentYear()));
    const GameTexts* texts = GameTexts::Instance();
    // Button text numbers in the order of the commands, starting at EndTurn. The loop indexes with
    // i - EndTurn, so a command added to the enum needs an entry here or the read runs past the
    // array.
    const u32 labels[] = {4, 26, 97, 59, 2, 3};
    for (u8 i = CampaignMenu::EndTurn; i < CampaignMenu::ButtonCount; ++i) {
        EXPECT_TRUE(Menu().ButtonAt(i)->IsEnabled()) << int(i);
        EXPECT_EQ(TextOf(Menu().ButtonAt(i)->Label()), texts->ButtonText(labels[i - CampaignMenu::EndTurn])) << int(i);
    }
    // Everything lies on the panel, which sticks out past the right and the top edge.
    const GLayerManager* layers = GLayerManager::Instance();
    const auto& panel = Menu().Panel()->Shape();
    EXPECT_GT(panel->GetPosition().x + panel->Width(), layers->ViewRight());
    EXPECT_LT(panel->GetPosition().y, layers->ViewTopEdge());
    const auto& last = Menu().ButtonAt(CampaignMenu::Exit)->NormalSprite()->Shape();
    EXPECT_LE(last->GetPosition().x + last->Width(), layers->ViewRight());
    EXPECT_LE(last->GetPosition().y + last->Height(), panel->GetPosition().y + panel->Height());

    // The status command shows the briefing; the end-turn command asks "End Turn?".
    const std::size_t cards = ShownCards().size();
    ClickSprite(Menu().ButtonAt(CampaignMenu::Status)->NormalSprite());
    ASSERT_EQ(ShownCards().size(), cards + 1);
    EXPECT_EQ(ShownCards().back(), map_->BriefingText());
    RealKey(SDL_SCANCODE_RETURN);
    ClickSprite(Menu().ButtonAt(CampaignMenu::EndTurn)->NormalSprite());
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
    EXPECT_EQ(ShownCards().back(), u"End Turn?");
    RealKey(SDL_SCANCODE_ESCAPE);
}

TEST_F(CampaignMenuTest, HoverSoundsOncePerEntryAndAClickCountsOnlyOnTheFrameTheButtonGoesDown)
{
    StartCampaign();
    i32 px = 0, py = 0;
    MiddleOf(Menu().ButtonAt(CampaignMenu::NextArmy)->NormalSprite(), px, py);
    // Drops the sounds made while the campaign started, so the counts below belong to the pointer
    // alone.
    effects.clear();
    Injector().MouseMove(px, py);
    // The pointer rests for four frames. A sound played on every hovered frame would be counted
    // four times.
    for (int frame = 0; frame < 4; ++frame)
        RealFrame();
    EXPECT_EQ(EffectsOf(SoundButton1), 1u) << "once on entry";
    EXPECT_TRUE(Menu().ButtonAt(CampaignMenu::NextArmy)->IsHighlighted());
    Injector().MouseMove(px, py + 200);
    RealFrame();
    EXPECT_FALSE(Menu().ButtonAt(CampaignMenu::NextArmy)->IsHighlighted());
    Injector().MouseMove(px, py);
    RealFrame();
    // The list was not cleared in between, so 2 is the first entry plus this one.
    EXPECT_EQ(EffectsOf(SoundButton1), 2u) << "and again on re-entry";

    // Held for several frames, the button acts once.
    effects.clear();
    // The button stays down over five frames, so acting on the held state instead of the press
    // would repeat both sounds.
    Injector().ButtonDown(SDL_BUTTON_LEFT, px, py);
    for (int frame = 0; frame < 5; ++frame)
        RealFrame();
    Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
    RealFrame();
    EXPECT_EQ(EffectsOf(SoundButton2), 1u);
    EXPECT_EQ(EffectsOf(SoundButton3), 1u) << "one army step";

    // A press beside the buttons, then a release on one: nothing.
    i32 qx = 0, qy = 0;
    MiddleOf(Menu().Panel(), qx, qy);
    effects.clear();
    // Every event gets a frame of its own. If the press and the move onto the button shared one,
    // the press could be seen with the pointer already on the button.
    Injector().MouseMove(qx, qy);
    RealFrame();
    Injector().ButtonDown(SDL_BUTTON_LEFT, qx, qy);
    RealFrame();
    Injector().MouseMove(px, py);
    RealFrame();
    Injector().ButtonUp(SDL_BUTTON_LEFT, px, py);
    RealFrame();
    // SoundButton1 is left out here, because moving onto the button is an ordinary entry and may
    // sound.
    EXPECT_EQ(EffectsOf(SoundButton2), 0u);
    EXPECT_EQ(EffectsOf(SoundButton3), 0u);
}

TEST_F(CampaignMenuTest, ThePanelClaimsThePointerSoTheMapNeitherScrollsNorSelectsUnderIt)
{
    StartCampaign();
    MapScroller& scroller = *map_->Scroller();
    // Starts at the map's left end, so scrolling at the right edge would have room to change the
    // origin.
    scroller.ClampedScroll(0, static_cast<i16>(scroller.MaxY() / 2));
    // Waits for the scroll to finish, at most 200 frames, so a scroller that never rests fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 200 && scroller.IsMoving(); ++frame)
        RealFrame();
    const u16 x0 = scroller.OriginX();
    // The pointer rests at the right edge, on the panel between two wells.
    const auto& panel = Menu().Panel()->Shape();
    i32 px = 0, py = 0;
    // Slightly inside the right edge, so that the converted pixel is still on the screen while
    // close enough to the edge to scroll an uncovered map.
    screen->WorldToPixel(GLayerManager::Instance()->ViewRight() - 0.001f, panel->GetPosition().y + GLayerManager::Instance()->PixelsToWorldY(150), px, py);
    Injector().MouseMove(px, py);
    for (int frame = 0; frame < 5; ++frame)
        RealFrame();
    EXPECT_TRUE(Menu().IsPointerOverPanel());
    EXPECT_EQ(scroller.OriginX(), x0) << "no edge scrolling over the panel";
    EXPECT_FALSE(scroller.IsMoving());
    // May be null when nothing is selected; either way the click must leave it as it is.
    CampaignNode* selected = map_->SelectedHex();
    PressAndRelease(px, py);
    EXPECT_EQ(map_->SelectedHex(), selected);
}

TEST_F(CampaignMenuTest, ThePopulationAndTreasuryTextsCarryTheirTooltips)
{
    StartCampaign();
    const GameTexts* texts = GameTexts::Instance();
    // Points at the middle of the text, half of its box at 0.7 size, and runs one frame so the
    // cursor label can follow before it is copied out.
    const auto labelAt = [this](const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) {
        i32 px = 0, py = 0;
        const Ostrel::Vector2 at = text->GetPosition();
        screen->WorldToPixel(at.x + text->BoxWidth() * 0.7f / 2, at.y + text->BoxHeight() * 0.7f / 2, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
        return std::u16string(GInputManager::Instance()->CursorLabel()->GetText());
    };
    EXPECT_EQ(labelAt(Menu().Population()), texts->OtherText(56));
    EXPECT_EQ(labelAt(Menu().Treasury()), texts->OtherText(99));
    // Coming straight from the treasury text, this also shows that its tooltip does not linger.
    // The blank label is one space, not an empty string.
    i32 px = 0, py = 0;
    MiddleOf(Menu().ButtonAt(CampaignMenu::Save)->NormalSprite(), px, py);
    Injector().MouseMove(px, py);
    RealFrame();
    EXPECT_EQ(std::u16string(GInputManager::Instance()->CursorLabel()->GetText()), u" ") << "blank elsewhere";
    ExpectTooltipsWhole();
}

TEST_F(CampaignMenuTest, UnderSpecialRulesTheDiplomacyButtonIsHiddenAndInert)
{
    // Set before the campaign starts, so the menu is built with the rule already in force.
    GameModeSettings::Instance()->SetSpecialRules(true);
    StartCampaign();
    TexButton* diplomacy = Menu().ButtonAt(CampaignMenu::Diplomacy);
    EXPECT_FALSE(diplomacy->IsEnabled());
    EXPECT_FALSE(diplomacy->NormalSprite()->Shape()->IsVisible());
    i32 px = 0, py = 0;
    // The hidden sprite still has its place, so the pointer goes exactly where the button would
    // be.
    MiddleOf(diplomacy->NormalSprite(), px, py);
    effects.clear();
    Injector().MouseMove(px, py);
    RealFrame();
    PressAndRelease(px, py);
    EXPECT_FALSE(diplomacy->IsHighlighted());
    EXPECT_EQ(EffectsOf(SoundButton1) + EffectsOf(SoundButton2), 0u);
    EXPECT_TRUE(Menu().ButtonAt(CampaignMenu::Options)->IsEnabled()) << "the others are there";
}

class CampaignMenuShortTest : public CampaignMenuTest {
protected:
    // Runs after the base constructors and before the test body, so the height is set by the time
    // StartCampaign is called.
    CampaignMenuShortTest() { screenHeight = 600; }
};

TEST_F(CampaignMenuShortTest, TheWholeMenuFitsA600PixelScreen)
{
    StartCampaign();
    const auto& last = Menu().ButtonAt(CampaignMenu::Exit)->NormalSprite()->Shape();
    EXPECT_LE(last->GetPosition().y + last->Height(), GLayerManager::Instance()->ViewBottomEdge());
    Screenshot("campaign_menu_600.png");
    ExpectArrowsOutwardAndTheYearFrameWhole();
    ExpectTooltipsWhole();
    // The options page opens from the menu and comes back to the map.
    ClickSprite(Menu().ButtonAt(CampaignMenu::Options)->NormalSprite());
    // The map object outlives the visit to the options page: another state lies on top of it, and
    // after Escape the same pointer must be on top again with its menu attached.
    EXPECT_NE(GameStateManager::Instance()->Top(), map_);
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GameStateManager::Instance()->Top(), map_);
    EXPECT_TRUE(Menu().IsAttached());
}

} // namespace
