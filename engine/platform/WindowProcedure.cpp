/*
 * Carries input and window events from SDL to the engine in two stages. Translation reduces an SDL
 * event to a window message, with type None for what the engine ignores. The procedure then
 * updates the shared window flags, sends size and focus changes to the game, or hands the rest to
 * the input manager. Shutdown takes two passes: a close or destroy message clears the running flag
 * and posts a quit message, and that later message makes the procedure return false.
 */
#include "platform/WindowProcedure.h"

#include "core/Engine.h"
#include "core/IGame.h"
#include "input/InputManagerWin.h"
#include "platform/BaseImpl.h"
#include "platform/SdlVideo.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <SDL.h>

namespace Ostrel {
namespace {
void SendToGame(const Event& event)
{
    // Events are dropped while no game is set.
    if (IGame* game = Engine::Instance().game)
        game->OnEvent(event);
}

void SendResized(const WindowMessage& message)
{
    // Width is element 0 and height element 1. The array is a local and lasts only until OnEvent
    // has returned.
    const u32 size[2] = {static_cast<u32>(message.width), static_cast<u32>(message.height)};
    SendToGame(Event(Event::Resized, size));
}

WindowMessage Message(WindowMessage::Type type)
{
    WindowMessage message;
    message.type = type;
    return message;
}

WindowMessage KeyMessage(const SDL_KeyboardEvent& key)
{
    // Keys pressed with Alt (and Alt and F10 themselves) are system keys the game never sees.
    const u32 virtualKey = VirtualKeyFromScancode(key.keysym.scancode);
    // F10 has a number from the F1 run, so it has to be excluded by name. The modifier test covers
    // either Alt key and applies to releases as well as presses.
    if (virtualKey == 0 || virtualKey == VirtualKey::F10 || (key.keysym.mod & KMOD_ALT) != 0 ||
        key.keysym.scancode == SDL_SCANCODE_LALT || key.keysym.scancode == SDL_SCANCODE_RALT)
        return Message(WindowMessage::None);
    WindowMessage message = Message(key.type == SDL_KEYDOWN ? WindowMessage::KeyDown : WindowMessage::KeyUp);
    message.virtualKey = virtualKey;
    return message;
}

WindowMessage ButtonMessage(const SDL_MouseButtonEvent& button)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    // Buttons other than left and right leave the type at None, though the position is still
    // filled in.
    WindowMessage message;
    if (button.button == SDL_BUTTON_LEFT)
        message.type = down ? WindowMessage::LeftButtonDown : WindowMessage::LeftButtonUp;
    else if (button.button == SDL_BUTTON_RIGHT)
        message.type = down ? WindowMessage::RightButtonDown : WindowMessage::RightButtonUp;
    message.x = button.x;
    message.y = button.y;
    return message;
}

WindowMessage WindowEventMessage(const SDL_WindowEvent& window)
{
    WindowMessage message;
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: message.type = WindowMessage::Close; break;
    case SDL_WINDOWEVENT_MINIMIZED: message.type = WindowMessage::SizeMinimised; break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message.type = window.event == SDL_WINDOWEVENT_MAXIMIZED ? WindowMessage::SizeMaximised : WindowMessage::SizeRestored;
        // SDL's maximised and restored events carry no size, so the window is asked for its
        // current one in all three cases.
        ClientSize(message.width, message.height);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        message.type = WindowMessage::Activate;
        message.active = window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case SDL_WINDOWEVENT_LEAVE: message.type = WindowMessage::MouseLeave; break;
    default: break;
    }
    return message;
}

InputManagerWin* Input()
{
    // The result is null when there is no BaseImpl or it has no input manager, so callers must
    // test it.
    return BaseImpl::Exists() ? BaseImpl::Instance()->inputManager : nullptr;
}

void RecordInput(const WindowMessage& message, InputManagerWin& input)
{
    // Button 0 is the left one and 1 the right. Types not listed, such as None and ScreenSaver,
    // change nothing.
    switch (message.type) {
    case WindowMessage::KeyDown: input.KeyDown(message.virtualKey); break;
    case WindowMessage::KeyUp: input.KeyUp(message.virtualKey); break;
    case WindowMessage::LeftButtonDown: input.ButtonDown(0); break;
    case WindowMessage::LeftButtonUp: input.ButtonUp(0); break;
    case WindowMessage::RightButtonDown: input.ButtonDown(1); break;
    case WindowMessage::RightButtonUp: input.ButtonUp(1); break;
    case WindowMessage::MouseMove: input.PointerAt(static_cast<f32>(message.x), static_cast<f32>(message.y)); break;
    case WindowMessage::MouseLeave: input.PointerOutside(); break;
    case WindowMessage::MouseWheel: input.AddWheel(message.wheelDelta); break;
    default: break;
    }
}
} // namespace

WindowMessage TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: return Message(WindowMessage::Quit);
    case SDL_WINDOWEVENT: return WindowEventMessage(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return KeyMessage(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return ButtonMessage(event.button);
    case SDL_MOUSEMOTION: {
        WindowMessage message = Message(WindowMessage::MouseMove);
        message.x = event.motion.x;
        message.y = event.motion.y;
        return message;
    }
    case SDL_MOUSEWHEEL: {
        WindowMessage message = Message(WindowMessage::MouseWheel);
        // SDL negates the wheel value under flipped scrolling, and this turns it back. A flipped y
        // of -2 becomes 2 notches, a delta of 240 at 120 per notch.
        const i32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        message.wheelDelta = notches * InputManagerWin::WheelNotch;
        return message;
    }
    default: break;
    }
    // The engine's event type comes from a call, so it is compared after the switch. Any code
    // other than Quit is taken as a destroy request.
    if (event.type == EngineEventType())
        return Message(event.user.code == static_cast<i32>(PostedMessage::Quit) ? WindowMessage::Quit : WindowMessage::Destroy);
    return Message(WindowMessage::None);
}

bool WindowProcedure(const WindowMessage& message)
{
    WindowState& window = Window();
    switch (message.type) {
    case WindowMessage::Quit: return false;
    case WindowMessage::Close: // closing the window destroys it
    case WindowMessage::Destroy:
        window.running = 0;
        // The procedure still returns true for this message; the pump stops when the posted quit
        // message comes round.
        PostMessage(PostedMessage::Quit);
        break;
    case WindowMessage::SizeRestored:
    case WindowMessage::SizeMaximised:
        // A plain size change also sets the flag, and minimising clears it. Gaining or losing the
        // focus leaves it alone and is only reported to the game.
        window.active = 1;
        SendResized(message);
        break;
    case WindowMessage::SizeMinimised: window.active = 0; break;
    case WindowMessage::Activate: SendToGame(Event(message.active ? Event::Activated : Event::Deactivated)); break;
    default:
        // Input is dropped while no input manager exists.
        if (InputManagerWin* input = Input())
            RecordInput(message, *input);
        break;
    }
    return true;
}

} // namespace Ostrel
