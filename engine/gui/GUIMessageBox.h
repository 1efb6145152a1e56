#pragma once
// The engine's own modal message box, drawn with the GUI kit on top of everything at the end of
// each frame and answered with the keyboard: Left and Right move the focus between the buttons,
// Space activates the focused one. While a box is open it takes the keyboard: its own key mapping
// is installed in the input manager and the game's is put back once the box is answered.
//
// One instance, created on first use (construction, then Initialize); the renderer's end of
// frame updates it and the engine's shutdown deletes it.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "gui/IMessageBox.h"
#include "gui/UIButton.h"
#include "gui/UILabel.h"
#include "gui/UIWindowManager.h"
#include "input/InputListeners.h"
#include "scene2d/Font.h"

#include <array>
#include <memory>

namespace Ostrel {

class InputManager;
class InputMapping;

class GUIMessageBox : public IMessageBox,
                      public IKeyListener,
                      public Singleton<GUIMessageBox, Creators::CreateInitialize> {
public:
    // Input codes of the box's mapping.
    static constexpr u8 CodePrevious = 160; // Left
    static constexpr u8 CodeNext = 161;     // Right
    static constexpr u8 CodeActivate = 162; // Space
    // Show's answer when a box is open already or its window is missing.
    static constexpr i32 ShowRefused = 3;
    // The kind with "OK" and "CANCEL"; every other kind shows "OK" alone.
    static constexpr i32 KindOkCancel = 2;
    // The font the box uses when none was given.
    static constexpr const char* DefaultFontName = "font/veravur_font.fnt";
    static constexpr u32 ButtonCount = 3;

    GUIMessageBox();
    // Gives the keyboard back when a box is still open, then deletes the buttons, the window
    // and the styles.
    ~GUIMessageBox() override;

    // Builds the key mapping, the styles, the window "Main", its two labels and the buttons.
    void Initialize();

    // Opens a box: 3 when one is open already or the window is missing, else 0. Takes the
    // keyboard, gives the box's font to the styles, shows "OK" and "CANCEL" for kind 2 and "OK"
    // alone for any other kind, and sets the texts (narrow text, one byte per character). No
    // button has the focus yet: the first Left or Right gives it.
    i32 Show(const char* title, const char* message, u32 option, i32 kind) override;
    // When a box is open: updates and draws its window (queued for this frame's 2D pass); when
    // it was answered, gives the keyboard back and closes. True when no box is open afterwards.
    bool Update() override;
    // CodeActivate activates the focused button, CodePrevious and CodeNext move the focus.
    void OnKeyPressed(u8 code, PointerState* state) override;

    // The font of the texts; when none is set, Show loads DefaultFontName.
    void SetFont(RefPtr<Font> font) { font_ = std::move(font); }
    const RefPtr<Font>& GetFont() const { return font_; }

    bool IsOpen() const { return open_ != 0; }
    bool IsAnswered() const { return answered_ != 0; }
    // Index of the last button activated (0 "OK", 1 "CANCEL"); 3 before any; never reset.
    u32 Result() const { return result_; }

    Gui::UIWindowManager& WindowManager() { return windowManager_; }
    Gui::UIButton* Button(u32 index) const { return buttons_.at(index); }
    Gui::UILabel* MessageLabel() const { return messageLabel_; }
    Gui::UILabel* TitleLabel() const { return titleLabel_; }
    InputMapping* OwnMapping() const { return ownMapping_.get(); }

private:
    static void OnButton(void* box, Gui::UIComponent* button);
    void BuildStyles();
    void BuildWindow();
    void TakeKeyboard();
    void GiveKeyboardBack();
    void GiveFontToStyles();
    void ShowButton(u32 index, f32 x, const char16_t* caption, Gui::UIWindow& window);

    u8 open_ = 0;
    u8 answered_ = 0;
    u32 result_ = 3;
    std::array<Gui::UIButton*, ButtonCount> buttons_{};
    Gui::UILabel* messageLabel_ = nullptr;
    Gui::UILabel* titleLabel_ = nullptr;
    Gui::UIWindowManager windowManager_;
    InputMapping* savedMapping_ = nullptr;
    std::unique_ptr<InputMapping> ownMapping_;
    // The input manager the box took the keyboard from while open.
    InputManager* inputManager_ = nullptr;
    RefPtr<Font> font_;
};

} // namespace Ostrel
