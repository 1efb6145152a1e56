/*
 * Runs a modal box on a window manager of its own, with one window that is built once and filled
 * anew by each Show. Show swaps the input manager's mapping and registers the box as key listener;
 * key codes then become focus moves and clicks, and an activated button reaches OnButton, which
 * stores the result and sets answered_. Update sees that flag, gives the keyboard back and closes
 * the box. BuildStyles has to run before BuildWindow, which looks the styles up by name.
 */
#include "gui/GUIMessageBox.h"

#include "core/Engine.h"
#include "core/Timer.h"
#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "render/AssetLoader.h"

#include <string>

namespace Ostrel {
namespace {

using Gui::UIStyle;

constexpr const char* MainWindow = "Main";
constexpr u8 KeyboardDevice = 0;
// Listeners are added and removed from this one list, so a new code belongs here as well as in
// OnKeyPressed.
constexpr u8 BoxCodes[] = {GUIMessageBox::CodePrevious, GUIMessageBox::CodeNext, GUIMessageBox::CodeActivate};
// The states whose looks the box sets: normal, focused, pressed.
constexpr u32 LookStates[] = {UIStyle::Normal, UIStyle::Focused, UIStyle::Pressed};
// Every part of the box is rebuilt and placed at its next update.
constexpr u32 RebuildAndPlace = Gui::FlagRebuild | Gui::FlagGeometryChanged;

// One byte per character, taken as unsigned (Latin-1); a null text is empty.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    // Without the step through unsigned char, the byte 0xE9 would widen to 0xFFE9 where char is
    // signed.
    for (const char* c = text; c && *c; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

// The manager takes ownership of the new style, so the reference is fetched back by name.
UIStyle& AddStyle(Gui::UIWindowManager& manager, const char* name)
{
    manager.AddStyle(std::make_unique<UIStyle>(name));
    return *manager.FindStyle(name);
}

} // namespace

GUIMessageBox::GUIMessageBox() = default;

GUIMessageBox::~GUIMessageBox()
{
    if (open_)
        GiveKeyboardBack();
    Gui::UIWindow* window = windowManager_.FindWindow(MainWindow);
    // The window holds only the buttons the last Show attached, so the box deletes all of them
    // itself. Attached ones are removed first, so that the window keeps no pointer to a deleted
    // button.
    for (Gui::UIButton*& button : buttons_) {
        if (window && button && window->HasChild(button))
            window->RemoveChild(button);
        delete button;
        button = nullptr;
    }
    font_ = nullptr;
}

void GUIMessageBox::Initialize()
{
    // Only keys that fit the mapping's one-byte raw keys: wider ones would be cut to their low
    // byte and answer the box from unrelated keys (letters, Tab).
    ownMapping_ = std::make_unique<InputMapping>();
    ownMapping_->MapKey(37, CodePrevious); // Left
    ownMapping_->MapKey(39, CodeNext);     // Right
    ownMapping_->MapKey(32, CodeActivate); // Space
    BuildStyles();
    BuildWindow();
}

void GUIMessageBox::BuildStyles()
{
    struct StyleLook {
        const char* name;
        Colour backgrounds[3];
    };
    const StyleLook looks[] = {
        {"window", {{100, 100, 200, 170}, {100, 100, 200, 170}, {100, 100, 200, 170}}},
        {"title", {{100, 100, 200, 255}, {100, 100, 200, 255}, {100, 100, 200, 255}}},
        {"button", {{200, 200, 200, 100}, {250, 250, 200, 150}, {200, 250, 250, 150}}},
    };
    for (const StyleLook& look : looks) {
        UIStyle& style = AddStyle(windowManager_, look.name);
        for (int i = 0; i < 3; ++i)
            style.EnsureMaterial(LookStates[i]).background = look.backgrounds[i];
    }
    // Captions turn from black to red while the button is focused or pressed. Only the button
    // style gets text colours here.
    UIStyle& button = *windowManager_.FindStyle("button");
    button.EnsureTextStyle(UIStyle::Normal).colour = {0, 0, 0, 255};
    button.EnsureTextStyle(UIStyle::Focused).colour = {255, 0, 0, 255};
    button.EnsureTextStyle(UIStyle::Pressed).colour = {255, 0, 0, 255};
}

void GUIMessageBox::BuildWindow()
{
    // Centred on the screen in world units.
    auto* window = new Gui::UIWindow(MainWindow, -0.45f, -0.25f, 0.9f, 0.5f);
    window->SetStyle(windowManager_.FindStyle("window"));
    window->SetFlags(RebuildAndPlace | Gui::FlagShown | Gui::FlagAppearanceChanged);
    windowManager_.AddWindow(window);

    for (Gui::UIButton*& button : buttons_) {
        button = new Gui::UIButton(0.6f, 0.85f, 0.2f, 0.1f);
        button->ClearFlags(Gui::FlagShown);
        button->LoseFocus();
        button->SetStyle(windowManager_.FindStyle("button"));
        button->SetFlags(RebuildAndPlace);
        // The box is passed as a raw pointer, which holds because the box deletes its buttons
        // before it goes away.
        button->SetCallback(Gui::EventActivated, this, &GUIMessageBox::OnButton);
    }

    // The message wraps at the window's inner width and stays above the buttons.
    messageLabel_ = new Gui::UILabel(0.05f, 0.2f, 0.9f, 0.6f);
    messageLabel_->SetFlags(Gui::FlagShown);
    messageLabel_->alignment = Gui::UIText::AlignWrap | Gui::UIText::AlignTop;
    window->AddChild(messageLabel_);
    messageLabel_->SetStyle(windowManager_.FindStyle("window"));
    messageLabel_->SetFlags(RebuildAndPlace);

    // The parts share the window's height without overlap: title 0.01 to 0.19, message 0.2 to 0.8,
    // buttons 0.85 to 0.95.
    titleLabel_ = new Gui::UILabel(0.05f, 0.01f, 0.9f, 0.18f);
    titleLabel_->SetFlags(Gui::FlagShown);
    window->AddChild(titleLabel_);
    titleLabel_->SetStyle(windowManager_.FindStyle("title"));
    titleLabel_->SetFlags(RebuildAndPlace);
}

i32 GUIMessageBox::Show(const char* title, const char* message, u32 /*option*/, i32 kind)
{
    if (open_)
        return ShowRefused;
    // Checked before the keyboard is taken, so that a refused box leaves the game's mapping.
    Gui::UIWindow* window = windowManager_.FindWindow(MainWindow);
    if (!window)
        return ShowRefused;
    TakeKeyboard();
    GiveFontToStyles();

    // Every button is detached first, so that CANCEL from an earlier box does not stay in one that
    // shows OK alone. The third button is not attached for any kind.
    for (Gui::UIButton* button : buttons_) {
        button->ClearFlags(Gui::FlagShown);
        button->LoseFocus();
        button->SetFlags(Gui::FlagRebuild);
        window->RemoveChild(button);
    }
    // Buttons are 0.3 wide, so the pair covers 0.25 to 0.55 and 0.65 to 0.95, while a single one
    // at 0.35 ends at 0.65 and sits in the middle.
    if (kind == KindOkCancel) {
        ShowButton(0, 0.25f, u"OK", *window);
        ShowButton(1, 0.65f, u"CANCEL", *window);
    } else {
        // A box needs a button to be answerable from the keyboard.
        ShowButton(0, 0.35f, u"OK", *window);
    }

    messageLabel_->SetText(Widen(message).c_str());
    titleLabel_->SetText(Widen(title).c_str());
    windowManager_.SetActiveWindow(-1);
    window->LoseFocus();
    open_ = 1;
    // Closing leaves answered_ at 1, and without this reset the new box would close at its first
    // Update.
    answered_ = 0;
    return 0;
}

// Expects the button to be detached, as the loop in Show leaves it, because it is added to the
// window again here.
void GUIMessageBox::ShowButton(u32 index, f32 x, const char16_t* caption, Gui::UIWindow& window)
{
    Gui::UIButton& button = *buttons_[index];
    button.SetFlags(Gui::FlagShown);
    button.SetPlace(x, 0.85f);
    button.SetDimensions(0.3f, 0.1f);
    button.SetText(caption);
    window.AddChild(&button);
}

// Runs at each Show, so a font set between two boxes reaches the styles with the next one. When
// the default font fails to load, font_ stays null and the load is tried again next time.
void GUIMessageBox::GiveFontToStyles()
{
    if (!font_) {
        RefPtr<Font> font = AssetLoader::Instance()->Load<Font>(DefaultFontName);
        if (font && font->IsLoaded())
            font_ = font;
    }
    for (const char* name : {"window", "title", "button"}) {
        if (UIStyle* style = windowManager_.FindStyle(name)) {
            for (u32 state : LookStates)
                style->EnsureTextStyle(state).font = font_;
        }
    }
}

void GUIMessageBox::TakeKeyboard()
{
    inputManager_ = Engine::Instance().inputManager;
    // Without an input manager the box still opens, but no key reaches it.
    if (!inputManager_)
        return;
    // The game's mapping is only borrowed: the pointer is kept and has to stay valid until
    // GiveKeyboardBack installs it again.
    savedMapping_ = inputManager_->mapping;
    inputManager_->mapping = ownMapping_.get();
    if (inputManager_->DeviceCount() > KeyboardDevice) {
        for (u8 code : BoxCodes)
            inputManager_->AddKeyListener(KeyboardDevice, code, this);
    }
}

void GUIMessageBox::GiveKeyboardBack()
{
    // Only the input manager the keyboard was taken from, and only while it still exists.
    if (inputManager_ && inputManager_ == Engine::Instance().inputManager) {
        if (inputManager_->DeviceCount() > KeyboardDevice) {
            for (u8 code : BoxCodes)
                inputManager_->RemoveKeyListener(KeyboardDevice, code, this);
        }
        inputManager_->mapping = savedMapping_;
    }
    // Forgotten in either case, so that a second call changes nothing and no pointer to a replaced
    // input manager is kept.
    inputManager_ = nullptr;
    savedMapping_ = nullptr;
}

bool GUIMessageBox::Update()
{
    if (open_) {
        const Timer* timer = Engine::Instance().timer;
        // Without a timer the windows are updated with no time passed.
        windowManager_.Update(timer ? timer->GetDelta() : 0.0f);
        windowManager_.Draw();
        // Closing waits for this point because OnButton can run inside OnKeyPressed, where
        // removing listeners would disturb the input manager while it is still delivering the key.
        // The answered box is also drawn once more.
        if (answered_) {
            GiveKeyboardBack();
            open_ = 0;
        }
    }
    return !open_;
}

void GUIMessageBox::OnKeyPressed(u8 code, PointerState* /*state*/)
{
    switch (code) {
    // The point lies far outside the window, which spans -0.45 to 0.45 across, so no button is
    // picked by position and the click goes to the focused one.
    case CodeActivate: windowManager_.Click(2000.0f, 2000.0f); break;
    case CodePrevious: windowManager_.Navigate(Gui::DirectionPrevious); break;
    case CodeNext: windowManager_.Navigate(Gui::DirectionNext); break;
    default: break;
    }
}

// The cast is right only because SetCallback was given a GUIMessageBox pointer; with several base
// classes, a pointer to one of them could have another address.
void GUIMessageBox::OnButton(void* box, Gui::UIComponent* button)
{
    auto& self = *static_cast<GUIMessageBox*>(box);
    for (u32 i = 0; i < ButtonCount; ++i) {
        if (self.buttons_[i] == button)
            self.result_ = i;
    }
    self.answered_ = 1;
}

} // namespace Ostrel
