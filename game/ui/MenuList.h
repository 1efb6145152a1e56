#pragma once
// The scrolling list of the menu widget family: rows from a collection it does not own, a fixed
// number of them visible, a focus frame on the selected row, a green marker on the activated one
// and a scroll bar. Hover selects, a click on the selected row activates it (the callback gets the
// row), the wheel scrolls while the list has the focus.
#include "ui/IMenuWidget.h"
#include "ui/ListRows.h"

class MenuList : public IMenuWidget, public ListRows {
public:
    MenuList(IListItemCollection* collection, f32 x, f32 y, f32 height);
    ~MenuList() override;

    // rowCallback goes to every row's attach; callback is the list's own. Takes the focus frame,
    // which the owner set up already.
    void AttachToLayer(u8 layer, Sprite* focus, UiCallback rowCallback, UiRowCallback callback);
    void AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* focus,
                       UiCallback rowCallback, UiRowCallback callback);
    void ReleaseGraphics();
    // With it on, a click on a row that the pointer selected by resting on it only chooses that
    // row, and the next click on it activates it: lists whose rows describe themselves while the
    // pointer moves over them (the campaign lists) can then be browsed and clicked without
    // starting anything.
    void SetChooseBeforeActivating(u8 on) { chooseFirst_ = on; }
    void SetMarkerVisible(u8 on);
    void UpdateMarkers();
    void UpdateMarks() override { UpdateMarkers(); }
    bool ScrollToTrackPoint(f32 x, f32 y);

    void SetPulse(f32 pulse) override;
    void SetFocused(u8 on) override;
    u8 IsFocused() override { return focused_; }
    // Marks the selected row and calls back with it (null when none is selected).
    void Activate() override;
    u8 Contains(f32 x, f32 y) override;
    void OnHover(f32 x, f32 y) override;
    void OnPress(f32 x, f32 y, u8 held) override;
    u8 WasClicked() override { return clicked_; }
    void CancelPress() override { clicked_ = 0; }
    // 9 and 10 scroll by one row.
    void OnKey(u32 code) override;
    u8 TakeNextRequest() override { return 0; }
    u8 TakePreviousRequest() override { return 0; }
    u32 Kind() override { return MenuWidgetList; }

    u8 Offset() const { return window_.first; }
    u8 Activated() const { return activated_; }
    Sprite* FocusSprite() const { return focus_; }
    Sprite* MarkerSprite() const { return marker_; }

private:
    void Attach(const ListTarget& target, Sprite* focus, const UiCallback& rowCallback, UiRowCallback callback);

    UiRowCallback callback_;
    Sprite* focus_ = nullptr;
    Sprite* marker_ = nullptr;
    u8 clicked_ = 0;
    u8 chooseFirst_ = 0;
    // The row the last press landed on, and whether that press may activate the list.
    u8 chosen_ = ListWindow::None;
    u8 pressActivates_ = 1;
    u8 dragging_ = 0;
    f32 pressY_ = 0.0f;
    u8 offsetAtPress_ = 0;
    u8 activated_ = ListWindow::None;
    u8 activatedShown_ = 0;
    u8 focused_ = 0;
    u8 wheelHold_ = 0;
    f32 wheelX_ = 0.0f;
    f32 wheelY_ = 0.0f;
};
