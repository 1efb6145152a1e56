/*
 * Checks the modal dialog's request queue, answers, input priority, panel size, backdrop and hover
 * effects. Most tests show a LogCard and compare the shared log, in which cards record attaching,
 * detaching and deletion and callbacks record the answer, so the order of events can be checked.
 * Input is simulated, read by one HandleInput call and then closed off with a new frame. The
 * dialog is a singleton that opens one request at a time, so a test must answer a dialog before
 * the next one can appear.
 */
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"
#include "ui/RUSureDialogCard.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A card of a given size that writes what happens to it into a shared log.
class LogCard : public RUSureDialogCard {
public:
    // The log is kept by reference and written to even by the destructor, so it must outlive the
    // card.
    LogCard(std::string name, std::vector<std::string>& log, f32 width = 0.2f, f32 height = 0.1f)
        : name_(std::move(name)), log_(log), width_(width), height_(height)
    {
    }
    ~LogCard() override { log_.push_back(name_ + " deleted"); }
    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>) override { log_.push_back(name_ + " attached"); }
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>) override
    {
        log_.push_back(name_ + " detached");
    }
    // With claimPointer set the card reports the pointer input as its own, which keeps it from the
    // dialog's buttons.
    bool OnPointer(f32, f32, bool) override { return claimPointer; }
    bool HandleKeys() override { return claimKeys; }
    void Layout(f32, f32, f32, f32) override {}
    CardSize& GetSize(CardSize& size) override
    {
        // The result goes into the caller's object, and the same object is returned.
        size = {width_, height_};
        return size;
    }

    bool claimKeys = false;
    bool claimPointer = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
    f32 width_;
    f32 height_;
};

class RUSureDialogTest : public OverlayFixture {
protected:
    RUSureDialog& Dialog() { return *RUSureDialog::Instance(); }
    // The entry is copied into the callback, which may run long after this call returns; the log
    // itself is reached through the fixture.
    UiCallback Log(std::string entry)
    {
        return [this, entry] { log.push_back(entry); };
    }
    // One frame of input after the key.
    bool Key(u8 code)
    {
        PressKey(code);
        // The result is saved before the frame changes, since it tells whether the dialog took
        // this frame's input.
        const bool taken = Dialog().HandleInput();
        NextFrame();
        return taken;
    }
    // The centre of a button.
    static std::pair<f32, f32> Centre(const TexButton& button)
    {
        const auto at = button.NormalSprite()->Shape()->GetPosition();
        return {at.x + button.GetWidth() / 2, at.y + button.GetHeight() / 2};
    }

    std::vector<std::string> log;
};

TEST_F(RUSureDialogTest, RequestsOpenInTurnAndAnswersRunTheirCallbacks)
{
    EXPECT_FALSE(Dialog().HandleInput()) << "nothing shown, nothing taken";
    // The second argument picks the buttons: 1 gives OK and Cancel, 0 gives OK alone.
    Dialog().Show(new LogCard("first", log), 1, Log("first ok"), Log("first cancel"));
    Dialog().Show(new LogCard("second", log), 0, Log("second ok"), Log("second cancel"));
    EXPECT_TRUE(Dialog().IsShown());
    // The open request stays in the queue until it closes, so it counts along with the waiting
    // one.
    EXPECT_EQ(Dialog().QueuedCount(), 2u);
    // A waiting card is not attached until its turn comes.
    EXPECT_EQ(log, (std::vector<std::string>{"first attached"}));

    EXPECT_TRUE(Key(InputCode::Escape)); // two buttons: Escape cancels
    // The callback runs first, while the card is still attached; then the card is detached and
    // deleted, and only then does the next one attach.
    EXPECT_EQ(log, (std::vector<std::string>{"first attached", "first cancel", "first detached", "first deleted",
                                             "second attached"}));
    log.clear();
    effects.clear();
    EXPECT_TRUE(Key(InputCode::Escape)); // one button: Escape confirms
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton2});
    // The cancel callback passed for a one-button dialog is not run, even though Escape was the
    // key.
    EXPECT_EQ(log, (std::vector<std::string>{"second ok", "second detached", "second deleted"}));
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_FALSE(Dialog().HandleInput());
}

TEST_F(RUSureDialogTest, DialogShownFromACallbackOpensRightAfterItsOwnCloses)
{
    // The callback runs while "outer" is still in the queue, so the request it adds goes in third,
    // behind "outer" and "later". "inner" therefore opens only after "later" has been answered.
    Dialog().Show(new LogCard("outer", log), 1,
                  [this] {
                      log.push_back("outer ok");
                      Dialog().Show(new LogCard("inner", log), 0, Log("inner ok"), {});
                      EXPECT_EQ(Dialog().QueuedCount(), 3u) << "queued behind the open and the waiting request";
                  },
                  {});
    Dialog().Show(new LogCard("later", log), 0, Log("later ok"), {});
    EXPECT_TRUE(Key(InputCode::Enter));
    EXPECT_EQ(log, (std::vector<std::string>{"outer attached", "outer ok", "outer detached", "outer deleted",
                                             "later attached"}))
        << "requests open in the order they were queued";
    EXPECT_TRUE(Key(InputCode::Enter));
    // Answering "later" logs its callback, detach and delete first, which leaves the attach of
    // "inner" as the last entry.
    EXPECT_EQ(log.back(), "inner attached");
    EXPECT_TRUE(Key(InputCode::Enter));
    EXPECT_EQ(log.back(), "inner deleted");
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(RUSureDialogTest, ButtonsAnswerOnTheReleaseAndOneButtonDialogsHaveNoCancel)
{
    Dialog().Show(new LogCard("two", log), 1, Log("ok"), Log("cancel"));
    TexButton& cancel = *Dialog().CancelButton();
    ASSERT_TRUE(cancel.IsEnabled());
    // The centre is taken while the button is shown, and the press and the release must both land
    // on it.
    const auto [cx, cy] = Centre(cancel);
    MoveTo(cx, cy);
    PressPrimary(cx, cy);
    EXPECT_TRUE(Dialog().HandleInput());
    // The one entry is "two attached", so the cancel callback must appear at index 1 after the
    // release.
    EXPECT_EQ(log.size(), 1u) << "the press alone answers nothing";
    EXPECT_TRUE(cancel.IsHighlighted());
    NextFrame();
    ReleasePrimary(cx, cy);
    EXPECT_TRUE(Dialog().HandleInput());
    NextFrame();
    EXPECT_EQ(log[1], "cancel");
    EXPECT_FALSE(Dialog().IsShown());

    Dialog().Show(new LogCard("one", log), 0, Log("ok"), Log("cancel"));
    EXPECT_FALSE(Dialog().CancelButton()->IsEnabled());
    const auto at = Dialog().CancelButton()->NormalSprite()->Shape()->GetPosition();
    // The point is just inside the hidden button's corner, so a hit test that ignored the disabled
    // state would close the dialog.
    Click(at.x + 0.001f, at.y + 0.001f, [this] { Dialog().HandleInput(); });
    EXPECT_TRUE(Dialog().IsShown()) << "the hidden Cancel button is never hit";
    const auto [ox, oy] = Centre(*Dialog().OkButton());
    Click(ox, oy, [this] { Dialog().HandleInput(); });
    EXPECT_EQ(log.back(), "one deleted");
    // A closing dialog logs the callback, the detach and the delete in that order, which puts the
    // callback third from the end.
    EXPECT_EQ(log[log.size() - 3], "ok");
}

TEST_F(RUSureDialogTest, CardInputWinsOverTheDialog)
{
    // The raw pointer is kept to switch the claims during the test; it is not used after the last
    // click, which deletes the card.
    auto* card = new LogCard("card", log);
    Dialog().Show(card, 1, Log("ok"), Log("cancel"));
    card->claimKeys = true;
    // The input still counts as taken when the card claims it, so the caller sees true although no
    // button was pressed.
    EXPECT_TRUE(Key(InputCode::Enter));
    EXPECT_TRUE(Dialog().IsShown());
    card->claimKeys = false;
    card->claimPointer = true;
    const auto [ox, oy] = Centre(*Dialog().OkButton());
    Click(ox, oy, [this] { EXPECT_TRUE(Dialog().HandleInput()); });
    EXPECT_TRUE(Dialog().IsShown()) << "the card kept the click";
    card->claimPointer = false;
    Click(ox, oy, [this] { Dialog().HandleInput(); });
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(RUSureDialogTest, PanelFitsTheCardWithinThePictureAndTheButtons)
{
    GAtlasManager* atlases = GAtlasManager::Instance();
    GLayerManager* layers = GLayerManager::Instance();
    // The panel may not grow beyond the size of this picture.
    const Ostrel::Vector2 picture = atlases->FrameSize(6, 52);
    const f32 buttonHeight = atlases->FrameSize(6, 29).y;
    // A small card sets the panel size by itself, a card of 5 by 5 is cut down to the picture, and
    // a very narrow one with two buttons must leave room for both of them.
    struct Case {
        f32 cardW, cardH;
        u32 twoButtons;
    } cases[] = {{0.1f, 0.05f, 0}, {5.0f, 5.0f, 0}, {0.01f, 0.05f, 1}};
    for (const Case& c : cases) {
        Dialog().Show(new LogCard("card", log, c.cardW, c.cardH), c.twoButtons, {}, {});
        const SpriteGroup& panel = *Dialog().Panel();
        // The card gets a margin of 70 pixels on both sides. The picture limit comes first and the
        // minimum for two buttons after it, so the buttons have the last word on the width.
        f32 w = std::min(c.cardW + 2 * layers->PixelsToWorldX(70), picture.x);
        // The height also makes room for the button row below the card, on top of 50 pixels above
        // and below.
        const f32 h = std::min(c.cardH + 2 * layers->PixelsToWorldY(50) + buttonHeight, picture.y);
        if (c.twoButtons)
            w = std::max(w, Dialog().OkButton()->GetWidth() * 2 + layers->PixelsToWorldX(100));
        EXPECT_NEAR(panel.Width(), w, 1e-5f);
        EXPECT_NEAR(panel.Height(), h, 1e-5f);
        // World coordinates have their origin in the middle of the screen, so a centred panel
        // starts at minus half its size.
        EXPECT_NEAR(panel.X(), -w / 2, 1e-5f) << "centred";
        EXPECT_NEAR(panel.Y(), -h / 2, 1e-5f);
        const auto ok = Dialog().OkButton()->NormalSprite()->Shape()->GetPosition();
        EXPECT_LT(ok.y + Dialog().OkButton()->GetHeight(), h / 2) << "the buttons sit inside the panel's lower edge";
        if (!c.twoButtons) {
            // A lone OK button is centred on the same origin.
            EXPECT_NEAR(ok.x, -Dialog().OkButton()->GetWidth() / 2, 1e-6f);
        }
        // Closes the dialog; otherwise the next case would only be queued and the old panel would
        // be measured again.
        Key(InputCode::Enter);
    }
}

TEST_F(RUSureDialogTest, BackdropHidesTheScreenOrDimsIt)
{
    // The dim quad, then whatever of the splash picture is in the backdrop scene and shown.
    const auto backdrop = [this] {
        std::vector<bool> shown;
        for (const auto& component : Dialog().BackdropScene()->Components())
            shown.push_back(component->IsVisible());
        return shown;
    };
    EXPECT_TRUE(Dialog().BackdropScene()->IsStill()) << "the screen under a dialog is not updated";
    // The last argument chooses the backdrop: 0 dims the screen with a half-transparent quad, 1
    // puts the splash picture over it.
    Dialog().Show(new LogCard("dim", log), 0, {}, {}, 0, 0);
    EXPECT_EQ(Dialog().DimMaterial()->background, (Ostrel::Colour{100, 100, 100, 150}));
    EXPECT_EQ(Dialog().DimMaterial()->blend, 1);
    EXPECT_EQ(backdrop(), std::vector<bool>{true}) << "no splash picture is loaded for a dimmed screen";
    Key(InputCode::Enter);
    Dialog().Show(new LogCard("backdrop", log), 0, {}, {}, 0, 1);
    // The quad stays visible in this mode but has zero alpha and no blending.
    EXPECT_EQ(Dialog().DimMaterial()->background, (Ostrel::Colour{0, 0, 0, 0}));
    EXPECT_EQ(Dialog().DimMaterial()->blend, 0);
    EXPECT_EQ(backdrop(), (std::vector<bool>{true, true, true})) << "the splash pair over the quad";
    Key(InputCode::Enter);
    Dialog().Show(new LogCard("dim again", log), 0, {}, {}, 0, 0);
    // The splash pair stays in the scene once loaded and is merely hidden, so this dimmed dialog
    // has three components where the first had one.
    EXPECT_EQ(backdrop(), (std::vector<bool>{true, false, false}));
    Key(InputCode::Enter);
}

TEST_F(RUSureDialogTest, ShowBlanksTheTooltipButShowRequestDoesNot)
{
    GInputManager* input = GInputManager::Instance();
    input->SetCursorLabel(u"Tip");
    auto* request = new RUSureDialogRequest();
    request->card = new LogCard("custom", log);
    request->okLabel = u"Yes";
    // The request carries its own OK key, which replaces Enter instead of adding to it.
    request->okKey = InputCode::Home;
    request->twoButtons = 0;
    Dialog().ShowRequest(request);
    EXPECT_EQ(std::u16string(input->CursorLabel()->GetText()), u"Tip");
    EXPECT_EQ(std::u16string(Dialog().OkButton()->Label()->GetText()), u"Yes");
    // An open dialog takes the key even when it answers nothing, so the input does not reach the
    // screen below.
    EXPECT_TRUE(Key(InputCode::Enter));
    EXPECT_TRUE(Dialog().IsShown()) << "Enter is not this request's key";
    EXPECT_TRUE(Key(InputCode::Home));
    EXPECT_FALSE(Dialog().IsShown());
    Dialog().Show(new LogCard("plain", log), 0, {}, {});
    // Show blanks the label with a single space, not with an empty string.
    EXPECT_EQ(std::u16string(input->CursorLabel()->GetText()), u" ");
}

TEST_F(RUSureDialogTest, HoverPulsesBetweenItsLimitsAndSetsThePointer)
{
    Dialog().Show(new LogCard("hover", log), 1, {}, {});
    const auto [ox, oy] = Centre(*Dialog().OkButton());
    MoveTo(ox, oy);
    // A different cursor is set first, so that the pointer found below must come from the hover.
    GInputManager::Instance()->SetCursor(CursorFrames::Attack);
    Dialog().HandleInput();
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), CursorFrames::Pointer);
    EXPECT_TRUE(Dialog().OkButton()->IsHighlighted());
    EXPECT_FALSE(Dialog().CancelButton()->IsHighlighted());
    // A second step with the mouse at rest must not repeat the sound or count as entering again.
    Dialog().HandleInput();
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton1}) << "entering the button sounds once";
    HighlightPulse pulse;
    // The long steps would overshoot the range many times over, so they show that the value is
    // held between 0.1 and 0.6 in both directions.
    for (f32 ms : {100.0f, 1000.0f, 200.0f, 1000.0f, 300.0f}) {
        const f32 value = pulse.Advance(ms);
        EXPECT_GE(value, 0.1f);
        EXPECT_LE(value, 0.6f);
    }
    EXPECT_FLOAT_EQ(HighlightPulse{}.Advance(100.0f), 0.1f) << "0.07 is below the lower limit";
    HighlightPulse rising{0.2f, 1.0f};
    // The pulse moves by 0.0007 per millisecond, so 100 ms lead from 0.2 to 0.27.
    EXPECT_FLOAT_EQ(rising.Advance(100.0f), 0.27f);
    // Another 1000 ms would give 0.97, which is held at 0.6 and turns the direction round.
    EXPECT_FLOAT_EQ(rising.Advance(1000.0f), 0.6f);
    EXPECT_EQ(rising.direction, -1.0f);
    NextFrame();
    // This point is near the top edge of the screen, away from the buttons.
    MoveTo(0.0f, -0.45f);
    Dialog().HandleInput();
    EXPECT_FALSE(Dialog().OkButton()->IsHighlighted());
}

TEST_F(RUSureDialogTest, BasicTextCardWrapsOnlyLongTexts)
{
    auto font = GLayerManager::Instance()->MainFont();
    BasicTextCard shortCard(u"End Turn?", font);
    CardSize size;
    shortCard.GetSize(size);
    const auto& shortText = *shortCard.Text();
    EXPECT_EQ(shortText.LineCount(), 1u);
    // The text box is twice as wide as the reported size and centred on the origin, so a short
    // text has room to spare and is not wrapped.
    EXPECT_NEAR(shortText.BoxWidth(), 2 * size.width, 1e-5f);
    EXPECT_NEAR(shortText.GetPosition().x, -shortText.BoxWidth() / 2, 1e-6f);

    std::u16string words;
    // Twelve copies make 348 characters, far too many for one line.
    for (int i = 0; i < 12; ++i)
        words += u"A long message that runs on. ";
    BasicTextCard longCard(words.c_str(), font);
    const auto& longText = *longCard.Text();
    longCard.GetSize(size);
    // The reported size has to be that of the wrapped lines, not the length of the text laid out
    // in a single line.
    EXPECT_GT(longText.LineCount(), 1u);
    EXPECT_LE(size.width, longText.BoxWidth() + 0.05f) << "the size is the wrapped text's";
    EXPECT_GT(size.height, longText.BoxHeight() / 3.5f);
}

// Questions and buttons read alike at both window heights.
class RUSureDialogAtHeight : public RUSureDialogTest, public ::testing::WithParamInterface<i32> {
protected:
    // The constructor runs before SetUp, so the height is already in place when the fixture is set
    // up.
    RUSureDialogAtHeight() { screenHeight = GetParam(); }
};

TEST_P(RUSureDialogAtHeight, AOneLineQuestionKeepsItsLineAndTheButtonsTheFontsSize)
{
    // About 500 pixels wide: more than three quarters of a 600-pixel height, less than of 768.
    const char16_t* question = u"All of your armies have moved this turn. Shall the turn end now?";
    auto* card = new BasicTextCard(question, GLayerManager::Instance()->MainFont());
    CardSize size;
    card->GetSize(size);
    // Dividing by the world width of one pixel turns the size back into pixels.
    const f32 pixels = size.width / GLayerManager::Instance()->PixelsToWorldX(1);
    // Three quarters of 600 is 450 and of 768 is 576. A width between 460 and 570 would thus wrap
    // at the smaller height only, if the limit were three quarters of the height. Asserting this
    // keeps the test meaningful should the font or the question change.
    ASSERT_GT(pixels, 460.0f);
    ASSERT_LT(pixels, 570.0f);
    EXPECT_EQ(card->Text()->LineCount(), 1u) << "no three-line wrap of a short question";
    Dialog().Show(card, 1, {}, {});
    const auto& ok = *Dialog().OkButton()->Label();
    EXPECT_FLOAT_EQ(ok.GetScale().y, 1.0f) << "OK in the main font at its own size";
    EXPECT_FLOAT_EQ(Dialog().CancelButton()->Label()->GetScale().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, RUSureDialogAtHeight, ::testing::Values(768, 600));

// Without a screen or atlases (the interface atlas failed to load) the dialog still opens,
// places its buttons at finite positions and answers.
TEST(RUSureDialogWithoutArt, OpensAndAnswers)
{
    // This is a plain test without the fixture, so nothing has created a screen, a font or atlases
    // beforehand.
    int answers = 0;
    RUSureDialog::Instance()->Show(new BasicTextCard(u"Sure?", nullptr), 1, [&answers] { ++answers; }, {});
    const auto ok = RUSureDialog::Instance()->OkButton()->NormalSprite()->Shape()->GetPosition();
    EXPECT_TRUE(std::isfinite(ok.x) && std::isfinite(ok.y));
    Ostrel::PointerState state;
    // The key goes straight to the input manager, since the fixture's PressKey is not available
    // here.
    GInputManager::Instance()->OnKeyPressed(InputCode::Enter, &state);
    EXPECT_TRUE(RUSureDialog::Instance()->HandleInput());
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());
    // No fixture cleans up after this test, so it deletes the singletons itself, the dialog before
    // the managers, and leaves nothing behind for later tests.
    RUSureDialog::DeleteInstance();
    GInputManager::DeleteInstance();
    GSoundManager::DeleteInstance();
    GAtlasManager::DeleteInstance();
    GLayerManager::DeleteInstance();
}

} // namespace
