#pragma once
// The game's textured push button: a sprite, a highlight sprite over it whose transparency the
// owner pulses, a label centred on the sprite and a callback. The button reads no input: its
// owner hit-tests it with Contains, shows the highlight and calls Click.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Font.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"
#include "ui/UiCallback.h"

class Sprite;

// The sprite's quad contains the point, edges included (the far edges rounded to 32-bit floats).
bool QuadContains(const Sprite& sprite, f32 x, f32 y);

class TexButton {
public:
    TexButton(f32 x, f32 y, const char16_t* text, UiCallback callback);
    virtual ~TexButton();
    TexButton(const TexButton&) = delete;
    TexButton& operator=(const TexButton&) = delete;

    // Give the button its sprite (owned from now on) and put it on a GUI layer or on a scene.
    void AttachToLayer(u8 layer, Sprite* sprite, Ostrel::RefPtr<Ostrel::Font> font);
    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene, Sprite* sprite,
                       Ostrel::RefPtr<Ostrel::Font> font, f32 scaleX, f32 scaleY);
    // Replaces the highlight (owned from now on): sized and placed over the normal sprite, hidden.
    void SetHighlightSprite(Sprite* sprite);
    // Takes sprites and label off the scene or layer and deletes the sprites; the label stays,
    // so the button can be attached again.
    void ReleaseGraphics();

    // Shows or hides the sprite and the label; a disabled button never contains a point.
    void SetEnabled(u8 on);
    bool IsEnabled() const { return enabled_ != 0; }
    // Edges of the quad count as inside.
    bool Contains(f32 x, f32 y) const;
    // Alpha of the highlight = pulse x 255, truncated.
    void ShowHighlight(f32 pulse);
    void HideHighlight();
    bool IsHighlighted() const;
    void SetText(const char16_t* text);
    void SetCallback(UiCallback callback) { callback_ = std::move(callback); }
    void Click();
    f32 GetWidth() const;
    f32 GetHeight() const;
    void SetPosition(f32 x, f32 y);

    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }
    Sprite* NormalSprite() const { return normal_; }
    Sprite* HighlightSprite() const { return highlight_; }

private:
    void Attach(Sprite* sprite, const Ostrel::RefPtr<Ostrel::Font>& font, f32 scaleX, f32 scaleY);
    void AddToScreen(Ostrel::Graphics2D::IComponent2D* component);
    void RemoveFromScreen(Ostrel::Graphics2D::IComponent2D* component);

    u8 enabled_ = 1;
    u8 layer_ = 0;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    Sprite* normal_ = nullptr;
    Sprite* highlight_ = nullptr;
    UiCallback callback_;
};
