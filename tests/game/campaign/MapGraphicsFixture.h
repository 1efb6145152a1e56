#pragma once
// A real OpenGL screen with the built data folder, the GUI camera, six GUI layers and the
// campaign map's atlases (borders 31, map pictures 34) over the economy rules, for the tests of
// the campaign map's graphics. Tear-down takes the cities and their pictures away before the
// screen.
#include "CityFixtures.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class MapGraphicsFixture : public citytest::EconomyTest {
protected:
    static constexpr AtlasId BorderAtlas = 31;
    static constexpr AtlasId MapAtlas = 34;

    void SetUp() override
    {
        EconomyTest::SetUp();
        ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
        screen = std::make_unique<testsupport::GlTestScreen>(1024, screenHeight);
        ASSERT_TRUE(screen->Ready());
        assets = std::make_unique<testsupport::DataFolderAssets>();
        GLayerManager::Instance()->CreateCamera();
        GLayerManager::Instance()->AddLayers(6);
        GAtlasManager::Instance()->Init();
        GAtlasManager::Instance()->LoadAtlas(BorderAtlas);
        GAtlasManager::Instance()->LoadAtlas(MapAtlas);
        ASSERT_TRUE(GAtlasManager::Instance()->IsLoaded(MapAtlas));
    }

    void TearDown() override
    {
        Cities().Reset();
        GAtlasManager::DeleteInstance();
        GLayerManager::DeleteInstance();
        assets.reset();
        screen.reset();
        EconomyTest::TearDown();
    }

    // The atlas frame a sprite shows: the frame whose texture rectangle has the sprite's centre;
    // -1 when none has.
    static i32 FrameOf(const Sprite* sprite, AtlasId atlas)
    {
        const auto data = GAtlasManager::Instance()->Atlas(atlas);
        if (!sprite || !data)
            return -1;
        const auto& rect = sprite->Shape()->GetTextureRect();
        const f32 u = (rect.u0 + rect.u1) / 2.0f;
        const f32 v = (rect.v0 + rect.v1) / 2.0f;
        for (u32 frame = 0; frame < 200; ++frame) {
            const auto& region = data->Region(frame);
            if (std::fabs((region.u0 + region.u1) / 2.0f - u) < 1e-4f && std::fabs((region.v0 + region.v1) / 2.0f - v) < 1e-4f)
                return static_cast<i32>(frame);
        }
        return -1;
    }

    static bool OnLayer(u8 layer, const Ostrel::Graphics2D::IComponent2D* component)
    {
        return GLayerManager::Instance()->Layer(layer)->Contains(component);
    }

    i32 screenHeight = 768;
    std::unique_ptr<testsupport::GlTestScreen> screen;
    std::unique_ptr<testsupport::DataFolderAssets> assets;
};
