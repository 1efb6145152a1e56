#pragma once
#include "input/InputManager.h"

#include <array>

struct SDL_Window;

namespace Ostrel {

// The desktop input manager: the window procedure records raw key, button, wheel and pointer
// state here; Update turns it into listener events once per frame.
class InputManagerWin : public InputManager {
public:
    // Key and button state bytes.
    enum State : u8 { Up = 0, WentDown = 1, WentUp = 2, Held = 3 };
    static constexpr u8 FirstButtonKey = 212;
    static constexpr u8 WheelUpKey = 220;
    static constexpr u8 WheelDownKey = 221;
    static constexpr i32 WheelNotch = 120;

    explicit InputManagerWin(SDL_Window* window);
    ~InputManagerWin() override;
    void Update() override;

    // Called by the window procedure.
    void KeyDown(u32 virtualKey) { Press(keyStates_[virtualKey & 0xFF]); }
    void KeyUp(u32 virtualKey) { keyStates_[virtualKey & 0xFF] = WentUp; }
    void ButtonDown(u32 button) { Press(buttonStates_[button & 7]); }
    void ButtonUp(u32 button) { buttonStates_[button & 7] = WentUp; }
    void AddWheel(i32 delta) { wheel_ += delta; }
    void PointerAt(f32 x, f32 y);
    void PointerOutside() { pointerInside_ = false; }

    u8 KeyState(u32 virtualKey) const { return keyStates_[virtualKey & 0xFF]; }
    u8 ButtonState(u32 button) const { return buttonStates_[button & 7]; }
    i32 WheelAccumulator() const { return wheel_; }

private:
    static void Press(u8& state)
    {
        if (state != Held)
            state = WentDown;
    }
    void DispatchPointer();
    void DispatchWheel();
    void DispatchStates(std::array<u8, 256>& states, u32 count, u32 firstRawKey);

    u8 ready_ = 0;
    std::array<u8, 256> keyStates_{};
    std::array<u8, 256> buttonStates_{};
    i32 wheel_ = 0;
    f32 lastX_ = 0.0f;
    f32 lastY_ = 0.0f;
    bool pointerInside_ = false;
    SDL_Window* window_;
};

} // namespace Ostrel
