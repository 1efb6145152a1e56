/*
 * Runs a paged text card through the singleton dialog that hosts it and checks page turning, key
 * claims and layout. Open hands a new card to the dialog; a simulated key or mouse press is then
 * followed by one dialog input step and a new frame. Results are read back from the card's counter
 * and page text. Where a test needs the card's own answer, it calls the card directly.
 */
#include "shell/Sprite.h"
#include "ui/PagedTextCard.h"
#include "ui/RUSureDialog.h"
#include "ui/TexButton.h"
#include "OverlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PagedTextCardTest : public OverlayFixture {
protected:
    // Opens a dialog showing the card, as the tutorial hints do.
    PagedTextCard& Open(const std::vector<const char16_t*>& pages)
    {
        // The dialog deletes the card once it is answered, so the returned reference must not be
        // used after that.
        auto* card = new PagedTextCard(u"Hint", pages);
        RUSureDialog::Instance()->Show(card, 0, {}, {});
        return *card;
    }
    static std::u16string Text(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) { return text->GetText(); }
    static void Frame()
    {
        // The dialog has to read the press before the fixture moves on to the next frame.
        RUSureDialog::Instance()->HandleInput();
        NextFrame();
    }
    static void PressOn(const TexButton& button)
    {
        // The position is the sprite's top-left corner, so half the size is added to reach the
        // centre.
        const auto at = button.NormalSprite()->Shape()->GetPosition();
        const f32 x = at.x + button.GetWidth() / 2;
        const f32 y = at.y + button.GetHeight() / 2;
        MoveTo(x, y);
        PressPrimary(x, y);
        Frame();
    }
};

TEST_F(PagedTextCardTest, KeysAndArrowsTurnPagesWithinTheirEnds)
{
    PagedTextCard& card = Open({u"One", u"Two", u"Three"});
    EXPECT_EQ(Text(card.Counter()), u"1/3");
    EXPECT_EQ(Text(card.Page()), u"One");

    PressKey(InputCode::Right);
    Frame();
    EXPECT_EQ(Text(card.Counter()), u"2/3");
    EXPECT_EQ(Text(card.Page()), u"Two");
    PressOn(*card.NextButton()); // the press turns the page, not the release
    EXPECT_EQ(Text(card.Counter()), u"3/3");
    // Cleared so that only the sound of the blocked turn below is counted.
    effects.clear();
    card.NextPage();
    EXPECT_EQ(Text(card.Counter()), u"3/3") << "no page after the last";
    EXPECT_EQ(effects, std::vector<SoundEffectId>{SoundButton1}) << "the turn sound plays all the same";
    PressKey(InputCode::Left);
    Frame();
    // Left went from page 3 to 2, and this press goes from 2 to 1.
    PressOn(*card.PreviousButton());
    EXPECT_EQ(Text(card.Page()), u"One");
    card.PreviousPage();
    // Current counts from 0 while the counter text counts from 1, so "1/3" goes with 0.
    EXPECT_EQ(card.Current(), 0);
    EXPECT_TRUE(RUSureDialog::Instance()->IsShown()) << "turning pages never answers the dialog";
    PressKey(InputCode::Enter);
    Frame();
    EXPECT_FALSE(RUSureDialog::Instance()->IsShown());
}

TEST_F(PagedTextCardTest, OnePageLeavesTheArrowKeysToTheDialog)
{
    PagedTextCard& card = Open({u"Only"});
    EXPECT_EQ(Text(card.Counter()), u"1/1");
    PressKey(InputCode::Right);
    // Called directly, because false is the card's way of leaving the key to the dialog.
    EXPECT_FALSE(card.HandleKeys());
    NextFrame();
    PressOn(*card.NextButton());
    EXPECT_EQ(Text(card.Counter()), u"1/1");
}

TEST_F(PagedTextCardTest, SizeAndArrowsIgnoreTheOfferedArea)
{
    GLayerManager* layers = GLayerManager::Instance();
    PagedTextCard& card = Open({u"A", u"B"});
    CardSize size;
    card.GetSize(size);
    EXPECT_FLOAT_EQ(size.width, layers->PixelsToWorldX(600));
    EXPECT_FLOAT_EQ(size.height, layers->PixelsToWorldY(150) + layers->PixelsToWorldY(100));
    // The offered area is far smaller than the card, yet the arrows must still line up with the
    // outer edges of the page box.
    card.Layout(0.3f, 0.3f, 0.01f, 0.01f);
    const auto previous = card.PreviousButton()->NormalSprite()->Shape()->GetPosition();
    const auto next = card.NextButton()->NormalSprite()->Shape()->GetPosition();
    EXPECT_FLOAT_EQ(previous.x, card.Page()->GetPosition().x);
    EXPECT_FLOAT_EQ(previous.y, next.y);
    EXPECT_FLOAT_EQ(next.x + card.NextButton()->GetWidth(), card.Page()->GetPosition().x + card.Page()->BoxWidth());
    const auto& prevRect = card.PreviousButton()->NormalSprite()->Shape()->GetTextureRect();
    const auto& nextRect = card.NextButton()->NormalSprite()->Shape()->GetTextureRect();
    EXPECT_FLOAT_EQ(nextRect.u0, prevRect.u1) << "the next arrow is mirrored";
    EXPECT_FLOAT_EQ(nextRect.u1, prevRect.u0);
}

TEST_F(PagedTextCardTest, NoPagesShowsAnEmptyPage)
{
    // This card lives on the stack and is never given to the dialog, which would delete it.
    PagedTextCard card(u"Empty", {});
    EXPECT_EQ(Text(card.Counter()), u"0/0");
    card.NextPage();
    card.PreviousPage();
    EXPECT_EQ(Text(card.Page()), u"");
}

} // namespace
