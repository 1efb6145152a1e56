#pragma once
// The front-end fixture with the built rules loaded and the game's generator seeded as the game
// seeds it at start-up (a campaign's start set-up draws from it); the tear-down deletes the
// screen stack and the campaign's singletons.
#include "CampaignSingletons.h"
#include "ai/AIManager.h"
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"
#include "battle/RulesSchema.h"
#include "core/GameRandom.h"
#include "files/CompressedFilesystemManager.h"
#include "game/frontend/FrontEndFixture.h"

class BuiltCampaignFixture : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        std::string error;
        ASSERT_TRUE(LoadRulesSchema(built_, error)) << error;
        GameRandom::Seed(31);
    }
    void TearDown() override
    {
        GameStateManager::DeleteInstance();
        testsupport::DeleteCampaignSingletons();
        FrontEndFixture::TearDown();
    }

    Ostrel::CompressedFilesystemManager built_;
};
