#pragma once
// The campaign set-up pages on the real screen stack with the built campaigns, reached as the
// player reaches them: the main menu, the pages before the save slots, a stand-in where the slot
// selection page sits, then the set-up page, opened as that page opens it for an empty slot. The
// campaign map a set-up starts reads the built data through the engine's file system, as in the
// game.
#include "../campaign/BuiltCampaignFixture.h"
#include "StandInPage.h"
#include "core/Engine.h"

class SetUpPageFixture : public BuiltCampaignFixture {
protected:
    // The slot selection page's place on the stack.
    using SlotPageStandIn = StandInPage;

    void SetUp() override
    {
        BuiltCampaignFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        BusyStateNotifier::Instance()->Init();
        previousFiles_ = Ostrel::Engine::Instance().fileSystem;
        Ostrel::Engine::Instance().fileSystem = &built_;
    }
    void TearDown() override
    {
        BuiltCampaignFixture::TearDown();
        Ostrel::Engine::Instance().fileSystem = previousFiles_;
    }

    static GameModeSettings* Settings() { return GameModeSettings::Instance(); }
    static GameStateManager* Stack() { return GameStateManager::Instance(); }
    static IGameState* Top() { return Stack()->Top(); }

    // What the slot page does when the player presses an empty slot in the mode: the slot
    // becomes the current one for a new game, then the set-up page is pushed over it.
    template <class Page>
    Page* OpenFromEmptySlot(u8 slot, u32 mode)
    {
        if (!dynamic_cast<SlotPageStandIn*>(Top()))
            Stack()->Push(new SlotPageStandIn());
        Settings()->SetGameMode(mode);
        Settings()->SetCurrentSlot(slot);
        Settings()->SetLoadingSavedGame(false);
        auto* page = new Page();
        Stack()->Push(page);
        RealFrame();
        return page;
    }

    Ostrel::CompressedFilesystemManager* previousFiles_ = nullptr;
};
