/*
 * Offers the choice between a single battle and a hot-seat campaign, each a button that pushes the
 * next page. Load creates the two buttons and their group, and Activate marks the settings as
 * multiplayer and builds the graphics and the title. Activate and Deactivate use the buttons
 * without a null check, so they may run only between Load and Unload.
 */
#include "frontend/MultiCampaignSelectionScreen.h"

#include "campaign/GameModeSettings.h"
#include "frontend/SingleBattleScreen.h"
#include "frontend/SlotSelectionScreen.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/BottomMenu.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuText.h"
#include "ui/MenuWidgetGroup.h"

namespace {
constexpr AtlasId MenuAtlas = 37;
constexpr u8 Layer = 0;
constexpr i32 ButtonWidth = 165; // design pixels
constexpr u16 ButtonFace = 17;
constexpr u16 ButtonFocus = 18;
constexpr u32 SingleBattleLabel = 71;
constexpr u32 HotSeatLabel = 64;
constexpr u32 TitleText = 1;
constexpr u32 TitleFlags = 0x90; // centred both ways

f32 ButtonX()
{
    // Half a button to the left of zero puts the button's middle at x = 0: with a width of 165 it
    // runs from -82.5 to 82.5 design pixels.
    return -0.5f * DesignX(ButtonWidth);
}

f32 RowY(i32 designY)
{
    return GLayerManager::Instance()->ViewTopEdge() + DesignY(designY);
}

void BuildButton(MenuButton* button, u32 label)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    button->Build(Layer, atlases->MakeSprite(AtlasIds::Interface, ButtonFace, 0),
                  atlases->MakeSprite(AtlasIds::Interface, ButtonFocus, 0), GameTexts::Instance()->ButtonText(label),
                  1.0f);
}
} // namespace

MultiCampaignSelectionScreen::~MultiCampaignSelectionScreen()
{
    // Repeats the clean-up for a screen destroyed without an Unload; after one, the pointers are
    // null and the deletes do nothing.
    Unload();
    delete background_;
}

void MultiCampaignSelectionScreen::Load()
{
    widgets_ = new MenuWidgetGroup();
    singleBattleButton_ =
        new MenuButton(ButtonX(), RowY(50), BindCallback(this, &MultiCampaignSelectionScreen::StartSingleBattle));
    hotSeatButton_ =
        new MenuButton(ButtonX(), RowY(125), BindCallback(this, &MultiCampaignSelectionScreen::OpenHotSeatSlots));
    // Going back pops this page, unlike the main menu, whose back callback is empty.
    widgets_->SetBackCallback(PopCallback());
    widgets_->Add(singleBattleButton_);
    widgets_->Add(hotSeatButton_);
}

void MultiCampaignSelectionScreen::Unload()
{
    // The group doesn't own what was added to it, so the buttons are deleted one by one here.
    delete singleBattleButton_;
    singleBattleButton_ = nullptr;
    delete hotSeatButton_;
    hotSeatButton_ = nullptr;
    delete widgets_;
    widgets_ = nullptr;
}

void MultiCampaignSelectionScreen::Activate()
{
    ShowBackButton();
    // Set on each activation, so the settings are marked again when the player returns from a page
    // pushed on top, and before either button can be used.
    GameModeSettings::Instance()->SetMultiplayer();
    background_ = OpenPage(BackgroundIds::Campaign);
    BuildButton(singleBattleButton_, SingleBattleLabel);
    BuildButton(hotSeatButton_, HotSeatLabel);
    GLayerManager* layers = GLayerManager::Instance();
    title_ = MakeMenuText(GameTexts::Instance()->MenuText(TitleText),
                         {layers->ViewLeft(), RowY(10), layers->ViewWidth(), DesignY(20)}, TitleFlags,
                         {255, 255, 255, 255});
    layers->AddNode(Layer, title_.Get());
}

void MultiCampaignSelectionScreen::Deactivate()
{
    // The layer is given the raw pointer, so the node is removed while title_ still keeps the text
    // alive.
    GLayerManager::Instance()->RemoveNode(Layer, title_.Get());
    title_ = nullptr;
    delete background_;
    background_ = nullptr;
    singleBattleButton_->ReleaseGraphics();
    hotSeatButton_->ReleaseGraphics();
    ClosePage(MenuAtlas);
}

bool MultiCampaignSelectionScreen::HandleInput()
{
    // Without a group, before Load or after Unload, the input is reported as not handled.
    if (!widgets_)
        return false;
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void MultiCampaignSelectionScreen::StartSingleBattle()
{
    GameStateManager::Instance()->Push(new SingleBattleScreen());
}

void MultiCampaignSelectionScreen::OpenHotSeatSlots()
{
    constexpr u32 HotSeatMode = 3;
    // The same slot page serves the single-player menu with mode 1; the 3 matches the mode that
    // MultiCampaignScreen passes to its launch.
    GameStateManager::Instance()->Push(new SlotSelectionScreen(HotSeatMode));
}
