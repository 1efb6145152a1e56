#pragma once
// The banner that names the side to move: a white text fading out over the middle of the field
// left of the info panels. Under it lie a dark copy of the text, a little down and right, and a
// dark plate that keeps its full strength until the text is a third gone and then fades out with
// it: the fading text stays light on dark over any ground until it is nearly gone.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/String2D.h"

#include <memory>

class FadingBanner;
class Sprite;

class BattleTurnBanner {
public:
    // The text box covers the view left of the panels' column, the text centred both ways.
    BattleTurnBanner();
    ~BattleTurnBanner();
    BattleTurnBanner(const BattleTurnBanner&) = delete;
    BattleTurnBanner& operator=(const BattleTurnBanner&) = delete;

    void SetText(const char16_t* text);
    // Shows both on the layer, the plate under the text, fading out over the seconds.
    void Show(u8 layer, u8 seconds);
    void Update();
    void Hide();
    bool IsShown() const;

    const FadingBanner& Text() const { return *text_; }
    // Null until the first Show.
    const Sprite* Plate() const { return plate_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Shadow() const { return shadow_; }

private:
    void MakePlate();
    // The plate and the shadow follow the text's alpha.
    void FollowText(u8 alpha);

    std::unique_ptr<FadingBanner> text_;
    std::unique_ptr<Sprite> plate_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> shadow_;
    u8 underLayer_ = 0;
    bool underShown_ = false;
};
