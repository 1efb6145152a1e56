#pragma once
// Checks a test switches on over a whole played sequence, run after every frame the fixture shows
// (FrontEndFixture::afterFrame_):
// - the map's pictures against the game: while the campaign map is the screen drawn, every army
//   and city on a hex in view has its picture on its map layer and visible; at the checkpoints a
//   test asks for (CheckPicturesShow), each also shows in the pixels at its place, seen by drawing
//   the same frame again without the pictures;
// - the kept picture against a fresh drawing: every frame the renderer shows from its kept picture
//   of the still scenes is compared pixel for pixel with the same scenes drawn afresh after it
//   (StillSceneCache::CheckAgainstFresh); the first difference fails the test with the step, the
//   screen and the scene.
// Opens windows on the shared X display.
#include "app/Game.h"
#include "campaign/ArmiesManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "render/StillSceneCache.h"
#include "screens/CampaignMapScreen.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "support/GlTestScreen.h"
#include "ui/ContextMenuManager.h"
#include "ui/GameStateManager.h"
#include "ui/MenuSprites.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

class FrameChecks {
public:
    FrameChecks(testsupport::GlTestScreen& screen, Game& game) : screen_(screen), game_(game) {}
    FrameChecks(const FrameChecks&) = delete;
    FrameChecks& operator=(const FrameChecks&) = delete;
    ~FrameChecks() { Off(); }

    void On()
    {
        on_ = true;
        keptAtStart_ = Cache().FramesShownKept();
        Cache().CheckAgainstFresh([this](const Ostrel::StillSceneCache::Mismatch& m) {
            if (keptFailed_)
                return;
            keptFailed_ = true;
            ADD_FAILURE() << "kept picture differs from a fresh drawing in step \"" << step_ << "\" on "
                          << ScreenName() << ": scene \"" << m.scene << "\" at pixel (" << m.x << ", " << m.y
                          << "), kept " << Text(m.kept) << ", fresh " << Text(m.fresh);
        });
    }
    void Off()
    {
        if (on_)
            Cache().CheckAgainstFresh({});
        on_ = false;
    }
    // Names the part of the sequence the next frames belong to, for the reports.
    void Step(std::string name) { step_ = std::move(name); }
    const std::string& CurrentStep() const { return step_; }

    // After every frame: the map's pictures are on their layers and visible.
    void AfterFrame()
    {
        if (!on_)
            return;
        ++frames_;
        if (CampaignMapScreen* map = DrawnMap())
            CheckPicturesOnLayers(*map);
    }
    // At a checkpoint, with the map drawn and nothing over it: every picture on a hex in view also
    // shows in the pixels at its place. Answers how many pictures were seen.
    u32 CheckPicturesShow(const std::string& when)
    {
        CampaignMapScreen* map = DrawnMap();
        if (!map) {
            ADD_FAILURE() << when << ": the campaign map is not the screen drawn";
            return 0;
        }
        EXPECT_FALSE(RUSureDialog::Instance()->IsShown()) << when << ": a card covers the map";
        const std::vector<Picture> pictures = CheckPicturesOnLayers(*map);
        const std::vector<Ostrel::Colour> shown = screen_.FramePixels();
        for (const Picture& p : pictures)
            p.sprite->Shape()->SetVisible(false);
        DrawAside();
        for (const Picture& p : pictures)
            p.sprite->Shape()->SetVisible(true);
        u32 seen = 0;
        for (const Picture& p : pictures) {
            if (ShowsIn(shown, p))
                ++seen;
            else
                ADD_FAILURE() << when << " (step \"" << step_ << "\"): " << p.what << " is not seen in the pixels at its hex";
        }
        DrawAside(); // leaves the captured frame as it was shown
        return seen;
    }
    // Foreign armies (not of the nation) on hexes in view of the drawn map.
    static u32 ForeignArmiesInView(NationId nation)
    {
        CampaignMapScreen* map = DrawnMap();
        u32 count = 0;
        if (map)
            for (const Army* army : ArmiesManager::Instance()->AllArmies())
                count += army->Owner() != nation && InView(*map, army->Position()) ? 1 : 0;
        return count;
    }

    u32 FramesChecked() const { return frames_; }
    u32 KeptFramesCompared() { return Cache().FramesShownKept() - keptAtStart_; }

private:
    struct Picture {
        Sprite* sprite;
        std::string what;
    };

    Ostrel::StillSceneCache& Cache() { return screen_.Renderer().StillScenes(); }
    static CampaignMapScreen* DrawnMap()
    {
        GameStateManager* stack = GameStateManager::Instance();
        auto* map = stack->Size() > 0 ? dynamic_cast<CampaignMapScreen*>(stack->Top()) : nullptr;
        return map && map->HasGraphics() && map->GetHexMap() ? map : nullptr;
    }
    static bool InView(CampaignMapScreen& map, HexCoord hex)
    {
        const CampaignNode* node = map.GetHexMap()->HexAtCoord(hex);
        return node && node->HasFlag(CampaignNodeFlag::InView);
    }
    static std::string ScreenName()
    {
        GameStateManager* stack = GameStateManager::Instance();
        if (stack->Size() == 0)
            return "no screen";
        const IGameState* top = stack->Top();
        return typeid(*top).name();
    }
    static std::string Text(Ostrel::Colour c)
    {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    static std::string Where(HexCoord hex) { return " at " + std::to_string(hex.column) + "," + std::to_string(hex.row); }

    // Every picture of an army or city on a hex in view is on its layer and visible; the army
    // icons and city pictures found, for the pixel check.
    std::vector<Picture> CheckPicturesOnLayers(CampaignMapScreen& map)
    {
        std::vector<Picture> pictures;
        const auto expectShown = [&](Sprite* sprite, u8 layer, const std::string& what) {
            if (!sprite) {
                Fail(what + " has no picture");
                return;
            }
            if (!GLayerManager::Instance()->Layer(layer)->Contains(sprite->Shape().Get()))
                Fail(what + " is not on its layer");
            else if (!sprite->Shape()->IsVisible())
                Fail(what + " is hidden");
            else
                pictures.push_back({sprite, what});
        };
        for (Army* army : ArmiesManager::Instance()->AllArmies())
            if (InView(map, army->Position()))
                expectShown(army->MapIcon(), army->MapLayer(),
                            "army " + army->name + " of nation " + std::to_string(army->Owner()) + Where(army->Position()));
        for (City* city : CitiesManager::Instance()->AllCities())
            if (InView(map, city->Hex())) {
                const std::string what = "city " + std::to_string(city->Id()) + Where(city->Hex());
                expectShown(city->MapIcon(), city->MapLayer(), what);
                expectShown(city->OwnerFlag(), city->MapLayer(), what + " (flag)");
            }
        return pictures;
    }
    // Only the first failure of each kind per test is told: one fault shows on every frame after.
    void Fail(const std::string& what)
    {
        if (layerFailed_)
            return;
        layerFailed_ = true;
        ADD_FAILURE() << "step \"" << step_ << "\", frame " << frames_ << ": " << what;
    }
    // The frame drawn again for the test's own look, nothing taken from or given to the kept picture.
    void DrawAside()
    {
        Cache().SetBypassed(true);
        game_.Draw();
        screen_.Renderer().EndFrame();
        Cache().SetBypassed(false);
    }
    // Some pixel inside the picture's quad differs between the frame shown and the frame drawn
    // without the pictures.
    bool ShowsIn(const std::vector<Ostrel::Colour>& shown, const Picture& p) const
    {
        const MenuSprites::Rect r = MenuSprites::QuadRect(p.sprite);
        i32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        screen_.WorldToPixel(r.x, r.y, x0, y0);
        screen_.WorldToPixel(r.x + r.w, r.y + r.h, x1, y1);
        const i32 w = screen_.Width();
        const i32 h = screen_.Height();
        for (i32 y = std::max(0, std::min(y0, y1)); y < std::min(h, std::max(y0, y1)); ++y)
            for (i32 x = std::max(0, std::min(x0, x1)); x < std::min(w, std::max(x0, x1)); ++x)
                if (shown[static_cast<std::size_t>(y * w + x)] != screen_.FramePixel(x, y))
                    return true;
        return false;
    }

    testsupport::GlTestScreen& screen_;
    Game& game_;
    bool on_ = false;
    bool keptFailed_ = false;
    bool layerFailed_ = false;
    u32 frames_ = 0;
    u32 keptAtStart_ = 0;
    std::string step_ = "start";
};
