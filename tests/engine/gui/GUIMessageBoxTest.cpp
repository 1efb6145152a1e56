/*
 * Drives the engine's message box with real keyboard events and checks focus, answers and drawn
 * pixels. The fixture opens a window, installs an input manager with the game's own key mapping
 * and draws a red scene, so the tests can see when the box covers the game and when it takes the
 * keyboard. Each key press runs two full frames, because input is read at a frame's start and the
 * box is updated at its end. A last test starts the whole engine and shuts it down with the box
 * open.
 */
#include "core/Engine.h"
#include "gui/GUIMessageBox.h"
#include "input/InputManagerWin.h"
#include "input/InputMapping.h"
#include "platform/BaseImpl.h"
#include "platform/Window.h"
#include "scene2d/Scene2D.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"
#include "support/KeyboardEvents.h"
#include "support/SceneBuilders.h"
#include "support/ScopedEngine.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ostrel;
using testsupport::NearColour;

namespace {

using Log = std::vector<std::string>;

const Colour GameRed{255, 0, 0, 255};
// Codes the game's mapping gives to two keys: Return is logged as 11 and the right arrow as 5.
constexpr u8 GameConfirm = 11;
constexpr u8 GameRight = 5;

// Stands in for the game: it records the presses that reach it, so an empty log means the box kept
// them.
class GameKeys : public IKeyListener {
public:
    void OnKeyPressed(u8 code, PointerState*) override { log.push_back("pressed " + std::to_string(code)); }
    Log log;
};

// c over what is below, with c's alpha (the frame's alpha blends the same way).
Colour Over(Colour c, Colour below)
{
    // Adding 0.5 before the cast rounds to nearest. For the window colour over red, the red
    // channel is (100 * 170 + 255 * 85) / 255 = 151.7, which becomes 152, and green is 66.7, which
    // becomes 67.
    auto mix = [&](u8 top, u8 bottom) { return static_cast<u8>((top * c.a + bottom * (255 - c.a)) / 255.0f + 0.5f); };
    return {mix(c.r, below.r), mix(c.g, below.g), mix(c.b, below.b), mix(c.a, below.a)};
}

// The engine message box over a game that draws a red screen, on a real window whose keyboard
// events go through the message pump and the input manager, with the built data's font.
class MessageBoxKeys : public ::testing::Test {
protected:
    // A failed ASSERT returns from here early. TearDown still runs then, so it has to cope with
    // members that were not yet set.
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
        screen_ = std::make_unique<testsupport::GlTestScreen>(512, 384);
        ASSERT_TRUE(screen_->Ready());
        assets_ = std::make_unique<testsupport::DataFolderAssets>();
        input_ = std::make_unique<InputManagerWin>(Window().handle);
        // Both singletons get a plain pointer while input_ keeps ownership, so both must be
        // cleared before input_ is destroyed.
        BaseImpl::Instance()->inputManager = input_.get();
        Engine::Instance().inputManager = input_.get();
        gameMapping_.MapKey(13, GameConfirm);
        gameMapping_.MapKey(39, GameRight);
        input_->mapping = &gameMapping_;
        for (u8 code : {GameConfirm, GameRight})
            input_->AddKeyListener(0, code, &game_);
        testsupport::SettleWindowEvents();

        const testsupport::ScreenGrid grid(*screen_);
        gameScene_->Add(testsupport::MakePanel(GameRed, grid, 0, 0, 512, 384).Get());
        // The end of this frame creates the box, so its pointer is fetched afterwards.
        Frame();
        box_ = GUIMessageBox::Instance();
    }
    void TearDown() override
    {
        // The box goes first, while the input manager whose mapping it may have taken over is
        // still alive.
        GUIMessageBox::DeleteInstance();
        Engine::Instance().inputManager = nullptr;
        if (BaseImpl::Exists())
            BaseImpl::Instance()->inputManager = nullptr;
        input_.reset();
        // The scene and the assets are released before the screen they were made for.
        gameScene_ = nullptr;
        assets_.reset();
        screen_.reset();
    }

    // One frame as the engine runs it: messages, input, the game's drawing, the end of the frame
    // (which updates the message box).
    void Frame()
    {
        testsupport::PumpUntilEmpty();
        input_->Update();
        Renderer& renderer = screen_->Renderer();
        renderer.Clear();
        // Queued before EndFrame, so an open box ends up on top of the game's picture.
        renderer.Queue2D(gameScene_.Get());
        renderer.EndFrame();
    }
    // A key pressed in one frame and released in the next.
    void Press(SDL_Scancode key)
    {
        // Press and release go into separate frames, so the input manager sees the key held for
        // one update.
        testsupport::PushKey(key, true);
        Frame();
        testsupport::PushKey(key, false);
        Frame();
    }
    // Which of the two answer buttons have the focus, as "OK", "CANCEL" or "".
    std::string Focused() const
    {
        // Names are joined, so two focused buttons would read "OKCANCEL" and fail a comparison
        // with either one.
        std::string focused;
        for (u32 i = 0; i < 2; ++i) {
            if (box_->Button(i)->HasFlags(Gui::FlagFocused))
                focused += i == 0 ? "OK" : "CANCEL";
        }
        return focused;
    }
    Colour At(f32 worldX, f32 worldY) const
    {
        i32 x = 0, y = 0;
        screen_->WorldToPixel(worldX, worldY, x, y);
        return screen_->FramePixel(x, y);
    }
    // Pixels near colour inside the button's quad.
    int CountInButton(u32 index, Colour colour, int tolerance) const
    {
        const Gui::UIButton& button = *box_->Button(index);
        const Vector2 position = button.GetPosition();
        i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        screen_->WorldToPixel(position.x, position.y, x0, y0);
        screen_->WorldToPixel(position.x + button.quad->Width(), position.y + button.quad->Height(), x1, y1);
        // The area is drawn in by one pixel on each side to keep the button's edges out of the
        // count.
        return testsupport::CountFramePixels(*screen_, x0 + 1, y0 + 1, x1 - 1, y1 - 1, colour, tolerance);
    }
    void SaveFrame(const std::string& name) const
    {
        testsupport::WritePngArtifact(name + ".png", screen_->Width(), screen_->Height(),
                                      [&](i32 x, i32 y) { return screen_->FramePixel(x, y); });
    }

    std::unique_ptr<testsupport::GlTestScreen> screen_;
    std::unique_ptr<testsupport::DataFolderAssets> assets_;
    std::unique_ptr<InputManagerWin> input_;
    InputMapping gameMapping_;
    GameKeys game_;
    RefPtr<Graphics2D::Scene2D> gameScene_ = new Graphics2D::Scene2D();
    // Not owned here; TearDown frees the box through DeleteInstance.
    GUIMessageBox* box_ = nullptr;
};

} // namespace

TEST_F(MessageBoxKeys, TheFirstFrameCreatesTheBoxClosedAndDrawingNothing)
{
    ASSERT_NE(box_, nullptr);
    EXPECT_FALSE(box_->IsOpen());
    // 3 is the result before any answer; the buttons give 0 and 1.
    EXPECT_EQ(box_->Result(), 3u);
    EXPECT_TRUE(box_->Update());
    EXPECT_TRUE(NearColour(At(0.0f, 0.0f), GameRed));
    EXPECT_EQ(input_->mapping, &gameMapping_);
}

TEST_F(MessageBoxKeys, OkAndCancelAreReachedWithTheArrowsAndAnsweredWithSpace)
{
    ASSERT_EQ(box_->Show("Question", "Leave the battle and lose the units that are left?", 0,
                         GUIMessageBox::KindOkCancel),
              0);
    // The mapping is swapped inside Show itself, before another frame has run.
    EXPECT_EQ(input_->mapping, box_->OwnMapping()) << "the box takes the keyboard";
    Frame();
    SaveFrame("message_box_open");

    // The window is drawn over the game, with both buttons and their black captions.
    const Colour window = Over({100, 100, 200, 170}, GameRed);
    EXPECT_TRUE(NearColour(At(-0.4f, 0.2f), window, 3));
    EXPECT_TRUE(NearColour(At(0.0f, -0.4f), GameRed)) << "outside the window";
    ASSERT_TRUE(box_->GetFont()) << "the default font was loaded";
    EXPECT_GT(CountInButton(0, {0, 0, 0, 255}, 40), 5) << "the caption \"OK\" is shown";
    EXPECT_GT(CountInButton(1, {0, 0, 0, 255}, 40), 5) << "the caption \"CANCEL\" is shown";
    EXPECT_EQ(Focused(), "");

    // Space before any arrow does nothing: no window is active yet.
    Press(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(box_->IsOpen());
    EXPECT_FALSE(box_->IsAnswered());

    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "OK");
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "CANCEL");
    SaveFrame("message_box_cancel_focused");
    EXPECT_GT(CountInButton(1, {255, 0, 0, 255}, 60), 5) << "the focused caption turns red";
    // Also shows that the red game screen behind the translucent window is not taken for a red
    // caption.
    EXPECT_EQ(CountInButton(0, {255, 0, 0, 255}, 60), 0);
    // Having no focus is a stop of its own in the cycle: right goes OK, CANCEL, none, OK, and left
    // from none enters at CANCEL.
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "") << "off the end of the only window";
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "OK");
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "");
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Focused(), "CANCEL");
    EXPECT_TRUE(game_.log.empty()) << "the game hears nothing while the box is open";

    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(box_->IsOpen());
    // The result is the index of the focused button, here CANCEL.
    EXPECT_EQ(box_->Result(), 1u);
    EXPECT_EQ(input_->mapping, &gameMapping_) << "the game's mapping is back";
    EXPECT_TRUE(NearColour(At(-0.4f, 0.2f), GameRed)) << "the box is no longer drawn";

    // The box's listeners are gone and the game's keys work again.
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_RIGHT);
    // Exactly two entries, so the presses made while the box was open were not delivered late
    // either.
    EXPECT_EQ(game_.log, (Log{"pressed 11", "pressed 5"}));
}

TEST_F(MessageBoxKeys, AnyOtherKindShowsOneOkThatAnswersIt)
{
    ASSERT_EQ(box_->Show("Notice", "The campaign was saved.", 0, 0), 0);
    Frame();
    EXPECT_TRUE(box_->Button(0)->IsVisible());
    EXPECT_FALSE(box_->MessageLabel()->Parent() == nullptr);
    // Buttons this kind does not use are detached from the window, not merely hidden, so they have
    // no parent.
    EXPECT_EQ(box_->Button(1)->Parent(), nullptr);
    EXPECT_EQ(box_->Button(2)->Parent(), nullptr);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "OK");
    Press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(box_->IsOpen());
    EXPECT_EQ(box_->Result(), 0u);
}

TEST_F(MessageBoxKeys, ASecondShowWhileOpenIsRefusedAndChangesNothing)
{
    ASSERT_EQ(box_->Show("First", "one", 0, GUIMessageBox::KindOkCancel), 0);
    Frame();
    // Moves the focus to OK, so a second Show that rebuilt the box would be noticed by losing it.
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(box_->Show("Second", "two", 0, 0), GUIMessageBox::ShowRefused);
    EXPECT_EQ(std::u16string(box_->TitleLabel()->text->GetText()), u"First");
    EXPECT_EQ(Focused(), "OK");
    // A one-button box would have detached CANCEL; still being in the window proves the first
    // layout stayed.
    EXPECT_EQ(box_->Button(1)->Parent(), box_->WindowManager().FindWindow("Main"));
    EXPECT_EQ(input_->mapping, box_->OwnMapping());
}

TEST_F(MessageBoxKeys, OnlyTheArrowsAndSpaceReachTheBox)
{
    ASSERT_EQ(box_->Show("Question", "Quit?", 0, GUIMessageBox::KindOkCancel), 0);
    Frame();
    // With OK focused, a key wrongly taken as a confirmation would close the box and be caught.
    Press(SDL_SCANCODE_RIGHT);
    for (SDL_Scancode key : {SDL_SCANCODE_P, SDL_SCANCODE_T, SDL_SCANCODE_U, SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN}) {
        Press(key);
        EXPECT_TRUE(box_->IsOpen()) << SDL_GetScancodeName(key);
        EXPECT_EQ(Focused(), "OK") << SDL_GetScancodeName(key);
    }
    // Return is mapped for the game, yet its press is not heard while the box's own mapping is in
    // place.
    EXPECT_TRUE(game_.log.empty());
}

// Shutdown deletes the box after the input manager; a box still open then leaves nothing behind.
TEST(MessageBoxShutdown, EngineShutdownDeletesTheBoxEvenWhileOpen)
{
    testsupport::ScopedEngine run;
    ASSERT_TRUE(run.Started());
    Engine& engine = Engine::Instance();
    InputMapping gameMapping;
    engine.inputManager->mapping = &gameMapping;
    // Ending one frame is enough for the engine to create the box.
    engine.renderer->EndFrame();
    ASSERT_TRUE(GUIMessageBox::Exists());
    // The box is left open and unanswered, so Shutdown meets it while it still holds the keyboard
    // mapping.
    EXPECT_EQ(GUIMessageBox::Instance()->Show("Title", "Message", 0, 2), 0);
    EXPECT_EQ(engine.inputManager->mapping, GUIMessageBox::Instance()->OwnMapping());

    Engine::Shutdown();
    EXPECT_FALSE(GUIMessageBox::Exists());
}
