// The credits page: a pool of lines rolling up at one view height in 20 seconds, fading at the
// edges, refilled at the bottom with the next text (one empty line between two passes), and a
// drag on the text column that speeds the roll up.
#include "frontend/CreditsScreen.h"
#include "shell/SpriteGroup.h"
#include "support/Screenshot.h"
#include "ui/DesignPixels.h"
#include "FrontEndFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CreditsScreenTest : public FrontEndFixture {
protected:
    CreditsScreen* PushCredits()
    {
        auto* credits = new CreditsScreen();
        GameStateManager::Instance()->Push(credits);
        return credits;
    }
    static f32 LineY(const CreditsScreen& credits, u32 i) { return credits.Lines()[i]->GetPosition().y; }
    static u8 LineAlpha(const CreditsScreen& credits, u32 i) { return credits.Lines()[i]->GetColour().a; }
    static std::u16string LineText(const CreditsScreen& credits, u32 i) { return credits.Lines()[i]->GetText(); }
    // The held button with the pointer moved to (x, y), for the next frame.
    static void Hold(f32 x, f32 y)
    {
        MoveTo(x, y);
        HoldPrimary(x, y);
    }
    static f32 Top() { return GLayerManager::Instance()->ViewTopEdge(); }
    static f32 Bottom() { return GLayerManager::Instance()->ViewBottomEdge(); }

    // Frames of 100 ms until line i is at or above y; the number of frames.
    u32 FramesUntilAbove(const CreditsScreen& credits, u32 i, f32 y)
    {
        u32 frames = 0;
        while (LineY(credits, i) > y && frames < 10000) {
            Tick(100);
            ++frames;
        }
        return frames;
    }
    void RollsAViewHeightInTwentySeconds(u32 poolSize)
    {
        CreditsScreen* credits = PushCredits();
        ASSERT_EQ(credits->Lines().size(), poolSize);
        EXPECT_FLOAT_EQ(LineY(*credits, 0), Bottom()) << "the first line starts on the bottom edge";
        EXPECT_NEAR(LineY(*credits, 1) - LineY(*credits, 0), DesignY(30), 1e-5f);
        EXPECT_EQ(LineAlpha(*credits, 0), 0);
        const u32 frames = FramesUntilAbove(*credits, 0, Top() + 1e-4f);
        EXPECT_NEAR(frames, 200u, 1u) << "20 s from the bottom edge to the top edge";
    }
    // Every credits text, set on a rolling line, is written whole within the column, centred in
    // it, and clear of the Back button on either side, which every line passes on its way up.
    void EveryTextFitsItsLineClearOfTheBackButton()
    {
        CreditsScreen* credits = PushCredits();
        Tick(100);
        const auto& line = credits->Lines()[0];
        const MenuSprites::Rect back = MenuSprites::QuadRect(BottomMenu::Instance()->Button(BottomMenu::Corner)->NormalSprite());
        const GameTexts& texts = *GameTexts::Instance();
        for (u8 i = 0; i < texts.CreditsCount(); ++i) {
            line->SetText(texts.CreditsText(i));
            line->UpdateLayout();
            const f32 width = line->TextWidth() * line->GetScale().x;
            const f32 left = line->GetPosition().x + (line->BoxWidth() * line->GetScale().x - width) / 2.0f;
            const std::string text = "text " + std::to_string(i);
            EXPECT_LE(line->TextHeight(), line->BoxHeight() * 1.01f) << text << " is one line";
            EXPECT_GE(left, line->GetPosition().x) << text << " fits its column";
            EXPECT_LE(left + width, GLayerManager::Instance()->ViewRight()) << text;
            EXPECT_TRUE(left + width <= back.x || left >= back.x + back.w) << text << " runs into the Back button";
        }
    }
};

class CreditsScreenAt600Test : public CreditsScreenTest {
protected:
    CreditsScreenAt600Test() { screenHeight = 600; }
};

TEST_F(CreditsScreenTest, FifteenLinesRollOneViewHeightInTwentySecondsAt768)
{
    RollsAViewHeightInTwentySeconds(15);
}

TEST_F(CreditsScreenAt600Test, TwelveLinesRollOneViewHeightInTwentySecondsAt600)
{
    RollsAViewHeightInTwentySeconds(12);
}

TEST_F(CreditsScreenTest, EveryTextRollsWholeAndClearOfTheBackButtonAt768)
{
    EveryTextFitsItsLineClearOfTheBackButton();
}

TEST_F(CreditsScreenAt600Test, EveryTextRollsWholeAndClearOfTheBackButtonAt600)
{
    EveryTextFitsItsLineClearOfTheBackButton();
}

TEST_F(CreditsScreenTest, LinesFadeInAtTheBottomAndOutAtTheTopAndComeBackWithTheNextText)
{
    CreditsScreen* credits = PushCredits();
    ASSERT_NE(credits->Background(), nullptr);
    EXPECT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Corner)) << "the back button";
    const GameTexts& texts = *GameTexts::Instance();
    ASSERT_GT(texts.CreditsCount(), 15u) << "the credits are longer than one pool";
    EXPECT_EQ(LineText(*credits, 0), std::u16string(texts.CreditsText(0)));

    // Lower band: opaque at 40 % of the view below the top edge; mid-screen fully opaque.
    FramesUntilAbove(*credits, 0, 0.3f);
    EXPECT_GT(LineAlpha(*credits, 0), 0);
    EXPECT_LT(LineAlpha(*credits, 0), 255);
    FramesUntilAbove(*credits, 0, 0.0f);
    EXPECT_EQ(LineAlpha(*credits, 0), 255);
    FramesUntilAbove(*credits, 0, Top() + 0.05f);
    EXPECT_LT(LineAlpha(*credits, 0), 255);
    EXPECT_GT(LineAlpha(*credits, 0), 0) << "still visible until a line above the top edge";

    // Leaving one line above the top edge, the line is refilled with the 16th text at the bottom.
    const std::u16string first = LineText(*credits, 0);
    for (u32 frames = 0; LineText(*credits, 0) == first && frames < 1000; ++frames) {
        EXPECT_GE(LineY(*credits, 0), Top() - DesignY(30) - 0.0051f);
        Tick(100);
    }
    EXPECT_FLOAT_EQ(LineY(*credits, 0), Bottom());
    EXPECT_EQ(LineAlpha(*credits, 0), 0);
    EXPECT_EQ(LineText(*credits, 0), std::u16string(texts.CreditsText(15)));
    game.Draw();
    screen->Renderer().EndFrame();
    EXPECT_FALSE(testsupport::WritePngArtifact("credits_page.png", 1024, 768, [this](i32 x, i32 y) {
                     return screen->FramePixel(x, y);
                 }).empty());
}

TEST_F(CreditsScreenTest, AfterTheLastTextComesOneEmptyLineThenTheFirstAgain)
{
    CreditsScreen credits;
    credits.Load();
    const GameTexts& texts = *GameTexts::Instance();
    const u32 count = texts.CreditsCount();
    for (u32 pass = 0; pass < 2; ++pass) {
        for (u32 i = 0; i < count; ++i)
            EXPECT_EQ(std::u16string(credits.NextCreditsText()), std::u16string(texts.CreditsText(static_cast<u8>(i))));
        EXPECT_EQ(std::u16string(credits.NextCreditsText()), u"") << "pass " << pass;
    }
}

TEST_F(CreditsScreenTest, DraggingDownOnTheColumnSpeedsTheRollUpAndAPressBesideItDoesNothing)
{
    CreditsScreen* credits = PushCredits();
    const f32 columnLeft = GLayerManager::Instance()->ViewLeft() + DesignX(180);
    auto stepOver = [&](u32 ms) {
        const f32 before = LineY(*credits, 0);
        Tick(ms);
        return before - LineY(*credits, 0);
    };
    const f32 rest = stepOver(100);
    EXPECT_NEAR(rest, 0.005f, 1e-5f);

    // Left of the column: no drag, whatever the pointer does.
    const f32 leftX = columnLeft - 0.05f;
    MoveTo(leftX, 0.0f);
    PressPrimary(leftX, 0.0f);
    Tick(0);
    Hold(leftX, 0.3f);
    EXPECT_NEAR(stepOver(100), rest, 1e-5f);
    EXPECT_FALSE(credits->Dragging());
    ReleasePrimary(leftX, 0.3f);
    Tick(0);

    // On the column, moving up: a fifth of the speed while held.
    const f32 x = columnLeft + 0.2f;
    MoveTo(x, 0.0f);
    PressPrimary(x, 0.0f);
    Tick(0);
    EXPECT_TRUE(credits->Dragging());
    Hold(x, -0.2f);
    EXPECT_NEAR(stepOver(100), rest / 5.0f, 1e-5f);
    // Moving down a third of the view: the fastest roll, 10.2 times the resting speed.
    Hold(x, 0.34f);
    Tick(0);
    EXPECT_FLOAT_EQ(credits->DragSpeed(), 10.0f);
    Hold(x, 0.34f);
    EXPECT_NEAR(stepOver(100), rest * 10.2f, 1e-4f);
    ReleasePrimary(x, 0.34f);
    Tick(0);
    EXPECT_FALSE(credits->Dragging());
    EXPECT_NEAR(stepOver(100), rest, 1e-5f);
}

TEST_F(CreditsScreenTest, EscapeLeavesWithTheClickSound)
{
    GameStateManager::Instance()->Push(new CreditsScreen());
    effects.clear();
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GameStateManager::Instance()->Size(), 0u);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], SoundButton2);
}

} // namespace
