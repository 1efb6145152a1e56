#pragma once
// Checks a test switches on over a whole played sequence, run after every frame the fixture shows
// (FrontEndFixture::afterFrame_):
// - the map's pictures against the game: while the campaign map is the screen drawn, every army
//   and city on a hex in view has its picture on its map layer and visible, and a city its owner's
//   flag and its name; at the checkpoints a test asks for (CheckPicturesShow), each picture also
//   shows in the pixels at its place, seen by drawing the same frame again without the pictures,
//   an army's icon is the one its owner and units call for and a city's flag is the one every
//   other city of its owner flies;
// - the kept picture against a fresh drawing: every frame the renderer shows from its kept picture
//   of the still scenes is compared pixel for pixel with the same scenes drawn afresh after it
//   (StillSceneCache::CheckAgainstFresh); the first difference fails the test with the step, the
//   screen and the scene.
// Opens windows on the shared X display.
#include "app/Game.h"
#include "campaign/ArmiesManager.h"
#include "campaign/CampaignMapLayers.h"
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
        CampaignMapScreen* map = DrawnMap();
        if (map)
            CheckPicturesOnLayers(*map);
        NoteArmiesMade(map);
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
        CheckPicturesShowTheirOwners(*map, when);
        const std::vector<Ostrel::Colour> shown = screen_.FramePixels();
        for (const Picture& p : pictures)
            p.sprite->Shape()->SetVisible(false);
        DrawAside();
        const std::vector<Ostrel::Colour> without = screen_.FramePixels();
        const std::vector<bool> covered = CoveredByPanels(without);
        for (const Picture& p : pictures)
            p.sprite->Shape()->SetVisible(true);
        u32 seen = 0;
        for (const Picture& p : pictures) {
            const PixelBox box = BoxOf(p);
            if (!Uncovered(covered, box.centreX, box.centreY))
                continue; // under a panel or outside the window: nothing of it need show
            if (ShowsIn(shown, without, covered, box))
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

    // Armies that came into being on a hex in view of the drawn map while the checks were on (not
    // walked into view).
    struct ArmyMade {
        NationId owner;
        std::string what; // "army <name> of nation <n> at <column>,<row>"
    };
    const std::vector<ArmyMade>& ArmiesMadeInView() const { return madeInView_; }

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
    static std::string CityText(const City& city)
    {
        return "city " + std::to_string(city.Id()) + " (" + city.Name() + ")" + Where(city.Hex());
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
                const std::string what = CityText(*city);
                expectShown(city->MapIcon(), city->MapLayer(), what);
                expectShown(city->OwnerFlag(), city->MapLayer(), what + " (flag)");
                CheckNameShown(*city, what);
            }
        return pictures;
    }
    // The city's name stands on one of the map's layers, not empty (the minimap hides the names
    // under it).
    void CheckNameShown(const City& city, const std::string& what)
    {
        const auto& label = city.NameLabel();
        if (!label) {
            Fail(what + " has no name label");
            return;
        }
        GLayerManager* layers = GLayerManager::Instance();
        bool onLayer = false;
        for (u8 layer = 0; layer < layers->LayerCount() && !onLayer; ++layer)
            onLayer = layers->Layer(layer)->Contains(label.Get());
        if (!onLayer)
            Fail(what + ": its name is on no layer");
        else if (std::u16string_view(label->GetText()).empty())
            Fail(what + ": its name is empty");
    }
    // Each army in view shows the icon made for its owner and its units now; each city in view
    // flies the flag of every other city of its owner, and no other owner's.
    void CheckPicturesShowTheirOwners(CampaignMapScreen& map, const std::string& when)
    {
        for (Army* army : ArmiesManager::Instance()->AllArmies()) {
            if (!InView(map, army->Position()) || !army->MapIcon())
                continue;
            const std::unique_ptr<Sprite> fresh(army->MakeMapIcon(army->StrongestUnitClass()));
            EXPECT_TRUE(fresh && SameArt(*army->MapIcon(), *fresh))
                << when << " (step \"" << step_ << "\"): army " << army->name << " of nation "
                << static_cast<u32>(army->Owner()) << Where(army->Position())
                << " shows an icon other than the one its owner and units call for";
        }
        const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
        for (const City* city : cities) {
            if (!InView(map, city->Hex()) || !city->OwnerFlag())
                continue;
            for (const City* other : cities)
                if (other != city && other->OwnerFlag() &&
                    SameArt(*city->OwnerFlag(), *other->OwnerFlag()) != (city->OwnerIndex() == other->OwnerIndex()))
                    ADD_FAILURE() << when << " (step \"" << step_ << "\"): " << CityText(*city) << " of player "
                                  << city->OwnerIndex() << " flies "
                                  << (city->OwnerIndex() == other->OwnerIndex() ? "another flag than " : "the flag of ")
                                  << CityText(*other) << " of player " << other->OwnerIndex();
        }
    }
    static bool SameArt(const Sprite& a, const Sprite& b)
    {
        const auto& ra = a.Shape()->GetTextureRect();
        const auto& rb = b.Shape()->GetTextureRect();
        return ra.u0 == rb.u0 && ra.v0 == rb.v0 && ra.u1 == rb.u1 && ra.v1 == rb.v1;
    }
    // Every army that was not there at the frame before and stands on a hex in view of the drawn
    // map is told in madeInView_.
    void NoteArmiesMade(CampaignMapScreen* map)
    {
        const std::vector<Army*>& all = ArmiesManager::Instance()->AllArmies();
        for (const Army* army : all)
            if (knownSet_ && map && !army->IsGarrison() && InView(*map, army->Position()) &&
                std::find(known_.begin(), known_.end(), army) == known_.end())
                madeInView_.push_back({army->Owner(), "army " + army->name + " of nation " +
                                                          std::to_string(army->Owner()) + Where(army->Position())});
        known_.assign(all.begin(), all.end());
        knownSet_ = true;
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
    struct PixelBox {
        i32 x0, y0, x1, y1; // window pixels, x1 and y1 past the end
        i32 centreX, centreY;
    };
    PixelBox BoxOf(const Picture& p) const
    {
        const MenuSprites::Rect r = MenuSprites::QuadRect(p.sprite);
        i32 ax = 0, ay = 0, bx = 0, by = 0;
        screen_.WorldToPixel(r.x, r.y, ax, ay);
        screen_.WorldToPixel(r.x + r.w, r.y + r.h, bx, by);
        return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), (ax + bx) / 2, (ay + by) / 2};
    }
    bool Uncovered(const std::vector<bool>& covered, i32 x, i32 y) const
    {
        return x >= 0 && y >= 0 && x < screen_.Width() && y < screen_.Height() &&
               !covered[static_cast<std::size_t>(y * screen_.Width() + x)];
    }
    // The pixels the map's panels (hover panel, minimap, side menu and whatever lies above them)
    // draw over the map: those that change when the panels' layers are drawn empty. Answers one
    // flag per window pixel; the frame captured stays the one without the panels.
    std::vector<bool> CoveredByPanels(const std::vector<Ostrel::Colour>& withPanels)
    {
        GLayerManager* layers = GLayerManager::Instance();
        std::vector<Ostrel::Graphics2D::IComponent2D*> hidden;
        for (u8 layer = CampaignMapLayer::HexInfo; layer < layers->LayerCount(); ++layer)
            for (const auto& component : layers->Layer(layer)->Components())
                if (component->IsVisible()) {
                    component->SetVisible(false);
                    hidden.push_back(component.Get());
                }
        DrawAside();
        for (auto* component : hidden)
            component->SetVisible(true);
        const std::vector<Ostrel::Colour> withoutPanels = screen_.FramePixels();
        std::vector<bool> covered(withPanels.size());
        for (std::size_t i = 0; i < covered.size(); ++i)
            covered[i] = withPanels[i] != withoutPanels[i];
        return covered;
    }
    // Some uncovered pixel inside the picture's quad differs between the frame shown and the frame
    // drawn without the pictures.
    bool ShowsIn(const std::vector<Ostrel::Colour>& shown, const std::vector<Ostrel::Colour>& without,
                 const std::vector<bool>& covered, const PixelBox& box) const
    {
        for (i32 y = std::max(0, box.y0); y < std::min(screen_.Height(), box.y1); ++y)
            for (i32 x = std::max(0, box.x0); x < std::min(screen_.Width(), box.x1); ++x) {
                const std::size_t i = static_cast<std::size_t>(y * screen_.Width() + x);
                if (!covered[i] && shown[i] != without[i])
                    return true;
            }
        return false;
    }

    testsupport::GlTestScreen& screen_;
    Game& game_;
    bool on_ = false;
    bool keptFailed_ = false;
    bool layerFailed_ = false;
    u32 frames_ = 0;
    u32 keptAtStart_ = 0;
    bool knownSet_ = false;
    std::vector<const Army*> known_;
    std::vector<ArmyMade> madeInView_;
    std::string step_ = "start";
};
