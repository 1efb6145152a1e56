/*
 * Runs the tutorials page in two nested stages: Load and Unload make and delete the rows and
 * widgets, while Activate and Deactivate give them their graphics and take these away. Input goes
 * through the widget group to the callbacks bound here, which act on TutorialHints at once. The
 * seen marks and the switch live there, so the rows and the box only mirror them. Each
 * deactivation writes the settings file.
 */
#include "frontend/TutorialsScreen.h"

#include "campaign/SaveGameManager.h"
#include "frontend/MenuPageParts.h"
#include "frontend/TutorialListItem.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/TutorialHints.h"
#include "ui/BasicTextCard.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuList.h"
#include "ui/MenuSprites.h"
#include "ui/MenuWidgetGroup.h"
#include "ui/RUSureDialog.h"

namespace {
constexpr AtlasId MenuTutorialAtlas = 42;
constexpr u16 ButtonFace = 17, ButtonFocus = 18;
constexpr u16 BoxFace = 7, BoxTick = 8, BoxFocus = 9;
constexpr u32 ResetText = 80;
constexpr u32 SwitchText = 81;
constexpr u32 SettingsNotSavedMessage = 73;
constexpr u32 VisibleRows = 4;

// The page's column: centred, one button face wide; y in screen pixels below the top edge.
f32 ColumnLeft()
{
    // Half a face to the left of x = 0 centres the column: a face 300 wide would start at -150.
    return -0.5f * MenuSprites::InterfaceFrameWidth(ButtonFace);
}

f32 Down(i32 pixels)
{
    return GLayerManager::Instance()->ViewTopEdge() + Py(pixels);
}
} // namespace

TutorialsScreen::TutorialsScreen() = default;

TutorialsScreen::~TutorialsScreen() = default;

TutorialListItem* TutorialsScreen::Row(u32 i) const
{
    // The cast holds because Load puts nothing but TutorialListItem objects into rows_. An index
    // past the end, or a call before Load, gives null.
    return i < rows_.size() ? static_cast<TutorialListItem*>(rows_[i]) : nullptr;
}

void TutorialsScreen::Load()
{
    // Stays set until Unload, which puts it to 0 whatever it was before.
    GameStateManager::Instance()->keepTimerPaused = 1;
    widgets_ = std::make_unique<MenuWidgetGroup>();
    widgets_->SetBackCallback(PopCallback());
    // The rows must exist before the list is made, because its height is four times that of the
    // first row: rows 40 high give a list 160 high.
    for (u8 i = 0; i < TutorialHints::HintCount; ++i)
        rows_.push_back(new TutorialListItem(i));
    list_ = std::make_unique<MenuList>(this, ColumnLeft(), Down(150),
                                       static_cast<f32>(VisibleRows) * rows_.front()->height);
    resetButton_ =
        std::make_unique<MenuButton>(ColumnLeft(), Down(70), BindCallback(this, &TutorialsScreen::ResetHints));
    hintsBox_ =
        std::make_unique<MenuCheckbox>(ColumnLeft(), Down(480), BindCallback(this, &TutorialsScreen::SwitchHints));
    // Added in their order down the page: 70, 150, 480.
    widgets_->Add(resetButton_.get());
    widgets_->Add(list_.get());
    widgets_->Add(hintsBox_.get());
}

void TutorialsScreen::Unload()
{
    // The group goes first because it was given plain pointers to the three widgets, and the list
    // goes before the rows it shows.
    widgets_.reset();
    resetButton_.reset();
    hintsBox_.reset();
    list_.reset();
    MenuPageParts::DeleteRows(rows_);
    GameStateManager::Instance()->keepTimerPaused = 0;
}

void TutorialsScreen::Activate()
{
    ShowBackButton();
    background_.reset(OpenPage(BackgroundIds::Tutorial));
    const GameTexts* texts = GameTexts::Instance();
    resetButton_->Build(MenuPageParts::Layer, MenuSprites::MakeInterfaceSprite(ButtonFace),
                        MenuSprites::MakeInterfaceSprite(ButtonFocus), texts->ButtonText(ResetText), 1.0f);
    hintsBox_->Build(MenuPageParts::Layer, texts->ButtonText(SwitchText), MenuSprites::MakeInterfaceSprite(BoxFace),
                     MenuSprites::MakeInterfaceSprite(BoxFocus), MenuSprites::MakeInterfaceSprite(BoxTick));
    // Selecting a row (the focus moving onto it) does nothing beyond the list's frame.
    list_->AttachToLayer(MenuPageParts::Layer, MenuPageParts::MakeListFocusFrame(), [] {},
                         BindRowCallback(this, &TutorialsScreen::Choose));
    list_->Select(0);
    // Read at each activation, so the box shows the hints' present switch and not the tick it had
    // when the page was last open.
    hintsBox_->SetChecked(TutorialHints::Instance()->IsEnabled());
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void TutorialsScreen::Deactivate()
{
    background_.reset();
    list_->ReleaseGraphics();
    resetButton_->ReleaseGraphics();
    hintsBox_->ReleaseGraphics();
    ClosePage(MenuTutorialAtlas);
    // Runs at every deactivation, whether or not a mark or the switch changed.
    WriteSettings();
}

void TutorialsScreen::WriteSettings()
{
    if (SaveGameManager::Instance()->WriteSettingsFile())
        return;
    RUSureDialog::Instance()->Show(
        new BasicTextCard(GameTexts::Instance()->MessageText(SettingsNotSavedMessage).c_str(),
                          GLayerManager::Instance()->MainFont()),
        0, {}, {});
}

bool TutorialsScreen::HandleInput()
{
    // The keys come first; when they handle something, the mouse is not looked at in this call.
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void TutorialsScreen::Choose(ListItem* row)
{
    // A null row or one of another kind gives null here and is ignored.
    auto* tutorial = dynamic_cast<TutorialListItem*>(row);
    if (!tutorial)
        return;
    // Show comes before the refresh because it marks the hint seen, and RefreshMark reads that
    // flag.
    TutorialHints::Instance()->Show(tutorial->Index(), 0);
    tutorial->RefreshMark();
}

void TutorialsScreen::ResetHints()
{
    // The flags are cleared before the rows read them again. Rows out of view skip the refresh and
    // pick the flag up when they are next shown.
    TutorialHints::Instance()->ResetShown();
    for (ListItem* row : rows_)
        static_cast<TutorialListItem*>(row)->RefreshMark();
}

void TutorialsScreen::SwitchHints()
{
    // Relies on the box having changed its tick before it calls back.
    TutorialHints::Instance()->SetEnabled(hintsBox_->IsChecked());
}
