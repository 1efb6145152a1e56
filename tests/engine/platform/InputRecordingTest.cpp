/*
 * Checks the way of input from window events to listener calls, in two halves. The first sends
 * ready-made window messages to the window procedure, which records key, button and wheel state,
 * and then runs frames that turn this state into pressed, held and released events. The second
 * checks the translation of SDL events and key codes, then pushes real SDL events through the
 * message pump. The tests share the platform singleton's input manager pointer and the global
 * window state, so whatever a test changes there has to be put back.
 */
#include "input/InputManagerWin.h"
#include "input/InputMapping.h"
#include "platform/BaseImpl.h"
#include "platform/MessagePump.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/WindowProcedure.h"
#include "support/InputInjection.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// Logs the phase and the mapped code, not the virtual key, so two keys mapped to one code look
// alike here.
class KeyLog : public Ostrel::IKeyListener {
public:
    explicit KeyLog(Log& log) : log_(log) {}
    void OnKeyPressed(u8 code, Ostrel::PointerState*) override { log_.push_back("pressed " + std::to_string(code)); }
    void OnKeyHeld(u8 code, Ostrel::PointerState*) override { log_.push_back("held " + std::to_string(code)); }
    void OnKeyReleased(u8 code, Ostrel::PointerState*) override { log_.push_back("released " + std::to_string(code)); }

private:
    // A reference, so the events land in the fixture's own log, which Frame() clears and returns.
    Log& log_;
};

// The window procedure records into the platform singleton's input manager; frames turn the
// records into listener events.
class InputRecording : public testing::Test {
protected:
    void SetUp() override
    {
        // The window procedure takes no manager as argument and finds it through the singleton, so
        // this must be set before the first Send.
        Ostrel::BaseImpl::Instance()->inputManager = &input_;
        input_.mapping = &mapping_;
        // Up and 'W' share code 1. Mouse buttons and wheel directions have key numbers of their
        // own and go through the same mapping as the keyboard.
        mapping_.MapKey(Ostrel::VirtualKey::Up, 1);
        mapping_.MapKey('W', 1);
        mapping_.MapKey(Ostrel::VirtualKey::Return, 11);
        mapping_.MapKey(Ostrel::InputManagerWin::FirstButtonKey, 66);
        mapping_.MapKey(Ostrel::InputManagerWin::WheelUpKey, 9);
        mapping_.MapKey(Ostrel::InputManagerWin::WheelDownKey, 10);
        for (u8 code : {1, 9, 10, 11, 66})
            input_.AddKeyListener(0, code, &listener_);
    }
    // The manager dies with the fixture while the singleton lives on, so the pointer must not stay
    // behind.
    void TearDown() override { Ostrel::BaseImpl::Instance()->inputManager = nullptr; }

    static void Send(Ostrel::WindowMessage::Type type, u32 key = 0, i32 wheel = 0)
    {
        Ostrel::WindowMessage message;
        message.type = type;
        message.virtualKey = key;
        message.wheelDelta = wheel;
        Ostrel::WindowProcedure(message);
    }
    // Runs one frame and returns only its events. The copy stays as it is when a later frame
    // clears the log.
    Log Frame()
    {
        log_.clear();
        input_.Update();
        return log_;
    }

    // Declared before the listener, which is built with a reference to it.
    Log log_;
    KeyLog listener_{log_};
    Ostrel::InputMapping mapping_;
    Ostrel::InputManagerWin input_{nullptr};
};

TEST_F(InputRecording, HeldKeyPressesOnceThenHoldsEveryFrameThenReleases)
{
    using Ostrel::WindowMessage;
    Send(WindowMessage::KeyDown, Ostrel::VirtualKey::Up);
    EXPECT_EQ(Frame(), (Log{"pressed 1"}));
    // Auto-repeat sends more key-downs for a held key: they change nothing.
    Send(WindowMessage::KeyDown, Ostrel::VirtualKey::Up);
    EXPECT_EQ(Frame(), (Log{"held 1"}));
    EXPECT_EQ(Frame(), (Log{"held 1"}));
    Send(WindowMessage::KeyUp, Ostrel::VirtualKey::Up);
    // A release is reported in one frame only; the next frame is empty.
    EXPECT_EQ(Frame(), (Log{"released 1"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(InputRecording, PressAndReleaseWithinOneFrameIsSeenAsReleased)
{
    using Ostrel::WindowMessage;
    Send(WindowMessage::KeyDown, Ostrel::VirtualKey::Return);
    Send(WindowMessage::KeyUp, Ostrel::VirtualKey::Return);
    // One state is kept per key, so the key-up overwrites the key-down before a frame has seen it.
    // The listener gets a release without a press before it.
    EXPECT_EQ(input_.KeyState(Ostrel::VirtualKey::Return), Ostrel::InputManagerWin::WentUp);
    EXPECT_EQ(Frame(), (Log{"released 11"}));
}

TEST_F(InputRecording, ButtonsKeysAndUnmappedKeys)
{
    using Ostrel::WindowMessage;
    Send(WindowMessage::LeftButtonDown);
    Send(WindowMessage::KeyDown, 'W');
    Send(WindowMessage::KeyDown, 'Q'); // not mapped: no event of any phase
    // The button message was sent first, yet code 1 comes first: events of one frame do not follow
    // the order of arrival.
    EXPECT_EQ(Frame(), (Log{"pressed 1", "pressed 66"}));
    Send(WindowMessage::LeftButtonUp);
    Send(WindowMessage::KeyUp, 'Q');
    // No key-up came for 'W', so it goes on as held while the button is released.
    EXPECT_EQ(Frame(), (Log{"held 1", "released 66"}));
}

TEST_F(InputRecording, WheelNeedsMoreThanOneNotchAndGivesOneEventPerFrame)
{
    using Ostrel::WindowMessage;
    // One notch is 120, and an event needs a total beyond that. The second notch makes 240, which
    // gives one event and leaves 120.
    Send(WindowMessage::MouseWheel, 0, 120);
    EXPECT_EQ(Frame(), Log{});
    Send(WindowMessage::MouseWheel, 0, 120);
    EXPECT_EQ(Frame(), (Log{"pressed 9"}));
    EXPECT_EQ(input_.WheelAccumulator(), 120);
    // The remaining 120 and -480 make -360. The next two frames each give an event and take the
    // total to -240 and then -120, which is not beyond the limit, so the third frame is silent.
    Send(WindowMessage::MouseWheel, 0, -480);
    EXPECT_EQ(Frame(), (Log{"pressed 10"}));
    EXPECT_EQ(Frame(), (Log{"pressed 10"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST(WindowTranslation, SdlEventsBecomeWindowsStyleMessages)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    EXPECT_EQ(Ostrel::TranslateSdlEvent(key).virtualKey, static_cast<u32>('A'));
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    EXPECT_EQ(Ostrel::TranslateSdlEvent(key).virtualKey, 0x1Bu);
    key.key.keysym.scancode = SDL_SCANCODE_F4;
    key.key.keysym.mod = KMOD_LALT; // a system key: the game never sees it
    // The event is still a key-down; the Alt modifier alone makes the translation drop it.
    EXPECT_EQ(Ostrel::TranslateSdlEvent(key).type, Ostrel::WindowMessage::None);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    // SDL counts notches while the message counts 120 for each, so -2 becomes -240.
    EXPECT_EQ(Ostrel::TranslateSdlEvent(wheel).wheelDelta, -240);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Ostrel::TranslateSdlEvent(quit).type, Ostrel::WindowMessage::Quit);
}

TEST(VirtualKeys, MapsTheKeysTheGameUses)
{
    struct Case {
        SDL_Scancode scancode;
        u32 key;
    };
    // Expected values are Windows virtual-key codes. Letters and digits equal their ASCII
    // characters, and the application key stands for keys without a mapping, which give 0.
    for (const Case& c : {Case{SDL_SCANCODE_W, 'W'}, Case{SDL_SCANCODE_UP, 0x26}, Case{SDL_SCANCODE_DOWN, 0x28},
                          Case{SDL_SCANCODE_HOME, 0x24}, Case{SDL_SCANCODE_END, 0x23}, Case{SDL_SCANCODE_PAGEUP, 0x21},
                          Case{SDL_SCANCODE_PAGEDOWN, 0x22}, Case{SDL_SCANCODE_RETURN, 0x0D}, Case{SDL_SCANCODE_0, '0'},
                          Case{SDL_SCANCODE_9, '9'}, Case{SDL_SCANCODE_F12, 0x7B}, Case{SDL_SCANCODE_KP_5, 0x65},
                          Case{SDL_SCANCODE_RIGHTBRACKET, 0xDD}, Case{SDL_SCANCODE_APPLICATION, 0}})
        EXPECT_EQ(Ostrel::VirtualKeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

// The real window and pump, with SDL events pushed into the same queue the game reads.
class MessagePumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        injector_ = std::make_unique<testsupport::InputInjector>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // injector that is not ready.
        ASSERT_TRUE(injector_->Ready());
        input_ = &injector_->Manager();
    }
    void TearDown() override { injector_.reset(); }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. SDL copies the event, so the local one may go out of scope.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // Pumps until no message is pending; false as soon as the pump reports the end.
    bool PumpUntilEmpty() { return injector_->Pump(); }

    std::unique_ptr<testsupport::InputInjector> injector_;
    // Points into the injector and is of no use once TearDown has reset it.
    Ostrel::InputManagerWin* input_ = nullptr;
};

TEST_F(MessagePumpTest, PushedEventsReachTheInputState)
{
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Push(down);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    Push(wheel);
    EXPECT_TRUE(PumpUntilEmpty());
    EXPECT_EQ(input_->KeyState(Ostrel::VirtualKey::Return), Ostrel::InputManagerWin::WentDown);
    // One SDL notch is recorded as 120, which is not yet enough for a wheel event.
    EXPECT_EQ(input_->WheelAccumulator(), 120);
}

TEST_F(MessagePumpTest, ClosingTheWindowEndsThePump)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // The event carries the id of the real window, as a close event from the system would.
    close.window.windowID = SDL_GetWindowID(Ostrel::Window().handle);
    Push(close);
    EXPECT_FALSE(PumpUntilEmpty());
    EXPECT_EQ(Ostrel::Window().running, 0);
    // The window state is global, so it is set back to running for the tests that follow.
    Ostrel::Window().running = 1;
}

TEST_F(MessagePumpTest, MinimisingStopsFramesUntilRestored)
{
    SDL_Event minimise{};
    minimise.type = SDL_WINDOWEVENT;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimise);
    PumpUntilEmpty();
    EXPECT_EQ(Ostrel::Window().active, 0);
    // A copy of the first event with only the kind of window event changed.
    SDL_Event restore = minimise;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(restore);
    // An inactive window waits for the next message, which is there already.
    PumpUntilEmpty();
    EXPECT_EQ(Ostrel::Window().active, 1);
}

} // namespace
