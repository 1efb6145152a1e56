#pragma once
// The banner that names the side to move: a white text fading out over the middle of the field
// left of the info panels, on a dark plate that fades with it, so that it reads over any ground.
#include "core/Types.h"

#include <memory>

class FadingBanner;
class FadingImage;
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

private:
    void MakePlate();

    std::unique_ptr<FadingBanner> text_;
    std::unique_ptr<Sprite> plate_;
    std::unique_ptr<FadingImage> plateFade_;
};
