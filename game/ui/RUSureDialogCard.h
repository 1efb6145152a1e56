#pragma once
// The content shown inside the confirmation dialog. The dialog sizes its panel with GetSize,
// attaches the card to its scene, lays it out, offers it keys and pointer events every frame
// (a true result keeps them from the dialog's own buttons), and detaches and deletes it when the
// dialog is answered.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Scene2D.h"

struct CardSize {
    f32 width = 0.0f;
    f32 height = 0.0f;
};

class RUSureDialogCard {
public:
    virtual ~RUSureDialogCard() = default;
    virtual void AttachToScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) = 0;
    virtual void DetachFromScene(Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> scene) = 0;
    // held: the primary button is held rather than pressed or released this frame.
    virtual bool OnPointer(f32 x, f32 y, bool held) = 0;
    virtual bool HandleKeys() = 0;
    virtual void Update() {}
    virtual void Layout(f32 x, f32 y, f32 width, f32 height) = 0;
    // Writes the card's size into size (world units) and returns it.
    virtual CardSize& GetSize(CardSize& size)
    {
        size = {1.0f, 1.0f};
        return size;
    }
};
