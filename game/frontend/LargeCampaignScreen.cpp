/*
 * Shows a list of campaigns with a description beside it and starts the chosen one through
 * CampaignLaunch. Load builds the rows, the list and the widget group, and Activate adds what is
 * drawn, so Activate and Deactivate have to run between Load and Unload. Input goes to the widget
 * group, and the list is given ShowCampaignDescription and StartCampaign as callbacks.
 * StartCampaign fills the shared GameModeSettings, and Update carries the request on to the push.
 */
#include "frontend/LargeCampaignScreen.h"

#include "campaign/GameModeSettings.h"
#include "frontend/CampaignListItem.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuList.h"
#include "ui/MenuSprites.h"
#include "ui/MenuText.h"
#include "ui/MenuWidgetGroup.h"

namespace {
constexpr u8 Layer = 0;
constexpr AtlasId MenuAtlas = 43;
constexpr u16 FocusFrame = 18;
constexpr i32 ReferenceLine = 300; // screen pixels above the view centre
constexpr i32 ListLeft = 35;       // design pixels
constexpr i32 ListTop = 25;        // design pixels below the reference line
constexpr i32 ListHeight = 380;    // screen pixels
constexpr i32 DescriptionLeft = 510; // screen pixels
constexpr i32 DescriptionTop = 30;   // screen pixels below the reference line
constexpr i32 DescriptionBox = 200;  // design pixels, both ways
constexpr u32 DescriptionFlags = 0x49; // broken to the box width, left and top aligned
constexpr u32 TitleText = 3;
constexpr u32 TitleFlags = 0x90;
constexpr u32 CampaignMode = 1;

f32 ReferenceY()
{
    // World y 0 is the view centre and y grows downwards, so the line has a negative y and offsets
    // below it are added.
    return -Py(ReferenceLine);
}
} // namespace

LargeCampaignScreen::~LargeCampaignScreen()
{
    // Unload leaves null pointers and an empty row list, so it may already have run. background_
    // is deleted apart from it, for a page destroyed without Deactivate.
    Unload();
    delete background_;
}

void LargeCampaignScreen::Load()
{
    widgets_ = new MenuWidgetGroup();
    widgets_->SetBackCallback(PopCallback());
    for (u32 campaign : Campaigns)
        items_.push_back(new CampaignListItem(campaign));
    list_ = new MenuList(this, GLayerManager::Instance()->ViewLeft() + DesignX(ListLeft), ReferenceY() + DesignY(ListTop),
                         Py(ListHeight));
    list_->SetChooseBeforeActivating(1); // a click chooses a campaign, the next one starts it
    widgets_->Add(list_);
}

void LargeCampaignScreen::Unload()
{
    // The group goes before the list that was added to it, and the list before the rows.
    delete widgets_;
    widgets_ = nullptr;
    delete list_;
    list_ = nullptr;
    for (ListItem* item : items_)
        delete item;
    items_.clear();
}

void LargeCampaignScreen::Activate()
{
    ShowBackButton();
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->ClearMultiplayer();
    // Lets the page start a campaign again, as StartCampaign refuses while the launch is not Idle.
    launch_.Reset();
    settings->SetGameType(0);
    background_ = OpenPage(BackgroundIds::Selection);
    // The selection frame, half transparent.
    Sprite* frame = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, FocusFrame, 0);
    MenuSprites::SetUpFocusFrame(frame);
    list_->AttachToLayer(Layer, frame, BindCallback(this, &LargeCampaignScreen::ShowCampaignDescription),
                         BindRowCallback(this, &LargeCampaignScreen::StartCampaign));
    GLayerManager* layers = GLayerManager::Instance();
    description_ = MakeMenuText(u"", {layers->ViewLeft() + Px(DescriptionLeft), ReferenceY() + Py(DescriptionTop),
                                      DesignX(DescriptionBox), DesignY(DescriptionBox)},
                                DescriptionFlags, {255, 255, 255, 255});
    description_->SetFont(layers->SecondFont());
    layers->AddNode(Layer, description_.Get());
    // The first row is selected after the description text is made, because
    // ShowCampaignDescription returns early without one.
    list_->Select(0);
    title_ = MakeMenuText(GameTexts::Instance()->MenuText(TitleText),
                          {layers->ViewLeft() + DesignX(ListLeft), ReferenceY() + DesignY(5), DesignX(200), DesignY(20)},
                          TitleFlags, {255, 255, 255, 255});
    layers->AddNode(Layer, title_.Get());
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void LargeCampaignScreen::Deactivate()
{
    GLayerManager* layers = GLayerManager::Instance();
    layers->RemoveNode(Layer, description_.Get());
    description_ = nullptr;
    layers->RemoveNode(Layer, title_.Get());
    title_ = nullptr;
    delete background_;
    background_ = nullptr;
    list_->ReleaseGraphics();
    ClosePage(MenuAtlas);
}

bool LargeCampaignScreen::HandleInput()
{
    if (!widgets_)
        return false;
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void LargeCampaignScreen::ShowCampaignDescription()
{
    const auto* row = dynamic_cast<CampaignListItem*>(list_ ? list_->GetSelectedItem() : nullptr);
    if (!row || !description_)
        return;
    const char16_t* text = GameTexts::Instance()->CampaignDescription(static_cast<u8>(row->CampaignId()));
    // A campaign without a description clears the box, so that the previous campaign's text does
    // not stay.
    description_->SetText(text ? text : u"");
}

void LargeCampaignScreen::StartCampaign(ListItem*)
{
    // The row argument is ignored and the list's selection decides. Further choices between the
    // request and the push do nothing.
    const auto* row = dynamic_cast<CampaignListItem*>(list_->GetSelectedItem());
    if (!row || launch_.Current() != CampaignLaunch::Idle)
        return;
    GameModeSettings* settings = GameModeSettings::Instance();
    // The defaults come first so that they cannot overwrite the campaign id set next; the slot
    // options are stored after both.
    settings->ResetDefaults();
    settings->SetCampaignId(row->CampaignId());
    settings->StoreSlotOptions();
    launch_.Request();
}

void LargeCampaignScreen::Update()
{
    // Runs on every update and has no effect until StartCampaign has made a request.
    launch_.Update(CampaignMode);
}
