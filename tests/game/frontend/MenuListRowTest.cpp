// The rows of the set-up and tutorials lists on their own: a campaign without a name, a row
// hidden before it is ever attached, and a row attached again after its page was covered, which
// gets a new face but keeps its text and reports to the newest callback.
// Opens windows on the shared X display.
#include "campaign/GameModeSettings.h"
#include "frontend/CampaignListItem.h"
#include "frontend/TutorialListItem.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/TutorialHints.h"
#include "../ui/OverlayFixture.h"

#include <gtest/gtest.h>

namespace {

class MenuListRowTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        GameTexts::Instance()->LoadGroups();
        GLayerManager::Instance()->AddLayers(1);
    }
    void TearDown() override
    {
        GLayerManager::Instance()->RemoveAllLayers();
        TutorialHints::DeleteInstance();
        GameTexts::DeleteInstance();
        OverlayFixture::TearDown();
    }
    static bool OnLayer(const Ostrel::Graphics2D::IComponent2D* component)
    {
        return GLayerManager::Instance()->Layer(0)->Contains(component);
    }
};

TEST_F(MenuListRowTest, ARowKeepsItsTextAcrossAttachmentsAndReportsToTheNewestCallback)
{
    CampaignListItem row(GameModeSettings::CampaignCount); // no such campaign: no name
    EXPECT_EQ(std::u16string(row.Label()->GetText()), u"");
    EXPECT_GT(row.width, 0.0f);
    row.SetSelected(true);
    EXPECT_FALSE(row.HasCallback()) << "selected before any attach: nothing to call";
    row.SetVisible(false);
    EXPECT_EQ(row.visible, 0);
    EXPECT_FALSE(row.Label()->IsVisible());
    EXPECT_EQ(row.Face(), nullptr);

    int first = 0;
    int second = 0;
    const auto* label = row.Label().Get();
    row.AttachToLayer(0, 0, [&] { ++first; });
    ASSERT_NE(row.Face(), nullptr);
    EXPECT_TRUE(OnLayer(row.Face()->Shape().Get()));
    EXPECT_TRUE(OnLayer(label));
    row.SetSelected(true);
    EXPECT_EQ(first, 1);
    row.DetachFromLayer(0);
    EXPECT_EQ(row.Face(), nullptr);
    EXPECT_FALSE(OnLayer(label));

    row.AttachToLayer(0, 0, [&] { ++second; });
    EXPECT_EQ(row.Label().Get(), label) << "the same text";
    row.x = 0.1f;
    row.y = -0.2f;
    row.UpdatePosition();
    EXPECT_FLOAT_EQ(row.Face()->Shape()->GetPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(row.Label()->GetPosition().y, -0.2f);
    row.SetSelected(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    row.DetachFromLayer(0);
}

// The tick beside a tutorial row shows only while the row shows and its hint was seen.
TEST_F(MenuListRowTest, ATutorialRowsTickFollowsItsHintOnlyWhileTheRowShows)
{
    TutorialListItem row(7);
    EXPECT_EQ(std::u16string(row.Label()->GetText()), GameTexts::Instance()->TutorialTitle(7));
    row.AttachToLayer(0, 0, {});
    ASSERT_NE(row.Mark(), nullptr);
    ASSERT_NE(row.Box(), nullptr);
    TutorialHints::Instance()->Show(7, 0);
    row.SetVisible(false);
    EXPECT_FALSE(row.Mark()->Shape()->IsVisible());
    row.RefreshMark();
    EXPECT_FALSE(row.Mark()->Shape()->IsVisible()) << "a hidden row shows no tick";
    row.SetVisible(true);
    EXPECT_TRUE(row.Mark()->Shape()->IsVisible());
    EXPECT_TRUE(row.Box()->Shape()->IsVisible());
    TutorialHints::Instance()->ResetShown();
    row.RefreshMark();
    EXPECT_FALSE(row.Mark()->Shape()->IsVisible());
    row.DetachFromLayer(0);
    EXPECT_EQ(row.Mark(), nullptr);
}

} // namespace
