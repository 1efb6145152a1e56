#pragma once
// What the city screen's two info panels share: a background picture resting 243.75 pixels above
// the view's centre against the right edge (default side) or the left edge (alternate side), a
// hidden place 200 design pixels further out, the slide between them at 6 world units a second
// with strict end tests and a snap to the resting place, the immediate side swap, and the hit test
// on the background at rest. Each panel places and moves its own content.
#include "battle/IHideable.h"
#include "battle/IStats.h"
#include "core/RefPtr.h"
#include "screens/ISwapable.h"
#include "shell/GAtlasManager.h"

#include <memory>

namespace Ostrel::Graphics2D {
class String2D;
}

class City;
class Sprite;

// Where a panel's text goes: its top-left corner and layout box in screen pixels from the panel's
// corner (a width of -1 stands for the panel's width), and its scale.
struct PanelTextPlace {
    i32 x, y, w, h;
    f32 scale;
};

class CityInfoPanel : public IStats, public IHideable, public ISwapable {
public:
    enum SlideState : u32 { AtRest = 0, Hiding = 1, Showing = 2 };
    // Where the panels' backgrounds are drawn.
    static constexpr AtlasId BackgroundAtlas = 1;

    CityInfoPanel(const CityInfoPanel&) = delete;
    CityInfoPanel& operator=(const CityInfoPanel&) = delete;

    bool IsHidden() const override { return hidden_; }
    void StartHiding() override { slideState_ = Hiding; }
    void StartShowing() override { slideState_ = Showing; }
    void UpdateSlide() override;
    // True on the background at rest, edges included; false before Build and while sliding.
    bool HitTest(f32 x, f32 y) const override;
    void SwapToAlternateSide() override;
    void SwapToDefaultSide() override;

    // One step of the slide for a frame of the given milliseconds.
    void SlideBy(f32 milliseconds);
    // The city screen moves the panel to another city of the same owner.
    void SetCity(City* city) { city_ = city; }

    City* GetCity() const { return city_; }
    u32 Slide() const { return slideState_; }
    bool IsSwapped() const { return swapped_; }
    f32 HomeX() const { return homeX_; }
    f32 HomeY() const { return homeY_; }
    Sprite* Background() const { return background_.get(); }
    // How far out of the view a hidden panel rests: 200 design pixels.
    static f32 HiddenOffset();

protected:
    CityInfoPanel(City* city, u16 backgroundFrame);
    ~CityInfoPanel();

    // Remembers the layer and puts the background on it.
    void BuildBackground(u8 layer);
    // Takes the background off the layer and deletes it.
    void ReleaseBackground();
    // Every part at its place for the current side and hidden flag.
    void Layout();
    f32 BackgroundWidth() const;
    // Content at its place with the home corner shifted right by dx.
    virtual void PlaceContent(f32 dx) = 0;
    // Content moved right by dx.
    virtual void MoveContent(f32 dx) = 0;

    // A white text of the main font on the layer, centred in the place's box.
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddText(const PanelTextPlace& place) const;
    void RemoveText(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) const;
    // The text at its place from the home corner, shifted right by dx.
    void PlaceText(Ostrel::Graphics2D::String2D& text, f32 dx, const PanelTextPlace& place) const;
    static void SetNumber(Ostrel::Graphics2D::String2D& text, const char16_t* format, int value);
    // The empty text for a missing one.
    static const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

    City* city_;
    u8 layer_ = 0;
    f32 homeX_ = 0.0f;
    f32 homeY_ = 0.0f;

private:
    void MoveBy(f32 dx);
    bool SlideEnded() const;

    u16 backgroundFrame_;
    std::unique_ptr<Sprite> background_;
    u32 slideState_ = AtRest;
    bool hidden_ = true;
    bool swapped_ = false;
};
