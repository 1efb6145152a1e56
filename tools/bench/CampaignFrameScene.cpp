/*
 * Runs a campaign map as a screen whose camera moves by itself, so that successive frames draw
 * different parts of the map. Load reads the campaign, Activate adds the layers and builds the
 * graphics, and Update moves the camera before it refreshes the view. A failed load is kept as
 * text in error_, which makes the later steps leave the campaign alone and lets Show report the
 * reason.
 */
#include "CampaignFrameScene.h"

#include "campaign/CampaignMapLayers.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"
#include "shell/GLayerManager.h"
#include "ui/GameStateManager.h"
#include "ui/IGameState.h"
#include "ui/TutorialHints.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {
// Campaign 4 has the largest map (30 x 40 hexes).
constexpr u32 LargestCampaign = 4;
constexpr i32 StepPixels = 16;
constexpr i32 RowPixels = 256;
} // namespace

// The campaign's map on the screen stack, its camera moved a step each frame: across the window
// of the world picture, then down a band and across again, back to the top at the bottom.
class CampaignScrollScreen : public IGameState {
public:
    void Load() override
    {
        GameModeSettings::Instance()->SetCampaignId(LargestCampaign);
        campaign_ = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(LargestCampaign));
        Ostrel::CompressedFilesystemManager* files = Ostrel::Engine::Instance().fileSystem;
        if (!files || !campaign_->LoadCampaign(*files))
            error_ = files ? campaign_->Error() : "no file system";
    }
    void Unload() override { campaign_.reset(); }
    void Activate() override
    {
        // The layers are added before the graphics are built; Deactivate goes the other way and
        // releases the graphics before it removes the layers.
        GLayerManager::Instance()->AddLayers(CampaignMapLayer::Count);
        if (error_.empty())
            campaign_->BuildGraphics();
    }
    void Deactivate() override
    {
        if (error_.empty())
            campaign_->ReleaseGraphics();
        GLayerManager::Instance()->ResetLayerAppearances();
        GLayerManager::Instance()->RemoveAllLayers();
    }
    bool HandleInput() override { return false; }
    void Update() override
    {
        if (!error_.empty())
            return;
        Step();
        campaign_->UpdateView();
    }
    void Draw() override { DrawLayers(); }
    const std::string& Error() const { return error_; }

private:
    void Step()
    {
        // Both limits are 0 when the picture is no larger than the screen. With right at 200, x_
        // runs up to 192; the next step gives 208, so x_ returns to 0 and y_ moves down by 256, or
        // back to 0 if that would pass bottom.
        const MapBackground& picture = *campaign_->Background();
        const i32 right = std::max(0, picture.WindowWidth() - static_cast<i32>(ScreenWidth()));
        const i32 bottom = std::max(0, picture.WindowHeight() - static_cast<i32>(ScreenHeight()));
        x_ += StepPixels;
        if (x_ > right) {
            x_ = 0;
            y_ = y_ + RowPixels > bottom ? 0 : y_ + RowPixels;
        }
        const GLayerManager* layers = GLayerManager::Instance();
        campaign_->GetHexMap()->SetCameraOrigin({layers->PixelsToWorldX(x_), layers->PixelsToWorldY(y_)});
    }

    std::unique_ptr<CampaignMapScreen> campaign_;
    std::string error_;
    i32 x_ = 0;
    i32 y_ = 0;
};

// The error is read straight after Push, so this counts on Push having run the screen's Load. Once
// the campaign is loaded, the answer is that of a single call of turn.
bool CampaignFrameScene::Show(const std::function<bool()>& turn)
{
    TutorialHints::Instance()->SetEnabled(0);
    screen_ = new CampaignScrollScreen();
    GameStateManager::Instance()->Push(screen_);
    if (!screen_->Error().empty()) {
        std::fprintf(stderr, "The campaign did not load: %s\n", screen_->Error().c_str());
        return false;
    }
    return turn();
}
