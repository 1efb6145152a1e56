/*
 * Turns the input state recorded between frames into events for device 0, in a fixed order:
 * pointer, wheel, keys, then mouse buttons. The pointer goes first so that key and button
 * listeners receive this frame's position.
 */
#include "input/InputManagerWin.h"

#include <SDL.h>
#include <cstdlib>

namespace Ostrel {

InputManagerWin::InputManagerWin(SDL_Window* window) : window_(window)
{
    CreateDevices(1);
    ready_ = 1;
}

InputManagerWin::~InputManagerWin()
{
    ready_ = 0;
}

void InputManagerWin::PointerAt(f32 x, f32 y)
{
    lastX_ = x;
    lastY_ = y;
    pointerInside_ = true;
}

void InputManagerWin::Update()
{
    if (!enabled_ || !ready_)
        return;
    DispatchPointer();
    DispatchWheel();
    DispatchStates(keyStates_, 256, 0);
    DispatchStates(buttonStates_, 8, FirstButtonKey);
}

void InputManagerWin::DispatchPointer()
{
    // The pointer position comes from the window's own pointer messages, which the window system
    // sends for every move over the client area and once when the pointer leaves it.
    int w = 0;
    int h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    const bool inside = pointerInside_ && lastX_ >= 0 && lastX_ < w && lastY_ >= 0 && lastY_ < h;
    // Shifts the origin from the top left corner to the centre: in an 800 x 600 window, (0, 0)
    // becomes (-400, -300). It is sent each frame while the pointer is inside, moved or not.
    // Without a window both sizes are 0, so the pointer counts as outside.
    if (inside)
        DispatchPointerMoved(0, lastX_ - 0.5f * static_cast<f32>(w), lastY_ - 0.5f * static_cast<f32>(h));
    else
        DispatchPointerLeft(0);
}

void InputManagerWin::DispatchWheel()
{
    if (std::abs(wheel_) <= WheelNotch)
        return;
    if (wheel_ > 0) {
        DispatchKeyPressed(0, WheelUpKey);
        wheel_ -= WheelNotch;
    } else {
        DispatchKeyPressed(0, WheelDownKey);
        wheel_ += WheelNotch;
    }
}

void InputManagerWin::DispatchStates(std::array<u8, 256>& states, u32 count, u32 firstRawKey)
{
    for (u32 i = 0; i < count; ++i) {
        // For buttons the indices 0 to 7 become raw keys 212 to 219.
        const u8 rawKey = static_cast<u8>(firstRawKey + i);
        switch (states[i]) {
        case WentDown:
            DispatchKeyPressed(0, rawKey);
            // Advanced after the dispatch, so a press is reported once and the following frames
            // report the key as held.
            states[i] = Held;
            break;
        case Held: DispatchKeyHeld(0, rawKey); break;
        case WentUp:
            DispatchKeyReleased(0, rawKey);
            states[i] = Up;
            break;
        default: break;
        }
    }
}

} // namespace Ostrel
