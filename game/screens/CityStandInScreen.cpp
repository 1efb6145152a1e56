/*
 * Shows one city's name over a background picture and waits to be dismissed. The set-up comes in
 * two pairs: Load and Unload add and remove the layer and the background, Activate and Deactivate
 * the title and the button. Load has to run before Activate, since the title goes onto the layer
 * that Load adds. The button, Escape and the turn clock all end in Leave.
 */
#include "screens/CityStandInScreen.h"

#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "screens/CampaignMapScreenMode.h"
#include "screens/ScreenText.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/BottomMenu.h"

namespace {
constexpr u8 TextLayer = 0;
constexpr u32 ExitButton = 3;
} // namespace

CityStandInScreen::CityStandInScreen(City* city, CityAction* action, bool viewOnly)
    : city_(city), action_(action), viewOnly_(viewOnly)
{
}

CityStandInScreen::~CityStandInScreen() = default;

void CityStandInScreen::Load()
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddLayers(1);
    background_.reset(GAtlasManager::Instance()->LoadBackground(BackgroundIds::City, 255));
    // A failed load leaves the layers without a picture, and the screen still works.
    if (background_)
        layers->SetBackground(background_->SpriteAt(0), background_->SpriteAt(1));
}

void CityStandInScreen::Activate()
{
    // The callback captures this, so the screen has to outlive any press of the button.
    BottomMenu::Instance()->SetUpperButton(GameTexts::Instance()->ButtonText(ExitButton), [this] { Leave(); });
    BottomMenu::Instance()->ShowUpperButton();
    GLayerManager* layers = GLayerManager::Instance();
    title_ = AddScreenText(TextLayer, {.font = layers->MainFont(),
                                       .boxWidth = layers->ViewWidth(),
                                       .boxHeight = layers->PixelsToWorldY(40),
                                       .x = layers->ViewLeft(),
                                       .y = layers->ViewTopEdge() + layers->PixelsToWorldY(20),
                                       .layoutFlags = 0x90});
    // A null city gives an empty title.
    const std::string name = city_ ? city_->Name() : std::string();
    // Each char is widened to one char16_t with no decoding, which keeps plain ASCII names intact.
    SetScreenText(title_.Get(), std::u16string(name.begin(), name.end()));
}

void CityStandInScreen::Deactivate() { RemoveScreenText(TextLayer, title_); }

void CityStandInScreen::Unload()
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveAllLayers();
    layers->ClearBackground();
    background_.reset();
}

bool CityStandInScreen::HandleInput()
{
    if (GInputManager::Instance()->KeyPressed(InputCode::Escape))
        Leave();
    return true;
}

void CityStandInScreen::Draw() { DrawLayers(); }

void CityStandInScreen::Update()
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    // The time left counts only in a game with a limit, so a zero in an unlimited game closes
    // nothing.
    if (settings->HasTurnTimeLimit() && settings->TurnTimeLeft() == 0.0f)
        Leave();
}

void CityStandInScreen::Leave()
{
    // The action is told before the pop, while this screen is still on the stack. Without an
    // action the screen just pops.
    if (action_)
        action_->RequestClose();
    GameStateManager::Instance()->Pop(1);
}
