#pragma once
// A picture or a text shown on a GUI layer that fades out over a given time and then hides itself,
// calling its owner back (the battle screen's notices).
#include "core/RefPtr.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "scene2d/IComponent2D.h"
#include "scene2d/String2D.h"

#include <functional>

class Sprite;

// The shared part: timing, the layer it is shown on and the end callback.
class FadingItem {
public:
    using EndCallback = std::function<void()>;

    virtual ~FadingItem() = default;

    // Restarts the fade over seconds on that layer. Moving to another layer first ends the current
    // showing (its callback runs); showing again on the same layer only restarts the time.
    void Show(u8 layer, u8 seconds, EndCallback callback);
    // Runs the callback (also when not shown), takes the item off its layer and forgets the owner.
    void Hide();
    // Per frame while shown: advances by the frame time, fades, and hides once the time is over.
    void Update();

    bool IsShown() const { return shown_ != 0; }
    u8 Layer() const { return layer_; }
    f32 Duration() const { return duration_; }
    f32 Elapsed() const { return elapsed_; }

protected:
    virtual Ostrel::Graphics2D::IComponent2D* Component() const = 0;
    virtual void SetAlpha(u8 alpha) = 0;

private:
    u8 shown_ = 0;
    f32 duration_ = 0.0f;
    f32 elapsed_ = 0.0f;
    u8 layer_ = 0;
    EndCallback callback_;
};

// Fades a sprite owned by the caller through its material colour.
class FadingImage : public FadingItem {
public:
    explicit FadingImage(Sprite* sprite) : sprite_(sprite) {}
    Sprite* GetSprite() const { return sprite_; }

protected:
    Ostrel::Graphics2D::IComponent2D* Component() const override;
    void SetAlpha(u8 alpha) override;

private:
    Sprite* sprite_;
};

// Fades a white text in the main font.
class FadingBanner : public FadingItem {
public:
    FadingBanner(const char16_t* text, Ostrel::Vector2 position);
    // A null or empty text changes nothing; another text replaces the shown one only when it
    // differs, and is laid out again at once.
    void SetText(const char16_t* text);
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Text() const { return text_; }

protected:
    Ostrel::Graphics2D::IComponent2D* Component() const override { return text_.Get(); }
    void SetAlpha(u8 alpha) override { text_->SetColour({255, 255, 255, alpha}); }

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text_;
};
