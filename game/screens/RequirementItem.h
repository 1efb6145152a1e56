#pragma once
// One requirement of the building info panel: a mark met or not met at the top-left corner, a
// label under it, and the required building's picture (or the townsfolk for a population) to the
// right, standing on a line 60 pixels below the corner.
#include "core/RefPtr.h"
#include "core/Types.h"

#include <memory>

namespace Ostrel::Graphics2D {
class String2D;
}

class Sprite;

class RequirementItem {
public:
    RequirementItem();
    ~RequirementItem();
    RequirementItem(const RequirementItem&) = delete;
    RequirementItem& operator=(const RequirementItem&) = delete;

    // The label, the townsfolk icon and the not-met mark on the layer, all invisible.
    void Build(u8 layer);
    void Release();
    void SetPosition(f32 x, f32 y);
    // Takes the icon; with fit its larger side becomes 60 pixels, else it keeps its atlas size.
    void SetIcon(Sprite* icon, bool fit);
    void SetFrameMet(bool met);
    void SetText(const char16_t* text);
    // Whether the item takes part in its panel's Show, and its three parts shown or not.
    void SetVisible(bool visible);
    // The three parts shown or not, the flag kept.
    void ShowParts(bool on);

    bool IsVisible() const { return visible_; }
    f32 X() const { return x_; }
    f32 Y() const { return y_; }
    Sprite* Frame() const { return frame_.get(); }
    Sprite* Icon() const { return icon_.get(); }
    u16 FrameIndex() const { return frameIndex_; }
    Ostrel::Graphics2D::String2D* Label() const { return label_.Get(); }

private:
    void PlaceIcon();

    f32 x_ = 0.0f;
    f32 y_ = 0.0f;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    std::unique_ptr<Sprite> frame_;
    std::unique_ptr<Sprite> icon_;
    bool visible_ = false;
    u8 layer_ = 0;
    u16 frameIndex_ = 2;
};
