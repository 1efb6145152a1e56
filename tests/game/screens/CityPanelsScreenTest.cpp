// The city screen's panels as a player meets them: a choice list of a city and the info panels on
// the panels' test screen, driven by real pointer events in the real game loop, checked by what
// the panels and lists hold and by the drawn frame, with screenshots kept in test-artifacts.
#include "CityPanelsFixture.h"
#include "CityPanelsTestScreen.h"
#include "scene2d/String2D.h"
#include "shell/Sprite.h"
#include "shell/SpriteGroup.h"
#include "support/Screenshot.h"
#include "ui/DesignPixels.h"
#include "ui/StatIndicator.h"
#include "ui/TexButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
using namespace citypanels;

// Colour channels within the tolerance; the frame's alpha is what blending left and is not compared.
bool NearRgb(Ostrel::Colour actual, Ostrel::Colour expected, int tolerance = 30)
{
    actual.a = expected.a;
    return testsupport::NearColour(actual, expected, tolerance);
}

class CityPanelsScreenTest : public CityPanelsFixture {
protected:
    // The screen with a list of a city of the human nation, the pointer resting in the sky.
    CityPanelsTestScreen& Show(City* city, ChoiceListMode mode)
    {
        screen_ = new CityPanelsTestScreen(city, mode);
        Injector().MouseMove(1010, 20);
        GameStateManager::Instance()->Push(screen_);
        RealFrame();
        RealFrame();
        return *screen_;
    }
    void PointAtWorld(f32 x, f32 y)
    {
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(x, y, px, py);
        Injector().MouseMove(px, py);
        RealFrame();
        RealFrame();
    }
    // A point inside the cell, clear of its edges.
    static Ostrel::Vector2 CellPoint(const StatIndicator& cell)
    {
        f32 x = 0;
        f32 y = 0;
        cell.GetPosition(x, y);
        return {x + Px(20), y + Py(20)};
    }
    // The drawn pixel at (dx, dy) screen pixels from the sprite's top-left corner.
    Ostrel::Colour PixelOf(const Sprite* sprite, i32 dx, i32 dy) const
    {
        const Ostrel::Vector2 at = sprite->Shape()->GetPosition();
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x, at.y, px, py);
        return screen->FramePixel(px + dx, py + dy);
    }
    // The drawn pixel of a building picture's (fx, fy) in its 150-pixel frame, however scaled.
    Ostrel::Colour PictureAt(const Sprite* sprite, f32 fx, f32 fy) const
    {
        const auto& shape = sprite->Shape();
        const Ostrel::Vector2 at = shape->GetPosition();
        i32 px = 0;
        i32 py = 0;
        screen->WorldToPixel(at.x + shape->Width() * fx / 150.0f, at.y + shape->Height() * fy / 150.0f, px, py);
        return screen->FramePixel(px, py);
    }
    void Screenshot(const std::string& name)
    {
        EXPECT_FALSE(testsupport::WritePngArtifact(name, 1024, screenHeight, [this](i32 x, i32 y) {
                         return screen->FramePixel(x, y);
                     }).empty());
    }
    // The panel's whole background lies in the window.
    void ExpectOnScreen(const Sprite* sprite) const
    {
        const auto& shape = sprite->Shape();
        i32 left = 0, top = 0, right = 0, bottom = 0;
        screen->WorldToPixel(shape->GetPosition().x, shape->GetPosition().y, left, top);
        screen->WorldToPixel(shape->GetPosition().x + shape->Width(), shape->GetPosition().y + shape->Height(), right, bottom);
        EXPECT_GE(left, 0);
        EXPECT_GE(top, 0);
        EXPECT_LE(right, 1024);
        EXPECT_LE(bottom, screenHeight);
    }
    u32 Played(SoundEffectId id) const { return static_cast<u32>(std::count(effects.begin(), effects.end(), id)); }

    // The economy list of a city with Houses and a Well and 60 gold: hovering the Vault slides in
    // its requirements, the drawn panel and list are probed, a cell is picked, then the close button.
    void EconomyListFlow(const std::string& screenshot)
    {
        City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Houses, 0}, {B::Well, 0}}, 50, 60);
        CityPanelsTestScreen& shown = Show(city, 0);
        UnitListPanel& list = *shown.List();
        BuildingStats& panel = shown.BuildingPanel();
        ASSERT_EQ(list.Ids(), (std::vector<u8>{B::Market, B::Inn, B::Quarry, B::Mine, B::Vault, B::Houses, B::Well}));
        EXPECT_FALSE(panel.IsHidden()) << "the first cell is described at once";
        EXPECT_EQ(std::u16string(panel.Text(BuildingStats::NameText)->GetText()), GameTexts::Instance()->BuildingName(B::Market));

        const Ostrel::Vector2 vault = CellPoint(*list.Cells()[4]);
        PointAtWorld(vault.x, vault.y);
        EXPECT_EQ(std::u16string(panel.Text(BuildingStats::NameText)->GetText()), GameTexts::Instance()->BuildingName(B::Vault));
        EXPECT_EQ(list.Selected(), 0) << "hovering never selects";
        EXPECT_EQ(panel.Slide(), CityInfoPanel::AtRest);
        ExpectOnScreen(panel.Background());

        // The panel: its coin, the population mark met (green), the Barracks mark not met (red).
        EXPECT_TRUE(NearRgb(PixelOf(panel.Background(), 66, 175), {214, 172, 54, 255}, 30))
            << "the coin beside the cost";
        EXPECT_TRUE(NearRgb(PixelOf(panel.Item(0).Frame(), 20, 6), {40, 120, 50, 255}, 30))
            << "population met";
        EXPECT_TRUE(NearRgb(PixelOf(panel.Item(1).Frame(), 20, 6), {150, 34, 30, 255}, 30))
            << "Barracks missing";
        // The list: the Market as drawn, the Houses darkened.
        const Ostrel::Colour market = PictureAt(list.Cells()[0]->Icon(), 22.0f, 104.0f);
        EXPECT_TRUE(NearRgb(market, {240, 236, 220, 255}, 30))
            << "the Market's awning, untinted: " << int(market.r) << "," << int(market.g) << "," << int(market.b);
        const Ostrel::Colour houses = PictureAt(list.Cells()[5]->Icon(), 30.0f, 120.0f);
        EXPECT_LT(std::max({houses.r, houses.g, houses.b}), 20) << "the Houses, darkened";
        Screenshot(screenshot);

        const Ostrel::Vector2 quarry = CellPoint(*list.Cells()[2]);
        RealClick(quarry.x, quarry.y);
        EXPECT_EQ(shown.LastClick(), B::Quarry);
        EXPECT_EQ(list.SelectedId(), B::Quarry);
        EXPECT_EQ(Played(SoundButton2), 1u);
        const Ostrel::Vector2 close = list.CloseButton()->NormalSprite()->Shape()->GetPosition();
        PointAtWorld(close.x + Px(8), close.y + Py(8));
        EXPECT_TRUE(list.CloseButton()->IsHighlighted());
        RealClick(close.x + Px(8), close.y + Py(8));
        EXPECT_EQ(shown.LastClick(), UnitListPanel::OutsideBuildingList);
        EXPECT_EQ(list.SelectedId(), B::Quarry);
    }

    // The Barracks list of a city with a level-2 Fortification and 400 gold: hovering the
    // Spearmen slides in their costs and values, the drawn panel is probed, then a click outside.
    void UnitListFlow(const std::string& screenshot)
    {
        City* city = MakeCity(Human, {{B::TownHall, 0}, {B::Barracks, 0}, {B::Fortification, 2}}, 50, 400);
        CityPanelsTestScreen& shown = Show(city, 2);
        UnitListPanel& list = *shown.List();
        CityUnitStats& panel = shown.UnitPanel();
        EXPECT_FALSE(panel.IsHidden());
        EXPECT_TRUE(shown.BuildingPanel().IsHidden());
        const Ostrel::Vector2 spearmen = CellPoint(*list.Cells()[1]);
        PointAtWorld(spearmen.x, spearmen.y);
        EXPECT_EQ(std::u16string(panel.Text(CityUnitStats::NameText)->GetText()), GameTexts::Instance()->UnitName(3));
        EXPECT_EQ(std::u16string(panel.Text(CityUnitStats::GoldText)->GetText()), u"30");
        // Defence 3 raised by the level-2 Fortification.
        EXPECT_EQ(std::u16string(panel.Text(CityUnitStats::FirstValue + 3)->GetText()), u"4");
        ExpectOnScreen(panel.Background());
        EXPECT_TRUE(NearRgb(PixelOf(panel.Background(), 142, 158), {214, 172, 54, 255}, 30))
            << "the coin before the gold cost";
        EXPECT_TRUE(panel.Picture()->Shape()->IsVisible());
        // The unit needing a Blacksmith is dark, the one too dear grey, the one in reach untinted.
        EXPECT_EQ(list.Cells()[0]->Icon()->GetMaterial()->background.r, 255);
        EXPECT_EQ(list.Cells()[1]->Icon()->GetMaterial()->background.r, UnitListPanel::DarkShade);
        EXPECT_EQ(list.Cells()[2]->Icon()->GetMaterial()->background.r, UnitListPanel::GreyShade);
        Screenshot(screenshot);
        const SpriteGroup& bg = *list.Background();
        RealClick(bg.X() + bg.Width() + Px(30), bg.Y() + Py(30));
        EXPECT_EQ(shown.LastClick(), UnitListPanel::OutsideUnitList);
    }

    CityPanelsTestScreen* screen_ = nullptr;
};

TEST_F(CityPanelsScreenTest, HoveringAnEconomyCellDescribesItAndClicksPickOrReportOutside)
{
    EconomyListFlow("city_panels_economy_768.png");
}

TEST_F(CityPanelsScreenTest, HoveringAUnitCellSlidesInTheUnitPanel) { UnitListFlow("city_panels_units_768.png"); }

class CityPanels600Test : public CityPanelsScreenTest {
protected:
    CityPanels600Test() { screenHeight = 600; }
};

TEST_F(CityPanels600Test, PanelsAndListFitAShortScreen)
{
    EconomyListFlow("city_panels_economy_600.png");
    ExpectOnScreen(screen_->BuildingPanel().Background());
    const SpriteGroup& bg = *screen_->List()->Background();
    i32 px = 0;
    i32 py = 0;
    const Sprite* accept = screen_->List()->AcceptButton()->NormalSprite();
    screen->WorldToPixel(bg.X(), accept->Shape()->GetPosition().y + accept->Shape()->Height(), px, py);
    EXPECT_GE(px, 0);
    EXPECT_LE(py, 600) << "the buttons under the list";
}

TEST_F(CityPanels600Test, TheUnitPanelFitsAShortScreen) { UnitListFlow("city_panels_units_600.png"); }

} // namespace
