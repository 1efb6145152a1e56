#pragma once
// One block of white text centred on the screen; a text wider than 576 pixels (three quarters of
// a 768-pixel-high screen) is wrapped into a narrower, taller box.
#include "scene2d/Font.h"
#include "scene2d/String2D.h"
#include "ui/RUSureDialogCard.h"

class BasicTextCard : public RUSureDialogCard {
public:
    BasicTextCard(const char16_t* text, Ostrel::RefPtr<Ostrel::Font> font);

    void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) override;
    bool OnPointer(f32, f32, bool) override { return false; }
    bool HandleKeys() override { return false; }
    void Layout(f32, f32, f32, f32) override {}
    CardSize& GetSize(CardSize& size) override;

    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Text() const { return text_; }

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text_;
};
