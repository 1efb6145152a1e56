#pragma once
// The tests that push the campaign map screen: the built campaign's rules, the busy notice, the
// view's glide at its usual step, a save folder of the test's own and the campaign chosen, and a
// record of what the map screens told; the computer-turn flag is cleared afterwards.
#include "../campaign/BuiltCampaignFixture.h"
#include "MapRecorder.h"
#include "battle/ComputerTurnFlag.h"
#include "screens/ScrollMode.h"
#include "ui/BusyStateNotifier.h"

class CampaignMapFixture : public BuiltCampaignFixture {
protected:
    explicit CampaignMapFixture(u32 campaign) : campaign_(campaign) {}

    void SetUp() override
    {
        BuiltCampaignFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        BusyStateNotifier::Instance()->Init();
        SmoothScrollMode::ResetStepSize();
        SaveGameManager::Instance()->SetSaveFolder(SaveFolder());
        GameModeSettings::Instance()->SetCampaignId(campaign_);
    }
    void TearDown() override
    {
        BuiltCampaignFixture::TearDown();
        ComputerTurnFlag = 0;
    }

    // The texts of the cards the map screens raised, oldest first.
    const std::vector<std::u16string>& ShownCards() const { return recorder_.cards; }

    MapRecorder recorder_;

private:
    u32 campaign_;
};
