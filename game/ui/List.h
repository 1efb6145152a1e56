#pragma once
// The scrolling list widget: a column of equal rows read from a collection it does not own, a
// selection frame over the selected row, a scroll bar, selection by hover and press, dragging and
// the wheel. The diplomacy screen shows it on a GUI layer, the spy-target cards on a scene.
#include "ui/ListRows.h"

class List : public ListRows {
public:
    // An empty collection gives a list without rows: nothing to select, scroll or hit.
    List(IListItemCollection* items, f32 x, f32 y, f32 height);
    ~List() override;

    // The callback becomes every row's selection callback. The list owns the frame from now on.
    void AttachToLayer(u8 layer, Sprite* selectionFrame, UiCallback rowCallback);
    void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* selectionFrame,
                       UiCallback rowCallback);
    void ReleaseFromLayer();
    void ReleaseFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene);

    void HoverAt(f32 x, f32 y);
    // held: false for a press or a release, true for every frame the button stays down.
    bool HandlePointer(f32 x, f32 y, bool held);
    bool WasActivated() const { return activated_ != 0; }
    bool HandleWheel();
    bool DragScrollBar(f32 x, f32 y);
    void UpdateHighlightPulse();
    void UpdateSelectionFrame();
    void UpdateMarks() override { UpdateSelectionFrame(); }

    Sprite* SelectionFrame() const { return frame_; }
    f32 PulseAlpha() const { return pulseAlpha_; }

private:
    void Attach(const ListTarget& target, Sprite* selectionFrame, const UiCallback& rowCallback);
    void Release();

    Sprite* frame_ = nullptr;
    u8 activated_ = 0;
    u8 dragging_ = 0;
    f32 dragStartY_ = 0.0f;
    u8 dragStartFirst_ = 0;
    f32 pulseAlpha_ = 0.8f;
    f32 pulseDirection_ = 0.8f;
    u8 wheelUsed_ = 0;
    f32 wheelX_ = 0.0f;
    f32 wheelY_ = 0.0f;
};
