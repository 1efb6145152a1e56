/*
 * Sets up a quick campaign and hands it to a launch object. Load builds the campaign rows, list,
 * buttons and box, and Activate attaches their graphics and shows the configured limits. The three
 * limit buttons share one path: OpenMenu offers the options, and ChooseOption writes the picked
 * one to GameModeSettings and relabels the button. The campaign and the city management box are
 * read only in Start, which completes the settings before it requests the launch; the per-frame
 * Update then carries that request on. Deactivate and Unload undo Activate and Load.
 */
#include "frontend/QuickCampaignScreen.h"

#include "campaign/GameModeSettings.h"
#include "core/WideFormat.h"
#include "frontend/CampaignListItem.h"
#include "frontend/MenuPageParts.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/BottomMenu.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuList.h"
#include "ui/MenuSprites.h"
#include "ui/MenuWidgetGroup.h"

namespace {
constexpr AtlasId MenuSelectionAtlas = 43;
// Unlike these, the box frames below are listed as face, tick, focus, while Build takes face,
// focus, tick.
constexpr u16 ButtonFace = 17, ButtonFocus = 18;
constexpr u16 BoxFace = 7, BoxTick = 8, BoxFocus = 9;
constexpr u32 StartText = 109;
constexpr u32 NoLimitText = 67;
constexpr u32 CityManagementText = 68;
constexpr u32 FirstActionsText = 85; // + the option: "3 actions" is text 86
constexpr u32 TitleText = 4;
constexpr u32 CentredBothWays = 0x90;
constexpr i32 ColumnX = 265; // design pixels: the choice buttons and their labels

// Design y of each choice's button and of its label, 20 design pixels above it.
constexpr i32 ButtonY[QuickCampaignScreen::ChoiceCount] = {50, 117, 184};
constexpr i32 LabelAbove = 20;
// The labels: the campaign turn time (a text of our own: the chooser's hot-seat button has 64),
// the battle turn time and the actions per turn.
constexpr u32 LabelText[QuickCampaignScreen::ChoiceCount] = {111, 69, 70};

// Together with Down this turns design pixels, counted from the view's upper left corner, into
// positions.
f32 Left(i32 designX)
{
    return GLayerManager::Instance()->ViewLeft() + DesignX(designX);
}

f32 Down(i32 designY)
{
    return GLayerManager::Instance()->ViewTopEdge() + DesignY(designY);
}

// The result can be null as far as this code is concerned; OptionText tests it before making a
// string, because building one from a null pointer is undefined.
const char16_t* Button(u32 id)
{
    return GameTexts::Instance()->ButtonText(id);
}
} // namespace

QuickCampaignScreen::QuickCampaignScreen() = default;

QuickCampaignScreen::~QuickCampaignScreen()
{
    for (auto& label : labels_)
        label = nullptr;
}

void QuickCampaignScreen::Load()
{
    widgets_ = std::make_unique<MenuWidgetGroup>();
    widgets_->SetBackCallback(PopCallback());
    // The rows are filled in before the list is made, as the list gets this screen as its
    // collection and GetItems returns rows_.
    MenuPageParts::AddCampaignRows(rows_, Campaigns);
    list_ = std::make_unique<MenuList>(this, Left(35), Down(45), DesignY(150));
    list_->SetChooseBeforeActivating(1); // a click chooses a campaign, the next one starts it
    // The empty callback means a click changes only the box; Start reads its state.
    cityBox_ = std::make_unique<MenuCheckbox>(Left(210), Down(235), UiCallback{});
    for (u8 choice = 0; choice < ChoiceCount; ++choice)
        buttons_[choice] = std::make_unique<MenuButton>(Left(ColumnX), Down(ButtonY[choice]),
                                                        [this, choice] { OpenMenu(static_cast<Choice>(choice)); });
    widgets_->Add(list_.get());
    for (const auto& button : buttons_)
        widgets_->Add(button.get());
    widgets_->Add(cityBox_.get());
}

void QuickCampaignScreen::Unload()
{
    // Taken down from the user to the used: the widget group points to the widgets, and the list
    // reaches the rows through this screen, so the rows are deleted last.
    widgets_.reset();
    list_.reset();
    cityBox_.reset();
    for (auto& button : buttons_)
        button.reset();
    MenuPageParts::DeleteRows(rows_);
}

void QuickCampaignScreen::Activate()
{
    BottomMenu* bar = BottomMenu::Instance();
    bar->SetUpperButton(Button(StartText), BindCallback(this, &QuickCampaignScreen::Start));
    bar->ShowUpperButton();
    ShowBackButton();
    // Starts the launch afresh on each entry, before Start can make a request.
    launch_.Reset();
    GLayerManager* layers = GLayerManager::Instance();
    // Prepares the menu manager for OpenMenu; Deactivate resets it again.
    ContextMenuManager::Instance()->SetUp(layers->MainFont());
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetGameType(1);
    background_.reset(OpenPage(BackgroundIds::Selection));
    // Activating a row leads to the same Start as the bottom button. The row passed in is ignored,
    // since Start asks the list for its selection.
    list_->AttachToLayer(MenuPageParts::Layer, MenuPageParts::MakeListFocusFrame(), [] {},
                         [this](ListItem*) { Start(); });
    // Gives Start a campaign to work with even if the player never touches the list.
    list_->Select(0);
    cityBox_->Build(MenuPageParts::Layer, Button(CityManagementText), MenuSprites::MakeInterfaceSprite(BoxFace),
                    MenuSprites::MakeInterfaceSprite(BoxFocus), MenuSprites::MakeInterfaceSprite(BoxTick));
    // Every button begins with the "no limit" text, which stays when ShowConfigured finds no
    // matching option.
    for (const auto& button : buttons_)
        button->Build(MenuPageParts::Layer, MenuSprites::MakeInterfaceSprite(ButtonFace),
                      MenuSprites::MakeInterfaceSprite(ButtonFocus), Button(NoLimitText), 1.0f);
    // The limits configured, not the time or the actions left of a game played before.
    ShowConfigured(TurnTime, settings->TurnTimeLimit());
    ShowConfigured(BattleTime, settings->BattleTimeLimit());
    ShowConfigured(Actions, settings->ActionsPerTurn());
    AddLabels();
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void QuickCampaignScreen::ShowConfigured(Choice choice, u32 value)
{
    // A battle time of 45 matches option 2 and the button reads "45s". The match goes through
    // ChooseOption, which writes back the value just read, so the setting does not change. A turn
    // time of 45 is no option there and is left alone.
    for (u32 option = 0; option < OptionCount; ++option)
        if (Values[choice][option] == value) {
            ChooseOption(choice, option);
            return;
        }
}

void QuickCampaignScreen::AddLabels()
{
    // Slot 0 is the page title, so the label of a choice sits at its index plus one and LabelCount
    // must be ChoiceCount + 1.
    labels_[0] = MenuPageParts::AddTitle(TitleText, Down(10));
    // Each label is centred over its button.
    const f32 width = MenuSprites::InterfaceFrameWidth(ButtonFace);
    // Each box starts 20 above its button and is 20 high, so it ends at the button's upper edge:
    // for the turn time it runs from 30 to 50.
    for (u32 choice = 0; choice < ChoiceCount; ++choice)
        labels_[choice + 1] =
            MenuPageParts::AddText(Button(LabelText[choice]),
                                   {Left(ColumnX), Down(ButtonY[choice] - LabelAbove), width, DesignY(LabelAbove)},
                                   CentredBothWays, GLayerManager::Instance()->MainFont());
}

void QuickCampaignScreen::Deactivate()
{
    // The texts and graphics go before the page is closed. The widgets stay until Unload, ready
    // for another Activate.
    for (auto& label : labels_)
        MenuPageParts::RemoveText(label);
    background_.reset();
    list_->ReleaseGraphics();
    cityBox_->ReleaseGraphics();
    for (const auto& button : buttons_)
        button->ReleaseGraphics();
    ContextMenuManager::Instance()->Reset();
    ClosePage(MenuSelectionAtlas);
}

bool QuickCampaignScreen::HandleInput()
{
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void QuickCampaignScreen::Start()
{
    // The list is null outside Load and Unload, and a loaded list may have no selection; both
    // cases end here with no setting touched.
    ListItem* row = list_ ? list_->GetSelectedItem() : nullptr;
    if (!row)
        return;
    GameModeSettings* settings = GameModeSettings::Instance();
    // A quick campaign offers none of these: a hot-seat or endless game before must not leave
    // its rules behind.
    settings->SetHumanAlliance(false);
    settings->SetReservedOption(false);
    settings->SetSpecialRules(false);
    settings->SetEndlessPlay(false);
    settings->SetElapsedTurns(0);
    // The time and action limits are missing here because ChooseOption stored them when they were
    // picked.
    settings->SetCityManagement(cityBox_->IsChecked() != 0);
    settings->SetCampaignId(CampaignListItem::CampaignOf(row));
    // Comes after all the setters and before the launch request, so that the slot's options and
    // the launch both see the finished settings.
    settings->StoreSlotOptions();
    launch_.Request();
}

void QuickCampaignScreen::OpenMenu(Choice choice)
{
    const MenuButton& button = *buttons_[choice];
    // The menu opens at the centre of the button's face: a face at x 100 and 40 wide gives 120.
    // The normal sprite is needed for this, so the button must have been built.
    const MenuSprites::Rect face = MenuSprites::QuadRect(button.NormalSprite());
    ContextMenuManager* menus = ContextMenuManager::Instance();
    ContextMenu* menu = menus->Open(face.x + face.w / 2.0f, face.y + face.h / 2.0f, false);
    for (u32 option = 0; option < OptionCount; ++option) {
        const std::u16string text = OptionText(choice, option);
        // The callback runs after this function has returned, so it captures the choice and option
        // by value.
        menu->AddOption(
            menus->CreateOption(text.c_str(), [this, choice, option] { ChooseOption(choice, option); }, u"", 0));
    }
    menus->ShowMenu({}, {});
}

// Works only between Load and Unload, when the buttons exist. The option must be below
// OptionCount, as the table lookup is not range-checked.
void QuickCampaignScreen::ChooseOption(Choice choice, u32 option)
{
    const u16 value = Values[choice][option];
    GameModeSettings* settings = GameModeSettings::Instance();
    if (choice == TurnTime)
        settings->SetTurnTimeLimit(value);
    else if (choice == BattleTime)
        settings->SetBattleTimeLimit(value);
    else
        settings->SetActionsPerTurn(static_cast<u8>(value));
    buttons_[choice]->SetText(OptionText(choice, option).c_str());
}

std::u16string QuickCampaignScreen::OptionText(Choice choice, u32 option)
{
    if (option == 0)
        return Button(NoLimitText) ? Button(NoLimitText) : u"";
    // Options 1 to 3 use texts 86 to 88, which have to agree with the values 3 to 5 in the table.
    if (choice == Actions)
        return Button(FirstActionsText + option) ? Button(FirstActionsText + option) : u"";
    // The number comes from the table, so a changed time limit relabels itself; turn time option 2
    // gives "100s".
    return Ostrel::FormatWide(u"%ds", i32{Values[choice][option]});
}
