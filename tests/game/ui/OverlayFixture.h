#pragma once
// A real OpenGL screen of 1024 x 768 with the built data folder, the GUI camera, the atlases and
// the game input manager, for the tests of the game's overlays and widgets. Tear-down deletes the
// overlay singletons before the managers they use.
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"
#include "ui/BottomMenu.h"
#include "ui/BusyStateNotifier.h"
#include "ui/RUSureDialog.h"
#include "ui/UiFeedback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
        screen = std::make_unique<testsupport::GlTestScreen>(1024, screenHeight);
        ASSERT_TRUE(screen->Ready());
        assets = std::make_unique<testsupport::DataFolderAssets>();
        GLayerManager::Instance()->CreateCamera();
        GAtlasManager::Instance()->Init();
        GInputManager::Instance()->Init();
        UiFeedback::SetEffectObserver([this](SoundEffectId id) { effects.push_back(id); });
        if (!(GAtlasManager::Instance()->FrameSize(6, 29).x > 0.0f))
            GTEST_SKIP() << "the built data has no interface atlas";
    }

    void TearDown() override
    {
        UiFeedback::SetEffectObserver({});
        RUSureDialog::DeleteInstance();
        BottomMenu::DeleteInstance();
        if (BusyStateNotifier::Exists())
            BusyStateNotifier::Instance()->Shutdown();
        BusyStateNotifier::DeleteInstance();
        if (GInputManager::Exists())
            GInputManager::Instance()->Shutdown();
        GInputManager::DeleteInstance();
        GSoundManager::DeleteInstance();
        GAtlasManager::DeleteInstance();
        GLayerManager::DeleteInstance();
        assets.reset();
        screen.reset();
    }

    // The input manager's listener calls, as the engine's input manager makes them for a pointer at
    // the world point (x, y) (whole pixels from the client centre).
    static Ostrel::PointerState At(f32 x, f32 y)
    {
        GLayerManager* layers = GLayerManager::Instance();
        return {1, static_cast<f32>(layers->WorldToPixelsX(x)), static_cast<f32>(layers->WorldToPixelsY(y))};
    }
    static void MoveTo(f32 x, f32 y)
    {
        Ostrel::PointerState state = At(x, y);
        GInputManager::Instance()->OnPointerMoved(&state);
    }
    static void PressPrimary(f32 x, f32 y)
    {
        Ostrel::PointerState state = At(x, y);
        GInputManager::Instance()->OnKeyPressed(InputCode::Primary, &state);
    }
    static void HoldPrimary(f32 x, f32 y)
    {
        Ostrel::PointerState state = At(x, y);
        GInputManager::Instance()->OnKeyHeld(InputCode::Primary, &state);
    }
    static void ReleasePrimary(f32 x, f32 y)
    {
        Ostrel::PointerState state = At(x, y);
        GInputManager::Instance()->OnKeyReleased(InputCode::Primary, &state);
    }
    static void PressKey(u8 code)
    {
        Ostrel::PointerState state;
        GInputManager::Instance()->OnKeyPressed(code, &state);
    }
    // A whole click on a point, as two frames: the press, then the release.
    template <class Handler>
    static void Click(f32 x, f32 y, Handler&& handle)
    {
        MoveTo(x, y);
        PressPrimary(x, y);
        handle();
        NextFrame();
        ReleasePrimary(x, y);
        handle();
        NextFrame();
    }
    static void NextFrame() { GInputManager::Instance()->ResetFrame(); }

    // Set by a derived fixture's constructor for the 1024 x 600 screen.
    i32 screenHeight = 768;
    // The interface sound effects played so far.
    std::vector<SoundEffectId> effects;
    std::unique_ptr<testsupport::GlTestScreen> screen;
    std::unique_ptr<testsupport::DataFolderAssets> assets;
};
