/*
 * Tests the game's input manager at three depths: by calling its listener methods directly, by
 * sending SDL events down the whole platform path, and by looking at its cursor scene. Keys end up
 * as bits in pressed and held masks that describe a single frame and have to be read before
 * ResetFrame. Pointer events give pixels from the screen's centre, and the manager keeps them in
 * world units, 768 pixels to the unit. The managers are singletons, so every test finishes by
 * deleting them.
 */
#include "core/Engine.h"
#include "input/InputManagerWin.h"
#include "platform/Cursor.h"
#include "platform/VirtualKeys.h"
#include "scene2d/Font.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "support/HeadlessRenderer.h"
#include "support/InputInjection.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Ostrel::RefPtr;

namespace {

// Creates the manager when there is none, so a call after DeleteManagers yields a fresh one that
// has not been initialised.
GInputManager* Input()
{
    return GInputManager::Instance();
}

// May run twice in a row: one test deletes the managers itself and its fixture does so again, so a
// second call must do no harm.
void DeleteManagers()
{
    GInputManager::DeleteInstance();
    GLayerManager::DeleteInstance();
}

TEST(GInputManager, MapsTheGamesKeysToInputCodes)
{
    testsupport::HeadlessRenderer renderer(1024, 768);
    Input()->Init();
    struct Case {
        u32 rawKey;
        u8 code;
    };
    using namespace Ostrel::VirtualKey;
    // Letters and arrows share codes, so W and Up both give 1. A result of 0 means that the key is
    // not mapped, as for Q.
    for (const Case& c : {Case{'W', 1}, Case{Up, 1}, Case{'S', 2}, Case{Down, 2}, Case{'A', 3}, Case{Left, 3},
                          Case{'D', 4}, Case{Right, 4}, Case{Home, 5}, Case{End, 6}, Case{Prior, 7}, Case{Next, 8},
                          Case{220, 9}, Case{221, 10}, Case{Return, 11}, Case{Escape, 12}, Case{212, 66},
                          Case{213, 67}, Case{'Q', 0}, Case{Space, 0}, Case{214, 0}})
        EXPECT_EQ(Input()->Mapping().Translate(static_cast<u8>(c.rawKey)), c.code) << c.rawKey;
    DeleteManagers();
}

TEST(GInputManager, CodesOutsideTheMasksReadAsNothing)
{
    GInputManager* input = Input();
    Ostrel::PointerState pointer;
    // The listener methods are called directly and without Init; recording keys does not depend on
    // it.
    input->OnKeyPressed(InputCode::Escape, &pointer);
    // Bit 20 does not fit into the 16-bit mask, so this press leaves no trace.
    input->OnKeyPressed(20, &pointer);
    EXPECT_TRUE(input->KeyPressed(12));
    EXPECT_TRUE(input->KeyPressed(12 + 32)); // codes are read modulo 32
    EXPECT_FALSE(input->KeyPressed(20));
    EXPECT_EQ(input->PressedMask(), 1u << 12);
    // Analog input sets no bit in either mask.
    input->OnAnalog(InputCode::Analog, 1.0f, 2.0f, 3);
    EXPECT_EQ(input->PressedMask(), 1u << 12);
    EXPECT_EQ(input->HeldMask(), 0u);
    DeleteManagers();
}

// Real input: SDL events through the platform's queue, the pump, the window procedure and the
// engine input manager, on a 1024 x 768 window.
class GInputManagerInput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(injector_.Ready());
        GLayerManager::Instance()->CreateCamera();
        Input()->Init();
    }
    void TearDown() override { DeleteManagers(); }
    // One frame: the events so far reach the listeners; the masks are read, then cleared as the
    // game clears them after offering input.
    struct Seen {
        // Bit n stands for input code n in both masks, so Escape, code 12, shows as 4096.
        u16 pressed;
        u16 held;
        bool primaryPressed, primaryHeld, primaryReleased, secondaryReleased;
        Ostrel::Vector2 press;
    };
    Seen Frame()
    {
        injector_.InputFrame();
        GInputManager* input = Input();
        const Seen seen{input->PressedMask(),    input->HeldMask(),          input->PrimaryPressed(),
                        input->PrimaryHeld(),     input->PrimaryReleased(),   input->SecondaryReleased(),
                        input->pressPosition};
        // Clears only what belongs to one frame. The pointer and press positions survive, and
        // tests read them after Frame has returned.
        input->ResetFrame();
        return seen;
    }

    testsupport::HeadlessRenderer renderer_{1024, 768};
    testsupport::InputInjector injector_;
};

TEST_F(GInputManagerInput, AHeldKeyIsPressedOnceThenHeldEveryFrameUntilReleased)
{
    // This is the only event sent until the release, so the held bit in the frames between comes
    // from the key still being down.
    injector_.KeyDown(SDL_SCANCODE_W);
    Seen frame = Frame();
    // The first frame sets only the pressed bit and later frames only the held bit, so one key is
    // not reported in both masks at once.
    EXPECT_EQ(frame.pressed, 1u << InputCode::Up);
    EXPECT_EQ(frame.held, 0u);
    for (int i = 0; i < 2; ++i) {
        frame = Frame();
        EXPECT_EQ(frame.pressed, 0u);
        EXPECT_EQ(frame.held, 1u << InputCode::Up);
    }
    injector_.KeyUp(SDL_SCANCODE_W);
    frame = Frame();
    // The frame of the release already reads as nothing; keys have no released bit among the
    // values read here.
    EXPECT_EQ(frame.pressed | frame.held, 0u);
    // After the reset a screen's per-frame update sees nothing.
    EXPECT_FALSE(Input()->AnyKeyActive());
}

TEST_F(GInputManagerInput, ArrowsLettersEnterAndEscapeGiveTheirCodes)
{
    struct Case {
        SDL_Scancode key;
        u8 code;
    };
    for (const Case& c : {Case{SDL_SCANCODE_UP, 1}, Case{SDL_SCANCODE_W, 1}, Case{SDL_SCANCODE_DOWN, 2},
                          Case{SDL_SCANCODE_A, 3}, Case{SDL_SCANCODE_RIGHT, 4}, Case{SDL_SCANCODE_PAGEDOWN, 8},
                          Case{SDL_SCANCODE_RETURN, 11}, Case{SDL_SCANCODE_ESCAPE, 12}}) {
        injector_.KeyDown(c.key);
        EXPECT_EQ(Frame().pressed, 1u << c.code) << SDL_GetScancodeName(c.key);
        injector_.KeyUp(c.key);
        // Gives the release a frame of its own. Otherwise a key could still be down in the next
        // case, and W shares its code with the Up key tested just before it.
        Frame();
    }
}

TEST_F(GInputManagerInput, TheWheelNeedsMoreThanOneNotchAndStepsOncePerFrame)
{
    // A single notch is not enough for a step, but it is remembered: the second notch, a frame
    // later, completes it.
    injector_.Wheel(1);
    EXPECT_EQ(Frame().pressed, 0u);
    injector_.Wheel(1);
    EXPECT_EQ(Frame().pressed, 1u << InputCode::WheelUp);
    EXPECT_EQ(Frame().pressed, 0u);
    // Four notches at once give two steps, and these are spread over two frames instead of being
    // merged into one.
    injector_.Wheel(-4);
    EXPECT_EQ(Frame().pressed, 1u << InputCode::WheelDown);
    EXPECT_EQ(Frame().pressed, 1u << InputCode::WheelDown);
    EXPECT_EQ(Frame().pressed, 0u);
}

TEST_F(GInputManagerInput, ThePointerIsInWorldUnitsFromTheScreenCentre)
{
    // The injector counts from the window's upper left corner, so column 768 is 256 pixels right
    // of the centre and row 384 is the centre itself.
    injector_.MouseMove(768, 384);
    Frame();
    EXPECT_FLOAT_EQ(Input()->pointerPosition.x, 256.0f / 768.0f);
    EXPECT_EQ(Input()->pointerPosition.y, 0.0f);
    injector_.MouseMove(0, 0);
    Frame();
    // The corner is 512 pixels left of the centre and 384 above it: -512 / 768 and -384 / 768 =
    // -0.5. Negative y is up.
    EXPECT_FLOAT_EQ(Input()->pointerPosition.x, -512.0f / 768.0f);
    EXPECT_EQ(Input()->pointerPosition.y, -0.5f);
    // The game's cursor follows; the system's is hidden over the window and back outside it.
    EXPECT_EQ(Input()->CursorSprite()->Shape()->GetPosition(), Input()->pointerPosition);
    EXPECT_FALSE(Ostrel::Cursor::Instance()->IsVisible());
    injector_.Leave();
    Frame();
    EXPECT_TRUE(Ostrel::Cursor::Instance()->IsVisible());
    // Outside the window the game's cursor stays at the last known position.
    EXPECT_EQ(Input()->CursorSprite()->Shape()->GetPosition(), Input()->pointerPosition);
}

TEST_F(GInputManagerInput, AClickIsPressedHeldAndReleasedWithThePressPositionFollowing)
{
    injector_.MouseMove(512, 384);
    injector_.ButtonDown(SDL_BUTTON_LEFT, 512, 384);
    Seen frame = Frame();
    EXPECT_TRUE(frame.primaryPressed);
    EXPECT_FALSE(frame.primaryHeld);
    EXPECT_EQ(frame.press, Ostrel::Vector2(0.0f, 0.0f));
    injector_.MouseMove(512 + 96, 384 - 48);
    frame = Frame();
    EXPECT_TRUE(frame.primaryHeld);
    EXPECT_FALSE(frame.primaryPressed);
    // The position follows the pointer while the button is down: 96 / 768 = 0.125 and -48 / 768 =
    // -0.0625.
    EXPECT_EQ(frame.press, Ostrel::Vector2(0.125f, -0.0625f));
    injector_.MouseMove(512 + 192, 384);
    injector_.ButtonUp(SDL_BUTTON_LEFT, 512 + 192, 384);
    // The move and the release fall into the same frame, so the position includes the last move:
    // 192 / 768 = 0.25.
    frame = Frame();
    EXPECT_TRUE(frame.primaryReleased);
    EXPECT_FALSE(frame.primaryHeld);
    EXPECT_EQ(frame.press, Ostrel::Vector2(0.25f, 0.0f));
    injector_.MouseMove(100, 100);
    frame = Frame();
    EXPECT_FALSE(frame.primaryReleased);
    EXPECT_EQ(frame.press, Ostrel::Vector2(0.25f, 0.0f)); // stays where the button went up

    injector_.ButtonDown(SDL_BUTTON_RIGHT, 100, 100);
    Frame();
    injector_.ButtonUp(SDL_BUTTON_RIGHT, 100, 100);
    EXPECT_TRUE(Frame().secondaryReleased);
}

TEST_F(GInputManagerInput, DeletedItNoLongerListens)
{
    // Fetched before the deletion, because the engine's manager outlives the game's and is what
    // has to be checked afterwards.
    Ostrel::InputManager* engineInput = Ostrel::Engine::Instance().inputManager;
    EXPECT_EQ(engineInput->mapping, &Input()->Mapping());
    DeleteManagers();
    // The mapping lives inside the deleted manager, so the engine must not keep its address.
    // Input() is not called from here on, as it would create a new manager.
    EXPECT_EQ(engineInput->mapping, nullptr);
    injector_.KeyDown(SDL_SCANCODE_W);
    injector_.MouseMove(10, 10);
    injector_.InputFrame(); // nothing is called on the deleted manager
    injector_.InputFrame();
}

// The cursor and its label without input: a 1024 x 768 screen with the GUI camera.
class GInputManagerCursor : public testing::Test {
protected:
    void SetUp() override
    {
        GLayerManager::Instance()->CreateCamera();
        Input()->Init();
    }
    void TearDown() override { DeleteManagers(); }
    // The components in drawing order; the last one lies on top.
    const Ostrel::Graphics2D::Scene2D::ComponentList& Scene() const { return Input()->CursorScene()->Components(); }

    testsupport::HeadlessRenderer renderer_{1024, 768};
};

TEST_F(GInputManagerCursor, SettingTheShownFrameKeepsTheSpriteAndAnotherRebuildsItUnderTheLabel)
{
    ASSERT_EQ(Scene().size(), 3u);
    // The label comes last, so neither the cursor nor anything else in the scene covers it.
    EXPECT_EQ(Scene().back().Get(), Input()->CursorLabel().Get());
    Input()->SetCursor(CursorFrames::Pointer);
    // Keeps a reference to the old shape, so its address cannot be reused and the comparisons
    // below tell a kept sprite from a rebuilt one.
    const RefPtr<Ostrel::Graphics2D::Rectangle2D> shown = Input()->CursorSprite()->Shape();
    Input()->SetCursor(CursorFrames::Pointer);
    EXPECT_EQ(Input()->CursorSprite()->Shape(), shown);

    // Moves the pointer away from the centre first, so that a rebuilt sprite left at the origin
    // would be noticed.
    Ostrel::PointerState pointer{1, 100.0f, -50.0f};
    Input()->OnPointerMoved(&pointer);
    Input()->SetCursor(CursorFrames::Attack);
    EXPECT_EQ(Input()->CursorFrame(), CursorFrames::Attack);
    EXPECT_FALSE(Input()->CursorScene()->Contains(shown.Get()));
    ASSERT_EQ(Scene().size(), 3u);
    // The new shape takes the front place of the old one. Appended at the end, it would be drawn
    // over the label.
    EXPECT_EQ(Scene().front().Get(), Input()->CursorSprite()->Shape().Get());
    EXPECT_EQ(Scene().back().Get(), Input()->CursorLabel().Get());
    EXPECT_EQ(Input()->CursorSprite()->Shape()->GetPosition(), Input()->pointerPosition);
    EXPECT_FLOAT_EQ(Input()->pointerPosition.x, 100.0f / 768.0f);
}

// A tooltip stands on its plate, whole on screen at every edge, and the tooltip of an area stands
// beside it: under it, or over it where the screen ends below.
TEST_F(GInputManagerCursor, TheLabelStandsWholeOnItsPlateInsideEveryEdge)
{
    const std::vector<u8> bytes =
        *testsupport::ReadFileBytes(std::string(VELTRUM_FIXTURES) + "/font/layout_font.fnt");
    RefPtr<Ostrel::Font> font = new Ostrel::Font();
    ASSERT_TRUE(font->Load(bytes.data(), static_cast<u32>(bytes.size()), nullptr));
    const RefPtr<Ostrel::Graphics2D::String2D>& label = Input()->CursorLabel();
    // With a font the text has a measurable size, on which both the plate and its place at the
    // edges depend.
    label->SetFont(font);
    GLayerManager* layers = GLayerManager::Instance();
    // A plate without width fails, so a missing one does not count as being on screen. The slack
    // of 0.00001 units is under a hundredth of a pixel and only absorbs rounding.
    const auto inside = [&](const GInputManager::Area& a) {
        return a.width > 0.0f && a.x >= layers->ViewLeft() - 1e-5f && a.x + a.width <= layers->ViewRight() + 1e-5f &&
               a.y >= layers->ViewTopEdge() - 1e-5f && a.y + a.height <= layers->ViewBottomEdge() + 1e-5f;
    };
    // Two areas are apart when they are separated along at least one axis; areas that merely touch
    // count as apart.
    const auto apart = [](const GInputManager::Area& a, const GInputManager::Area& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };

    // In the middle: 10 pixels right of the pointer and 15 up, on its plate.
    Ostrel::PointerState middle{1, 0.0f, 0.0f};
    Input()->OnPointerMoved(&middle);
    Input()->SetCursorLabel(u"AAAA AAAA");
    // Upwards is negative, so 15 pixels up is -15 / 768, about -0.0195.
    EXPECT_EQ(label->GetPosition(), Ostrel::Vector2(layers->PixelsToWorldX(10), layers->PixelsToWorldY(-15)));
    const GInputManager::Area plate = Input()->CursorLabelPlate();
    EXPECT_TRUE(inside(plate));
    // The plate starts left of the text, so the text has a margin on it.
    EXPECT_LT(plate.x, label->GetPosition().x);

    // At each edge and corner the whole plate stays on screen.
    const Ostrel::PointerState edges[] = {{1, 511.0f, 0.0f},    {1, 0.0f, -383.0f}, {1, -512.0f, 0.0f},
                                          {1, 0.0f, 383.0f},    {1, 511.0f, 383.0f}, {1, 511.0f, -383.0f},
                                          {1, -512.0f, 383.0f}};
    for (Ostrel::PointerState at : edges) {
        // Only the pointer moves here and the text stays set, so the move itself has to place the
        // label and its plate anew.
        Input()->OnPointerMoved(&at);
        EXPECT_TRUE(inside(Input()->CursorLabelPlate())) << at.x << "," << at.y;
    }

    // An area's tooltip: under the area, or over it at the bottom edge; never on it.
    const GInputManager::Area areas[] = {
        {layers->PixelsToWorldX(-40), layers->PixelsToWorldY(-20), layers->PixelsToWorldX(80), layers->PixelsToWorldY(40)},
        {layers->PixelsToWorldX(400), layers->ViewBottomEdge() - layers->PixelsToWorldY(30), layers->PixelsToWorldX(112),
         layers->PixelsToWorldY(30)}};
    // The first area is 80 x 40 pixels around the centre, with room below it. The second fills the
    // lower right corner, from column 400 to 512, so its tooltip must go above it and must not run
    // out on the right.
    for (const GInputManager::Area& area : areas) {
        // Puts the pointer in the middle of the area, turned back from world units into pixels.
        Ostrel::PointerState over{1, (area.x + area.width / 2.0f) * 768.0f, (area.y + area.height / 2.0f) * 768.0f};
        Input()->OnPointerMoved(&over);
        Input()->SetCursorLabel(u"AAAA AAAA", area);
        EXPECT_TRUE(inside(Input()->CursorLabelPlate())) << area.x;
        EXPECT_TRUE(apart(Input()->CursorLabelPlate(), area)) << area.x;
    }

    // No text, no plate.
    Input()->SetCursorLabel(nullptr);
    EXPECT_EQ(label->Length(), 0u);
    // A width of zero is how the manager reports that there is no plate.
    EXPECT_EQ(Input()->CursorLabelPlate().width, 0.0f);
}

// Before Init there is no cursor sprite, so SetCursor can only store the frame.
TEST(GInputManagerLifetime, BeforeInitTheCursorChoiceIsOnlyRemembered)
{
    EXPECT_EQ(Input()->CursorFrame(), GInputManager::NoCursorFrame);
    Input()->SetCursor(CursorFrames::Move);
    EXPECT_EQ(Input()->CursorFrame(), CursorFrames::Move);
    EXPECT_EQ(Input()->CursorSprite(), nullptr);
    // Neither this call nor Shutdown has an expectation after it; the test requires only that both
    // cope with a manager that was never initialised.
    Input()->SetCursorLabel(u"x");
    Input()->Shutdown();
    DeleteManagers();
}

} // namespace
