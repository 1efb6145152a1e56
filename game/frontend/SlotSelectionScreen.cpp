/*
 * Shows the saved-game slots for one game mode and leads from a slot either to a new game's set-up
 * screen or to the saved campaign map. The first press on a filled slot marks it and the second
 * one chooses it, while an empty slot is chosen at once. Loading is spread over several updates
 * through startState_, so that the notice comes up before the map is made. The bar's details and
 * delete buttons work on the marked slot, and only when it is also the selected one. Load and
 * Unload handle the widgets, Activate and Deactivate their graphics.
 */
#include "frontend/SlotSelectionScreen.h"

#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "core/WideFormat.h"
#include "core/WideString.h"
#include "frontend/LargeCampaignScreen.h"
#include "frontend/MultiCampaignScreen.h"
#include "frontend/QuickCampaignScreen.h"
#include "screens/CampaignMapScreen.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "ui/BusyStateNotifier.h"
#include "ui/ContextMenuManager.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuText.h"
#include "ui/MenuWidgetGroup.h"
#include "ui/RUSureDialog.h"

namespace {
constexpr u8 Layer = 0;
constexpr AtlasId MenuAtlas = 37;
constexpr u16 ButtonFace = 17;
constexpr u16 ButtonFocus = 18;
constexpr u16 BusyIconFrame = 16;
constexpr f32 LabelScale = 0.85f;
constexpr i32 FirstRow = 50; // design pixels below the top edge
// Rows stand at 50 + 42 * slot, so slot 2 lies 134 design pixels below the top edge.
constexpr i32 RowPitch = 42;
// Texts.
constexpr u32 DetailsButton = 48;
constexpr u32 BackButton = 49;
constexpr u32 DeleteButton = 61;
constexpr u32 EmptySlotText = 62;
// The numbers from here to ModeText are looked up with OtherText, those above with ButtonText and
// the next four with MessageText. Each kind of text has its own numbering.
constexpr u32 NationsText = 4;
constexpr u32 DifficultyText = 17;
constexpr u32 MultiplayerText = 40;
constexpr u32 CampaignText = 41;
constexpr u32 NationText = 42;
constexpr u32 ModeText = 43;
constexpr u32 DeleteQuestion = 15;
constexpr u32 DeleteFailedMessage = 72;
constexpr u32 SettingsKeptAsideMessage = 74;
constexpr u32 UnlistedSlotsMessage = 78;
constexpr u32 TitleText = 0;
constexpr u32 TitleFlags = 0x90; // centred both ways
constexpr u32 LabelCapacity = 128;
constexpr u32 InfoCapacity = 256;
constexpr u32 CampaignMode = 1;
constexpr u32 QuickMode = 2;
constexpr u32 HotSeatMode = 3;

const char16_t* OrEmpty(const char16_t* text)
{
    return text ? text : u"";
}

// The text cut to the capacity of the fixed buffers the labels and cards are made in.
std::u16string Cut(std::u16string text, u32 capacity)
{
    // One place is kept for the terminating zero: with a capacity of 128, a text of 127 characters
    // stays whole and one of 128 loses its last.
    if (text.size() >= capacity)
        text.resize(capacity - 1);
    return text;
}

f32 RowY(i32 designY)
{
    return GLayerManager::Instance()->ViewTopEdge() + DesignY(designY);
}

bool MenusOpen()
{
    // Exists is asked first, so that Instance is not called when there is no manager.
    return ContextMenuManager::Exists() && ContextMenuManager::Instance()->IsOpen();
}
} // namespace

SlotSelectionScreen::SlotSelectionScreen(u32 mode) : mode_(mode)
{
    // Set on construction, before any slot is shown or a set-up screen is pushed.
    GameModeSettings::Instance()->SetGameMode(mode);
}

SlotSelectionScreen::~SlotSelectionScreen()
{
    Unload();
    // Null after Deactivate; still set if the screen is destroyed while active.
    delete background_;
}

bool SlotSelectionScreen::IsEmpty(u8 slot)
{
    return GameModeSettings::Instance()->SlotCampaignId(slot) == GameModeSettings::NoCampaign;
}

std::u16string SlotSelectionScreen::SlotLabel(u8 slot)
{
    const GameTexts* texts = GameTexts::Instance();
    const GameModeSettings* settings = GameModeSettings::Instance();
    if (IsEmpty(slot))
        return Cut(OrEmpty(texts->ButtonText(EmptySlotText)), LabelCapacity);
    const u32 kind = settings->SlotGameMode(slot) == CampaignMode ? CampaignText : MultiplayerText;
    // Reached only for a filled slot, because the NoCampaign mark is not a campaign that could be
    // named.
    const u8 campaign = static_cast<u8>(settings->SlotCampaignId(slot));
    return Cut(Ostrel::FormatWide(u"%ls: %ls", OrEmpty(texts->OtherText(kind)), OrEmpty(texts->CampaignName(campaign))),
               LabelCapacity);
}

// Meant for a slot that holds a game; ShowSlotInfo checks this before calling. A campaign names
// one nation, the other modes name both human players.
std::u16string SlotSelectionScreen::SlotInfoText(u8 slot)
{
    const GameTexts* texts = GameTexts::Instance();
    const GameModeSettings* settings = GameModeSettings::Instance();
    const char16_t* campaign = OrEmpty(texts->CampaignName(static_cast<u8>(settings->SlotCampaignId(slot))));
    const char16_t* first = OrEmpty(texts->NationName(settings->SlotFirstHumanNation(slot)));
    const std::u16string mode = texts->SlotModeLabel(slot);
    const std::u16string difficulty = texts->SlotOptionLabel(slot);
    std::u16string text;
    if (settings->SlotGameMode(slot) == CampaignMode) {
        text = Ostrel::FormatWide(u"%ls\n\t%ls: %ls\n%ls: %ls\n%ls: %ls\n", campaign, OrEmpty(texts->OtherText(NationText)),
                                  first, OrEmpty(texts->OtherText(ModeText)), mode.c_str(),
                                  OrEmpty(texts->OtherText(DifficultyText)), difficulty.c_str());
    } else {
        // Read only in this branch, as the campaign text has no place for a second nation.
        const char16_t* second = OrEmpty(texts->NationName(settings->SlotSecondHumanNation(slot)));
        text = Ostrel::FormatWide(u"%ls\n\t%ls %ls, %ls\n%ls: %ls\n%ls: %ls\n", campaign,
                                  OrEmpty(texts->OtherText(NationsText)), first, second,
                                  OrEmpty(texts->OtherText(ModeText)), mode.c_str(),
                                  OrEmpty(texts->OtherText(DifficultyText)), difficulty.c_str());
    }
    return Cut(std::move(text), InfoCapacity);
}

void SlotSelectionScreen::Load()
{
    widgets_ = new MenuWidgetGroup();
    // Half the button's width to the left of zero, which centres the column on x = 0.
    const f32 x = -0.5f * GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, ButtonFace).x;
    // The slot number is captured by value; a reference to the loop variable would be dead by the
    // time a button is pressed.
    for (u8 slot = 0; slot < SlotCount; ++slot)
        buttons_[slot] = new MenuButton(x, RowY(FirstRow + RowPitch * slot), [this, slot] { PressSlot(slot); });
    widgets_->SetBackCallback(PopCallback());
    for (MenuButton* button : buttons_)
        widgets_->Add(button);
}

// The buttons are deleted here one by one and the group after them. The nulls let HandleInput and
// MarkedSlot run harmlessly afterwards.
void SlotSelectionScreen::Unload()
{
    for (MenuButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
    delete widgets_;
    widgets_ = nullptr;
}

// Runs again whenever the screen returns to the top, so labels are read anew and a game saved
// meanwhile shows up.
void SlotSelectionScreen::Activate()
{
    BottomMenu* bar = BottomMenu::Instance();
    const GameTexts* texts = GameTexts::Instance();
    bar->SetUpperButton(texts->ButtonText(DetailsButton), BindCallback(this, &SlotSelectionScreen::ShowSlotInfo));
    bar->ShowUpperButton();
    bar->SetMiddleButton(texts->ButtonText(DeleteButton), BindCallback(this, &SlotSelectionScreen::AskDeleteSlot));
    bar->ShowMiddleButton();
    bar->SetCornerButton(texts->ButtonText(BackButton), PopCallback());
    bar->ShowCornerButton();
    if (mode_ == CampaignMode)
        GameModeSettings::Instance()->ClearMultiplayer();
    // Ends a load that was under way when the map covered this screen; otherwise Update would push
    // the map again.
    startState_ = Idle;
    ContextMenuManager::Instance()->SetUp(GLayerManager::Instance()->MainFont());
    background_ = OpenPage(BackgroundIds::Campaign);
    GAtlasManager* atlases = GAtlasManager::Instance();
    for (u8 slot = 0; slot < SlotCount; ++slot) {
        // The label is kept in a member, so the pointer handed to the button stays valid after
        // this loop.
        slotTexts_[slot] = SlotLabel(slot);
        buttons_[slot]->Build(Layer, atlases->MakeSprite(AtlasIds::Interface, ButtonFace, 0),
                              atlases->MakeSprite(AtlasIds::Interface, ButtonFocus, 0), slotTexts_[slot].c_str(),
                              LabelScale);
    }
    GSoundManager::Instance()->PlayMusic(MusicMenu);
    // Removes all marks, but selected_ keeps its value. The details and delete buttons therefore
    // do nothing until a slot is pressed again.
    for (MenuButton* button : buttons_)
        button->SetMarked(0);
    GLayerManager* layers = GLayerManager::Instance();
    title_ = MakeMenuText(texts->MenuText(TitleText), {layers->ViewLeft(), RowY(10), layers->ViewWidth(), DesignY(20)},
                          TitleFlags, {255, 255, 255, 255});
    layers->AddNode(Layer, title_.Get());
    // Comes last, so that the messages appear over a finished page.
    TellSettingsKeptAside();
}

void SlotSelectionScreen::TellSettingsKeptAside()
{
    SaveGameManager* saves = SaveGameManager::Instance();
    // Both lists of names are fetched before the first message is shown, and an empty one produces
    // no dialog.
    const std::pair<u32, std::string> told[] = {{SettingsKeptAsideMessage, saves->TakeSettingsKeptAs()},
                                                {UnlistedSlotsMessage, saves->TakeUnlistedSlotFiles()}};
    for (const auto& [message, names] : told) {
        if (names.empty())
            continue;
        std::u16string wide;
        // The names arrive as UTF-8 and have to be widened before they can be put into the
        // message.
        Ostrel::Utf8ToWideString(names.c_str(), wide);
        const std::u16string text = GameTexts::Instance()->MessageText(message, wide.c_str());
        RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {},
                                       {}, 0);
    }
}

void SlotSelectionScreen::Deactivate()
{
    // The title has to leave the layer while the pointer is still held.
    GLayerManager::Instance()->RemoveNode(Layer, title_.Get());
    title_ = nullptr;
    delete background_;
    background_ = nullptr;
    for (MenuButton* button : buttons_)
        button->ReleaseGraphics();
    ClosePage(MenuAtlas);
    // Open menus are closed before the manager is reset.
    ContextMenuManager::Instance()->CloseAll();
    ContextMenuManager::Instance()->Reset();
}

bool SlotSelectionScreen::HandleInput()
{
    // An open menu takes the input, so the slot buttons under it do not react to the same press.
    if (!widgets_ || MenusOpen())
        return false;
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

void SlotSelectionScreen::Update()
{
    // Lets one update pass between the request and the push, which gives the notice a chance to be
    // drawn before the map is created.
    if (startState_ == NoticeRequested) {
        startState_ = PushMap;
        return;
    }
    if (startState_ != PushMap)
        return;
    // The state stays until the next Activate; the map on top keeps this screen from updating.
    const u32 campaign = GameModeSettings::Instance()->SlotCampaignId(selected_);
    GameStateManager::Instance()->Push(new CampaignMapScreen(GameModeSettings::CampaignDataName(campaign), true));
}

// Gives the first marked slot. Null buttons are skipped, so after Unload the answer is NoSlot.
u8 SlotSelectionScreen::MarkedSlot() const
{
    for (u8 slot = 0; slot < SlotCount; ++slot)
        if (buttons_[slot] && buttons_[slot]->IsMarked())
            return slot;
    return NoSlot;
}

void SlotSelectionScreen::PressSlot(u8 slot)
{
    // A second press on the selected slot chooses it. Slot 0 must carry its mark too: with
    // selected_ at 0 and nothing marked, a press on slot 0 only marks it.
    if (selected_ == slot && (slot != 0 || MarkedSlot() == 0)) {
        ChooseSlot();
        return;
    }
    selected_ = slot;
    // All marks are cleared before the new one is set, so at most one slot is marked.
    for (MenuButton* button : buttons_)
        button->SetMarked(0);
    buttons_[slot]->SetMarked(1);
    // An empty slot has no details to look at first, so one press goes straight to the set-up
    // screen.
    if (IsEmpty(slot))
        ChooseSlot();
}

void SlotSelectionScreen::ChooseSlot()
{
    GameModeSettings* settings = GameModeSettings::Instance();
    const u8 slot = selected_;
    if (IsEmpty(slot)) {
        // These settings are written before the set-up screen is constructed, so it can already
        // read them.
        settings->SetLoadingSavedGame(false);
        settings->SetCurrentSlot(slot);
        PushSetUpScreen();
        return;
    }
    // A game saved in another mode stays marked but does not start from this screen.
    if (settings->SlotGameMode(slot) != mode_)
        return;
    settings->SetGameType(mode_ == QuickMode ? 1 : 0);
    settings->LoadSlotOptions(slot, true);
    settings->SetLoadingSavedGame(true);
    settings->SetCurrentSlot(slot);
    settings->SetCampaignId(settings->SlotCampaignId(slot));
    ShowLoadingNotice();
    // Nothing is pushed here; Update takes over from this state.
    startState_ = NoticeRequested;
}

// A mode other than the three known ones pushes nothing.
void SlotSelectionScreen::PushSetUpScreen()
{
    GameStateManager* stack = GameStateManager::Instance();
    if (mode_ == CampaignMode)
        stack->Push(new LargeCampaignScreen());
    else if (mode_ == QuickMode)
        stack->Push(new QuickCampaignScreen());
    else if (mode_ == HotSeatMode)
        stack->Push(new MultiCampaignScreen());
}

void SlotSelectionScreen::ShowLoadingNotice()
{
    BusyStateNotifier::Instance()->Show(u"Loading...",
                                        GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, BusyIconFrame, 0));
}

void SlotSelectionScreen::ShowSlotInfo()
{
    const u8 marked = MarkedSlot();
    // A slot whose stored mode is 0 has no game to describe.
    if (marked == NoSlot || marked != selected_ || GameModeSettings::Instance()->SlotGameMode(marked) == 0)
        return;
    const std::u16string text = SlotInfoText(marked);
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {}, 0);
}

void SlotSelectionScreen::AskDeleteSlot()
{
    const u8 marked = MarkedSlot();
    // Nothing to delete in an empty slot.
    if (marked == NoSlot || marked != selected_ || IsEmpty(marked))
        return;
    const std::u16string text = GameTexts::Instance()->MessageText(DeleteQuestion);
    // The deletion hangs on the dialog's callback, so nothing is removed by asking alone.
    RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 1,
                                   BindCallback(this, &SlotSelectionScreen::DeleteMarkedSlot), {}, 0);
}

void SlotSelectionScreen::DeleteMarkedSlot()
{
    // Looked up again, since the dialog's answer comes later than the question.
    const u8 marked = MarkedSlot();
    if (marked == NoSlot)
        return;
    GameModeSettings* settings = GameModeSettings::Instance();
    // Copied by value before the deletion, so the old description is still at hand when it fails.
    const GameModeSettings::SlotDescription kept = settings->Slot(marked);
    if (!SaveGameManager::Instance()->DeleteSlot(marked)) {
        // The file on disk still lists the game: so does the screen.
        settings->SetSlot(marked, kept);
        const std::u16string text = GameTexts::Instance()->MessageText(DeleteFailedMessage);
        RUSureDialog::Instance()->Show(new BasicTextCard(text.c_str(), GLayerManager::Instance()->MainFont()), 0, {}, {},
                                       0);
        return;
    }
    // Only this label has changed, so the page is not rebuilt. Mark and selection stay, and
    // another press on the slot starts a new game there.
    slotTexts_[marked] = SlotLabel(marked);
    buttons_[marked]->SetText(slotTexts_[marked].c_str());
}
