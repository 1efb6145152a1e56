#include "support/InputInjection.h"

#include "support/KeyboardEvents.h"

#include "core/Engine.h"
#include "platform/BaseImpl.h"
#include "platform/Window.h"

#include <cstdlib>

namespace testsupport {

InputInjector::InputInjector()
{
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ownDriver_ = true;
    }
    SDL_Window* window = Ostrel::AcquireWindow();
    if (!window)
        return;
    // One more hold on the OpenGL library, never given back, as the OpenGL test screen keeps: SDL
    // unloads it with the last OpenGL window, and the leak checker at exit could then no longer
    // name (and so suppress) what the driver keeps for the life of the process.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryHeld;
    input_ = new Ostrel::InputManagerWin(window);
    Ostrel::BaseImpl::Instance()->inputManager = input_;
    Ostrel::Engine::Instance().inputManager = input_;
    // What the window system says about the new window (shown, exposed, moved, focus) goes through
    // the pump first, so that the test's own events are not mixed with it.
    SettleWindowEvents();
}

InputInjector::~InputInjector()
{
    if (input_) {
        Ostrel::Engine::Instance().inputManager = nullptr;
        if (Ostrel::BaseImpl::Exists())
            Ostrel::BaseImpl::Instance()->inputManager = nullptr;
        delete input_;
        Ostrel::ReleaseWindow();
    }
    if (ownDriver_)
        unsetenv("SDL_VIDEODRIVER");
}

void InputInjector::Push(SDL_Event event)
{
    SDL_PushEvent(&event);
}

void InputInjector::Key(SDL_Scancode key, bool down)
{
    PushKey(key, down);
}

void InputInjector::MouseMove(i32 x, i32 y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void InputInjector::Button(u8 button, i32 x, i32 y, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void InputInjector::Wheel(i32 notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void InputInjector::Leave()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_LEAVE;
    Push(event);
}

bool InputInjector::Pump()
{
    return PumpUntilEmpty();
}

bool InputInjector::Frame(Ostrel::IGame& game)
{
    if (!Pump())
        return false;
    Ostrel::RunFrame(game);
    return true;
}

bool InputInjector::InputFrame()
{
    if (!Pump())
        return false;
    if (input_)
        input_->Update();
    return true;
}

} // namespace testsupport
