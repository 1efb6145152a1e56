#pragma once
// The campaign set-up pages on the real screen stack with the built campaigns, reached as the
// player reaches them: the main menu, the pages before the save slots, the slots, and an empty
// slot pressed. The campaign map a set-up starts reads the built data through the engine's file
// system, as in the game.
// Opens windows on the shared X display.
#include "../campaign/BuiltCampaignFixture.h"
#include "core/Engine.h"
#include "frontend/SlotSelectionScreen.h"

class SetUpPageFixture : public BuiltCampaignFixture {
protected:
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

    // The slot page on top (a new one in the mode when another page is), and its empty slot
    // pressed: the set-up of a new game in that slot.
    template <class Page>
    Page* OpenFromEmptySlot(u8 slot, u32 mode)
    {
        auto* slots = dynamic_cast<SlotSelectionScreen*>(Top());
        if (!slots) {
            slots = new SlotSelectionScreen(mode);
            Stack()->Push(slots);
            RealFrame();
        }
        EXPECT_EQ(slots->Mode(), mode);
        EXPECT_EQ(Settings()->SlotCampaignId(slot), GameModeSettings::NoCampaign) << "an empty slot";
        ClickButtonFace(*slots->SlotButton(slot));
        return dynamic_cast<Page*>(Top());
    }

    Ostrel::CompressedFilesystemManager* previousFiles_ = nullptr;
};
