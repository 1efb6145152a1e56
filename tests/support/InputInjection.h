#pragma once
// Real input for tests: SDL events pushed into the platform layer's queue and taken by the same
// message pump and window procedure the game uses, so that a test walks the player's path. The
// injector puts an input manager on the engine's window (the window of a GlTestScreen, or one of
// its own) and installs it as the engine's and the platform's input manager while it lives.
#include "core/IGame.h"
#include "core/Types.h"
#include "input/InputManagerWin.h"

#include <SDL.h>

namespace testsupport {

class InputInjector {
public:
    // Opens the window with the offscreen driver when no X display is set, and works off what the
    // window system sends about it until the queue falls quiet.
    InputInjector();
    ~InputInjector();
    InputInjector(const InputInjector&) = delete;
    InputInjector& operator=(const InputInjector&) = delete;

    bool Ready() const { return input_ != nullptr; }
    Ostrel::InputManagerWin& Manager() const { return *input_; }

    void KeyDown(SDL_Scancode key) { Key(key, true); }
    void KeyUp(SDL_Scancode key) { Key(key, false); }
    // Pointer at client pixel (x, y) from the top-left.
    void MouseMove(i32 x, i32 y);
    // SDL_BUTTON_LEFT or SDL_BUTTON_RIGHT at client pixel (x, y).
    void ButtonDown(u8 button, i32 x, i32 y) { Button(button, x, y, true); }
    void ButtonUp(u8 button, i32 x, i32 y) { Button(button, x, y, false); }
    // Notches away from the user (up) when positive, toward the user when negative.
    void Wheel(i32 notches);
    // The pointer leaves the window.
    void Leave();

    // Hands every pending message to the window procedure; false when the pump saw the end.
    bool Pump();
    // Pump, then one engine frame for the game: timer, input update, game update and draw.
    bool Frame(Ostrel::IGame& game);
    // Pump, then the engine input update alone (listeners get this frame's events).
    bool InputFrame();

private:
    static void Key(SDL_Scancode key, bool down);
    static void Button(u8 button, i32 x, i32 y, bool down);
    static void Push(SDL_Event event);

    Ostrel::InputManagerWin* input_ = nullptr;
    bool ownDriver_ = false;
};

} // namespace testsupport
