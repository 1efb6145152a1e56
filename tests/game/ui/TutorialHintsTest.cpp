/*
 * Checks which hints reach the opener callback, and how often. The fixture's opener appends each
 * opened hint's number to a vector, so a test drives the singleton and then compares that record.
 * TearDown deletes the singleton, so shown flags do not carry over into the next test.
 */
#include "ui/TutorialHints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TutorialHintsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback captures this fixture, so the singleton holding it must be gone before the
        // fixture is.
        TutorialHints::Instance()->SetOpener([this](const TutorialHintContent& c) { opened.push_back(c.hint); });
    }
    void TearDown() override { TutorialHints::DeleteInstance(); }
    TutorialHints& hints() { return *TutorialHints::Instance(); }

    std::vector<u8> opened;
};

TEST_F(TutorialHintsTest, ShownOnceUnlessDisabled)
{
    hints().SetEnabled(0);
    hints().ShowOnce(2, 0);
    EXPECT_TRUE(opened.empty());
    // A call made while hints are disabled must not use up the hint's single showing.
    EXPECT_FALSE(hints().WasShown(2));
    hints().SetEnabled(1);
    hints().ShowOnce(2, 0);
    hints().ShowOnce(2, 0);
    EXPECT_EQ(opened, std::vector<u8>{2});
    EXPECT_TRUE(hints().WasShown(2));
    // Show ignores the shown flag that stops ShowOnce, hence a second opening.
    hints().Show(2, 1);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TutorialHintsTest, ResetShowsEveryHintAgainOnce)
{
    for (u8 n = 0; n < TutorialHints::HintCount; ++n)
        hints().ShowOnce(n, 0);
    hints().ResetShown();
    for (u8 n = 0; n < TutorialHints::HintCount; ++n) {
        hints().ShowOnce(n, 0);
        hints().ShowOnce(n, 0);
    }
    EXPECT_EQ(opened.size(), 2u * TutorialHints::HintCount);
}

TEST_F(TutorialHintsTest, RestoredFlagsSuppressExactlyThoseHints)
{
    std::vector<bool> flags(TutorialHints::HintCount, false);
    flags[0] = flags[14] = true;
    hints().SetShownFlags(flags);
    for (u8 n = 0; n < TutorialHints::HintCount; ++n)
        hints().ShowOnce(n, 0);
    EXPECT_EQ(opened.size(), TutorialHints::HintCount - 2);
    EXPECT_EQ(hints().ShownFlags(), std::vector<bool>(TutorialHints::HintCount, true));
}

TEST_F(TutorialHintsTest, NumbersPastTheLastHintAreIgnored)
{
    hints().Show(25, 0);
    hints().ShowOnce(255, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(hints().WasShown(25));
}

} // namespace
