/*
 * Runs the root menu and also hands the campaign screens their way back into the front end. The
 * buttons and their widget group live from Load to Unload, while their sprites and the background
 * are made in Activate and released in Deactivate, so the page can be covered and shown again
 * without being rebuilt. Each button's handler pushes a new page on the state stack, except the
 * last, which asks the game to quit. The front-end object is registered during static
 * initialisation, apart from any menu instance.
 */
#include "frontend/MainMenuScreen.h"

#include "campaign/SaveGameManager.h"
#include "core/IGame.h"
#include "frontend/CreditsScreen.h"
#include "frontend/OptionsScreen.h"
#include "frontend/GRankingManager.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "frontend/SlotSelectionScreen.h"
#include "frontend/TutorialsScreen.h"
#include "screens/IFrontEnd.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuWidgetGroup.h"

// The rows stand 47 design pixels apart, from 30 to 30 + 5 * 47 = 265. The index ties an entry to
// its handler in Load, so both tables must be changed together.
const MainMenuScreen::ButtonEntry MainMenuScreen::Buttons[MainMenuScreen::ButtonCount] = {
    {57, 30}, {58, 77}, {47, 124}, {59, 171}, {60, 218}, {3, 265},
};

namespace {
constexpr AtlasId MenuMainAtlas = 39;
constexpr BackgroundId MainBackground = 0;
constexpr u16 ButtonFace = 17;
constexpr u16 ButtonFocus = 18;
constexpr i32 ColumnCentre = 335; // design pixels
constexpr i32 ColumnWidth = 191;  // design pixels
constexpr i32 ReferenceLine = 300; // screen pixels above the view centre

// The front end as the campaign screens see it: the options page of the map, the screens where
// leaving a campaign stops, and the ranking upload. Kept with the main menu, so that any program
// that can show the menu hands it in.
class CampaignFrontEnd : public IFrontEnd {
public:
    // Each call makes a new page and keeps no pointer to it. The flag is true here and false when
    // the main menu opens its own options.
    IGameState* MakeCampaignOptionsScreen() const override { return new OptionsScreen(true); }
    bool IsMainMenu(const IGameState* screen) const override
    {
        // The cast tests the real type of the screen, so a null pointer or a screen of another
        // class gives false.
        return dynamic_cast<const MainMenuScreen*>(screen) != nullptr;
    }
    bool IsSlotSelection(const IGameState* screen) const override
    {
        return dynamic_cast<const SlotSelectionScreen*>(screen) != nullptr;
    }
    void FlushRanking() const override
    {
        // Asks first whether the manager exists, so a flush with no manager does nothing.
        if (GRankingManager::Exists())
            GRankingManager::Instance()->Flush();
    }
};

// The comma expression calls SetAccessor while this constant is initialised and then yields true;
// the value itself is of no use. The front-end object is built only when the accessor is first
// called, and every call returns the same one.
[[maybe_unused]] const bool handedToCampaignScreens = (IFrontEnd::SetAccessor([]() -> const IFrontEnd* {
                                                          static const CampaignFrontEnd frontEnd;
                                                          return &frontEnd;
                                                      }),
                                                      true);
} // namespace

MainMenuScreen::~MainMenuScreen()
{
    // Unload and Deactivate set the pointers they delete to null, so these deletes do nothing for
    // whatever has already been released.
    Unload();
    delete background_;
}

f32 MainMenuScreen::ButtonX()
{
    // Turns the column's centre into a left edge by going back half a button: 335 - 95.5 = 239.5
    // design pixels from the left of the view.
    return GLayerManager::Instance()->ViewLeft() + DesignX(ColumnCentre) - 0.5f * DesignX(ColumnWidth);
}

f32 MainMenuScreen::ButtonY(i32 designY)
{
    return -Py(ReferenceLine) + DesignY(designY);
}

void MainMenuScreen::Load()
{
    SaveGameManager::Instance()->InitSaveFolder();
    group_ = new MenuWidgetGroup();
    // An empty back callback, since the root menu has no page below it to return to.
    group_->SetBackCallback({});
    using Handler = void (MainMenuScreen::*)();
    // Handler i belongs to Buttons[i]: the entry with text 57 runs OnCampaign, the one with text 3
    // runs OnQuit.
    const Handler handlers[ButtonCount] = {&MainMenuScreen::OnCampaign, &MainMenuScreen::OnMultiplayer,
                                           &MainMenuScreen::OnTutorials, &MainMenuScreen::OnOptions,
                                           &MainMenuScreen::OnCredits,  &MainMenuScreen::OnQuit};
    for (u32 i = 0; i < ButtonCount; ++i) {
        buttons_[i] = new MenuButton(ButtonX(), ButtonY(Buttons[i].designY), BindCallback(this, handlers[i]));
        group_->Add(buttons_[i]);
    }
}

void MainMenuScreen::Unload()
{
    // The loop variable is a reference to the array slot, so the null is stored in buttons_
    // itself, and Activate and Deactivate then skip the slot.
    for (MenuButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
    delete group_;
    group_ = nullptr;
}

void MainMenuScreen::Activate()
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    background_ = OpenPage(MainBackground);
    for (u32 i = 0; i < ButtonCount; ++i) {
        if (buttons_[i])
            buttons_[i]->Build(0, atlases->MakeSprite(AtlasIds::Interface, ButtonFace, 0),
                               atlases->MakeSprite(AtlasIds::Interface, ButtonFocus, 0),
                               GameTexts::Instance()->ButtonText(Buttons[i].text), 1.0f);
    }
    TutorialHints::Instance()->ShowOnce(0, 0);
    GSoundManager::Instance()->PlayMusic(MusicMenu);
    // The returned pointer is dropped, so the call counts only for what Instance() does itself;
    // FlushRanking acts only once the manager exists.
    GRankingManager::Instance();
}

void MainMenuScreen::Deactivate()
{
    delete background_;
    background_ = nullptr;
    for (MenuButton* button : buttons_)
        if (button)
            button->ReleaseGraphics();
    ClosePage(MenuMainAtlas);
}

bool MainMenuScreen::HandleInput()
{
    if (!group_)
        return false;
    // Keys come first, and the mouse is looked at only when they handled nothing, so one call
    // never serves both.
    return group_->HandleKeys() || group_->HandleMouse();
}

void MainMenuScreen::OnCampaign()
{
    constexpr u32 CampaignMode = 1;
    GameStateManager::Instance()->Push(new SlotSelectionScreen(CampaignMode));
}

void MainMenuScreen::OnMultiplayer()
{
    GameStateManager::Instance()->Push(new MultiCampaignSelectionScreen());
}

void MainMenuScreen::OnTutorials()
{
    GameStateManager::Instance()->Push(new TutorialsScreen());
}

void MainMenuScreen::OnOptions()
{
    GameStateManager::Instance()->Push(new OptionsScreen(false));
}

void MainMenuScreen::OnCredits()
{
    GameStateManager::Instance()->Push(new CreditsScreen());
}

void MainMenuScreen::OnQuit()
{
    if (game)
        game->Quit(0);
}
