/*
 * Sets up a two-player campaign: a list of campaigns, a description that follows the selected row,
 * and two option boxes. Load creates the widgets and rows, Activate gives them their graphics and
 * texts, and Deactivate and Unload undo these in turn. Starting a campaign only writes the
 * settings and makes a request to launch_, which the screen's Update then carries through.
 */
#include "frontend/MultiCampaignScreen.h"

#include "campaign/GameModeSettings.h"
#include "frontend/CampaignListItem.h"
#include "frontend/MenuPageParts.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuList.h"
#include "ui/MenuSprites.h"
#include "ui/MenuWidgetGroup.h"

namespace {
constexpr AtlasId MenuSelectionAtlas = 43;
constexpr u16 BoxFace = 7, BoxTick = 8, BoxFocus = 9;
constexpr u32 AllianceLabel = 83;
constexpr u32 SecondLabel = 82;
constexpr u32 TitleText = 4;
constexpr u32 LeftAndTopWrapped = 0x49;

f32 Left(i32 designX)
{
    return GLayerManager::Instance()->ViewLeft() + DesignX(designX);
}

f32 Down(i32 designY)
{
    // Heights count down from the top edge of the view: the title lies at 10, the list at 45 and
    // the boxes at 212 and 242, 30 design pixels apart.
    return GLayerManager::Instance()->ViewTopEdge() + DesignY(designY);
}

void BuildBox(MenuCheckbox& box, u32 label)
{
    box.Build(MenuPageParts::Layer, GameTexts::Instance()->ButtonText(label),
              MenuSprites::MakeInterfaceSprite(BoxFace), MenuSprites::MakeInterfaceSprite(BoxFocus),
              MenuSprites::MakeInterfaceSprite(BoxTick));
}
} // namespace

MultiCampaignScreen::MultiCampaignScreen() = default;

MultiCampaignScreen::~MultiCampaignScreen()
{
    description_ = nullptr;
    title_ = nullptr;
}

void MultiCampaignScreen::Load()
{
    widgets_ = std::make_unique<MenuWidgetGroup>();
    widgets_->SetBackCallback(PopCallback());
    MenuPageParts::AddCampaignRows(rows_, Campaigns);
    // The list gets its rows through this screen's GetItems, so rows_ is filled before the list is
    // made.
    list_ = std::make_unique<MenuList>(this, Left(35), Down(45), Py(380));
    list_->SetChooseBeforeActivating(1); // a click chooses a campaign, the next one starts it
    allianceBox_ = std::make_unique<MenuCheckbox>(Left(250), Down(212), UiCallback{});
    secondBox_ = std::make_unique<MenuCheckbox>(Left(250), Down(242), UiCallback{});
    widgets_->Add(list_.get());
    widgets_->Add(allianceBox_.get());
    widgets_->Add(secondBox_.get());
}

void MultiCampaignScreen::Unload()
{
    // The group goes first because it was given raw pointers to the list and the boxes. The rows
    // go last, after the list that shows them.
    widgets_.reset();
    list_.reset();
    allianceBox_.reset();
    secondBox_.reset();
    MenuPageParts::DeleteRows(rows_);
}

void MultiCampaignScreen::Activate()
{
    ShowBackButton();
    // Clears what an earlier visit left in launch_, so coming back to the page doesn't go on with
    // an old start request.
    launch_.Reset();
    GameModeSettings::Instance()->SetGameType(0);
    background_.reset(OpenPage(BackgroundIds::Selection));
    BuildBox(*allianceBox_, AllianceLabel);
    BuildBox(*secondBox_, SecondLabel);
    list_->AttachToLayer(MenuPageParts::Layer, MenuPageParts::MakeListFocusFrame(),
                         BindCallback(this, &MultiCampaignScreen::ShowCampaignDescription),
                         BindRowCallback(this, &MultiCampaignScreen::StartCampaign));
    // Starts without text and must exist before a row is selected, since ShowCampaignDescription
    // returns at once when there is no description to fill.
    description_ = MenuPageParts::AddText(nullptr, {Left(265), Down(40), DesignX(200), DesignY(200)},
                                          LeftAndTopWrapped, GLayerManager::Instance()->SecondFont());
    list_->Select(0);
    title_ = MenuPageParts::AddTitle(TitleText, Down(10));
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void MultiCampaignScreen::Deactivate()
{
    MenuPageParts::RemoveText(title_);
    MenuPageParts::RemoveText(description_);
    background_.reset();
    // Only the graphics are given up; the list and the boxes stay until Unload and are built again
    // by the next Activate.
    list_->ReleaseGraphics();
    allianceBox_->ReleaseGraphics();
    secondBox_->ReleaseGraphics();
    ClosePage(MenuSelectionAtlas);
}

bool MultiCampaignScreen::HandleInput()
{
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void MultiCampaignScreen::ShowCampaignDescription()
{
    if (!description_)
        return;
    const u32 campaign = CampaignListItem::CampaignOf(list_->GetSelectedItem());
    // The listed ids run from 10 to 14, so the narrowing to u8 loses nothing. An id above 255
    // would pick another campaign's text.
    description_->SetText(GameTexts::Instance()->CampaignDescription(static_cast<u8>(campaign)));
}

void MultiCampaignScreen::StartCampaign(ListItem* row)
{
    if (!row)
        return;
    GameModeSettings* settings = GameModeSettings::Instance();
    // The defaults come first, as a later reset could wipe out the choices made below.
    settings->ResetDefaults();
    settings->SetHumanAlliance(allianceBox_->IsChecked() != 0);
    settings->SetReservedOption(secondBox_->IsChecked() != 0);
    settings->SetCampaignId(CampaignListItem::CampaignOf(row));
    // Stored last, so that the slot receives both options and the campaign id set above.
    settings->StoreSlotOptions();
    launch_.Request();
}
