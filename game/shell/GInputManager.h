#pragma once
// The game's single consumer of engine input. It installs the game's key mapping, listens to the
// keys, the two mouse buttons and the pointer, and keeps per-frame summaries that screens and
// widgets poll while they handle input: masks of the game keys pressed and held this frame, the
// pressed, held and released flags of both buttons, the pointer and the last button position in
// world units of the GUI camera. It also owns the game's mouse cursor: a sprite of the cursor atlas
// that follows the pointer, with a text label beside it for tooltips.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "input/InputListeners.h"
#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"

#include <optional>

class Sprite;

// Game input codes (what the game's mapping turns raw keys into).
namespace InputCode {
enum : u8 {
    Up = 1,        // W, Up
    Down = 2,      // S, Down
    Left = 3,      // A, Left; screens turn pages back
    Right = 4,     // D, Right; screens turn pages forward
    Home = 5,
    End = 6,
    PageUp = 7,
    PageDown = 8,
    WheelUp = 9,   // previous entry in lists and menus
    WheelDown = 10, // next entry in lists and menus
    Enter = 11,    // confirm
    Escape = 12,   // back, cancel
    Primary = 66,  // left mouse button
    Secondary = 67, // right mouse button
    Analog = 68,   // accepted by OnAnalog only; nothing produces it
};
} // namespace InputCode

// Frames of the cursor atlas.
namespace CursorFrames {
enum : u8 {
    OwnArmy = 0,
    Blocked = 1,
    Building = 2,
    EmptySlot = 3,
    Spare = 4,
    OwnCity = 5,
    Attack = 6,
    KnownForeign = 7,
    Move = 8,
    UnknownForeign = 9,
    Pointer = 10, // the default
    RangedAttack = 11,
};
} // namespace CursorFrames

class GInputManager : public Ostrel::Singleton<GInputManager>,
                      public Ostrel::IKeyListener,
                      public Ostrel::IAnalogListener,
                      public Ostrel::IPointerListener {
public:
    // Button flags.
    enum : u8 {
        PrimaryPressedFlag = 1,
        PrimaryHeldFlag = 2,
        PrimaryReleasedFlag = 4,
        SecondaryPressedFlag = 8,
        SecondaryHeldFlag = 16,
        SecondaryReleasedFlag = 32,
    };
    static constexpr u8 NoCursorFrame = 255;

    GInputManager() = default;
    // Stops listening to the engine's input manager and takes the mapping back from it.
    ~GInputManager() override;
    GInputManager(const GInputManager&) = delete;
    GInputManager& operator=(const GInputManager&) = delete;

    // Game start-up, once the layer and atlas managers exist: mapping, listeners, cursor.
    void Init();
    // Game shutdown: the cursor sprite, label and scene go.
    void Shutdown();
    // After input has been offered for the frame: the masks and button flags are cleared.
    void ResetFrame();
    // The cursor scene on the renderer's 2D list, last, so that it is drawn above everything.
    void QueueCursor() const;

    bool KeyPressed(u8 code) const { return MaskBit(pressed_, code); }
    bool KeyHeld(u8 code) const { return MaskBit(held_, code); }
    bool AnyKeyPressed() const { return pressed_ != 0; }
    bool AnyKeyActive() const { return (pressed_ | held_) != 0; }
    bool PrimaryPressed() const { return (buttons_ & PrimaryPressedFlag) != 0; }
    bool PrimaryHeld() const { return (buttons_ & PrimaryHeldFlag) != 0; }
    bool PrimaryReleased() const { return (buttons_ & PrimaryReleasedFlag) != 0; }
    bool SecondaryPressed() const { return (buttons_ & SecondaryPressedFlag) != 0; }
    bool SecondaryHeld() const { return (buttons_ & SecondaryHeldFlag) != 0; }
    bool SecondaryReleased() const { return (buttons_ & SecondaryReleasedFlag) != 0; }
    u16 PressedMask() const { return pressed_; }
    u16 HeldMask() const { return held_; }

    // Shows that frame of the cursor atlas as the cursor; nothing when it already shows it.
    void SetCursor(u8 frame);
    // The frame set last; NoCursorFrame until the first SetCursor.
    u8 CursorFrame() const { return cursorFrame_; }
    // A rectangle of the screen in world units (y grows downward).
    struct Area {
        f32 x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    // The tooltip beside the pointer; null or empty clears it.
    void SetCursorLabel(const char16_t* text);
    // The tooltip of what covers the area: it stands under the area (over it where the screen
    // has no room below), level with the pointer, so that it never hides what it explains.
    void SetCursorLabel(const char16_t* text, const Area& explained);
    // The same, over the area: for a screen whose area below holds something the label must not
    // hide.
    void SetCursorLabelAbove(const char16_t* text, const Area& explained);
    // Where the tooltip's plate is drawn (world units); empty while no tooltip shows.
    Area CursorLabelPlate() const;

    Sprite* CursorSprite() const { return cursorSprite_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& CursorLabel() const { return label_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& CursorScene() const { return cursorScene_; }
    const Ostrel::InputMapping& Mapping() const { return mapping_; }

    void OnKeyPressed(u8 code, Ostrel::PointerState* state) override;
    void OnKeyHeld(u8 code, Ostrel::PointerState* state) override;
    void OnKeyReleased(u8 code, Ostrel::PointerState* state) override;
    void OnPointerMoved(Ostrel::PointerState* state) override;
    void OnPointerLeft() override;
    // Accepts the analog channel (68) only; nothing in the game produces or reads it.
    void OnAnalog(u8, f32, f32, u32) override {}

    // World units: the pointer at the last move, and at the last button event of any phase.
    Ostrel::Vector2 pointerPosition;
    Ostrel::Vector2 pressPosition;

private:
    static bool MaskBit(u16 mask, u8 code) { return ((static_cast<u32>(mask) >> (code % 32)) & 1) != 0; }
    static void SetMaskBit(u16& mask, u8 code);
    // code 66 sets primaryFlag, 67 secondaryFlag (both with the press position); other codes the
    // mask bit when a mask is given.
    void OnKey(u8 code, const Ostrel::PointerState* state, u8 primaryFlag, u8 secondaryFlag, u16* mask);
    void BuildMapping();
    void Listen();
    void StopListening();
    void PlaceLabel();
    void KeepLabelOnScreen();
    // The label's glyphs as drawn; empty when it shows nothing.
    Area LabelInk();
    void FitPlate();

    Ostrel::InputMapping mapping_;
    u16 pressed_ = 0;
    u16 held_ = 0;
    u8 buttons_ = 0;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> cursorScene_;
    Sprite* cursorSprite_ = nullptr;
    u8 cursorFrame_ = NoCursorFrame;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    // The dark plate the label stands on, drawn just under it.
    Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D> plate_;
    // What the shown tooltip explains; none for a label that follows the pointer.
    std::optional<Area> explained_;
    bool labelAbove_ = false;
    // The engine input manager listened to (null while not listening).
    Ostrel::InputManager* listenedTo_ = nullptr;
};

// The rectangle a laid-out text's glyphs cover as drawn (world units); empty when it shows none.
GInputManager::Area TextInkArea(Ostrel::Graphics2D::String2D& text);
