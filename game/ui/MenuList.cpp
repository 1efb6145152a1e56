/*
 * Turns pointer, wheel and activation calls into changes of the row window that comes with
 * ListRows, then brings frame and marker into line with it. Attach has to run before the input
 * methods, because they use the rows and the bar. OnHover moves the selection, while OnPress
 * chooses, drags or scrolls and records in clicked_ whether the press counts as a click. The
 * list's callback runs in Activate, not in OnPress.
 */
#include "ui/MenuList.h"

#include "shell/GInputManager.h"
#include "shell/Sprite.h"
#include "ui/UiFeedback.h"

#include <algorithm>

MenuList::MenuList(IListItemCollection* collection, f32 x, f32 y, f32 height) : ListRows(collection, x, y, height) {}

MenuList::~MenuList() = default;

void MenuList::AttachToLayer(u8 layer, Sprite* focus, UiCallback rowCallback, UiRowCallback callback)
{
    Attach({layer, nullptr}, focus, rowCallback, std::move(callback));
}

void MenuList::AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* focus,
                             UiCallback rowCallback, UiRowCallback callback)
{
    Attach({0, scene}, focus, rowCallback, std::move(callback));
}

void MenuList::Attach(const ListTarget& target, Sprite* focus, const UiCallback& rowCallback, UiRowCallback callback)
{
    // Clearing the activated and chosen rows keeps a list that is attached again from marking a
    // row of its previous use.
    callback_ = std::move(callback);
    activatedShown_ = 0;
    activated_ = ListWindow::None;
    chosen_ = ListWindow::None;
    AttachRows(target, rowCallback);
    focus_ = focus;
    marker_ = MenuSprites::MakeMarker();
    bar_->AttachTrack(target);
    target.Add(focus_);
    target.Add(marker_);
    bar_->AttachButtonsAndThumb(target);
    bar_->SetScrollable(window_.Scrollable(RowCount()));
    UpdateMarkers();
    LayoutRows();
}

void MenuList::ReleaseGraphics()
{
    DetachRows();
    bar_->Release(target_);
    target_.Remove(focus_);
    target_.Remove(marker_);
    MenuSprites::Delete(focus_);
    MenuSprites::Delete(marker_);
}

void MenuList::SetMarkerVisible(u8 on) { MenuSprites::SetVisible(marker_, on != 0); }

void MenuList::UpdateMarkers()
{
    const u8 s = window_.selected;
    // None is 255, so the row count test turns it away in lists of up to 255 rows. A selected row
    // scrolled out of the window keeps its selection and only loses the frame.
    const bool frameShown = s < RowCount() && window_.IsVisible(s);
    if (frameShown)
        MoveToRow(focus_, s);
    MenuSprites::SetVisible(focus_, frameShown && focused_);
    // A list that chooses before it activates marks the chosen row.
    const u8 a = chooseFirst_ ? chosen_ : activated_;
    const bool markerShown = (chooseFirst_ || activatedShown_) && a < RowCount() && window_.IsVisible(a);
    if (markerShown)
        MoveToRow(marker_, a);
    MenuSprites::SetVisible(marker_, markerShown);
}

bool MenuList::ScrollToTrackPoint(f32 x, f32 y)
{
    const MenuSprites::Rect t = bar_->TrackRect();
    if (!(t.x - MenuSprites::Dx(5) <= x && x <= t.x + t.w + 2.0f * MenuSprites::Dx(5) && t.y <= y && y <= t.y + t.h))
        return false;
    window_.TrackTo(y - y_, t.h, RowCount());
    Changed();
    return true;
}

void MenuList::SetPulse(f32 pulse) { MenuSprites::SetColour(focus_, 255, 255, 255, MenuSprites::AlphaOf(pulse)); }

void MenuList::SetFocused(u8 on)
{
    focused_ = on;
    MenuSprites::SetVisible(focus_, on != 0);
}

void MenuList::Activate()
{
    activatedShown_ = 1;
    activated_ = window_.selected;
    MoveToRow(marker_, activated_);
    if (callback_)
        callback_(GetSelectedItem());
}

u8 MenuList::Contains(f32 x, f32 y)
{
    // The same test as Scrollable. A list that scrolls also claims the strip to its right and a
    // margin above and below, so points on the scroll bar count as inside.
    const bool extra = std::min<u32>(RowCount(), 255) > static_cast<u32>(window_.lastOffset) + 1;
    const f32 right = x_ + RowWidth() + (extra ? MenuSprites::Dx(40) : 0.0f);
    const f32 margin = extra ? MenuSprites::Dy(18) : 0.0f;
    return x_ <= x && x <= right && y_ - margin <= y && y <= y_ + height_ + margin;
}

void MenuList::OnHover(f32 x, f32 y)
{
    // After a wheel step other rows lie under a resting pointer. Until the pointer really moves,
    // hovering must not select one of them.
    if (wheelHold_) {
        if (x == wheelX_ && y == wheelY_)
            return;
        wheelHold_ = 0;
    }
    // One past the last visible row: first 6 and lastOffset 3 in a list of 10 give min(10, 10), so
    // rows 6 to 9 are tried.
    const u32 last = std::min<u32>(RowCount(), static_cast<u32>(window_.first) + window_.lastOffset + 1);
    for (u32 i = window_.first; i < last; ++i) {
        if (!Rows()[i]->Contains(x, y) || Rows()[i]->selected)
            continue;
        if (i != window_.selected)
            UiFeedback::PlayEffect(SoundButton1);
        SelectRow(static_cast<u8>(i));
        UpdateMarkers();
        return;
    }
}

void MenuList::OnPress(f32 x, f32 y, u8 held)
{
    const u8 hit = VisibleRowAt(x, y);
    // Read before SelectRow below, so a press that itself selects the row does not count as a
    // click on a selected row.
    const bool onSelected = hit != ListWindow::None && Rows()[hit]->selected;
    if (!held) {
        // Compares with chosen_ before the next lines overwrite it. In a list that chooses first,
        // the first press on hovered row 3 finds None and only chooses; the second finds 3 and may
        // activate.
        pressActivates_ = !chooseFirst_ || (onSelected && chosen_ == hit) ? 1 : 0;
        if (hit != ListWindow::None)
            chosen_ = hit;
    }
    // Held frames reuse the answer of the initial press, so holding the button after choosing a
    // row does not go on to activate it.
    clicked_ = onSelected && pressActivates_ ? 1 : 0;
    if (held) {
        // A hold that did not begin as a drag follows the pointer along the scroll track instead.
        if (!dragging_) {
            ScrollToTrackPoint(x, y);
            return;
        }
        window_.DragTo(offsetAtPress_, y - pressY_, RowHeight(), RowCount());
        Changed();
        return;
    }
    dragging_ = InDragArea(x, y) ? 1 : 0;
    if (dragging_) {
        pressY_ = y;
        // Drags are measured from this row and pressY_, not from the previous frame, so truncation
        // to whole rows does not add up.
        offsetAtPress_ = window_.first;
    }
    if (hit != ListWindow::None) {
        const bool select = !Rows()[hit]->selected;
        if (select)
            SelectRow(hit);
        if (select || chooseFirst_)
            UpdateMarkers(); // the new selection, or the mark of the chosen row
        return;
    }
    // No row was hit, so this press must not start a drag; it goes to the arrows first and then to
    // the track.
    dragging_ = 0;
    if (!bar_->ClickArrowAt(x, y))
        ScrollToTrackPoint(x, y);
}

void MenuList::OnKey(u32 code)
{
    if (code == InputCode::WheelUp)
        ScrollUp();
    else if (code == InputCode::WheelDown)
        ScrollDown();
    else
        return;
    wheelHold_ = 1;
    const GInputManager* input = GInputManager::Instance();
    wheelX_ = input->pointerPosition.x;
    wheelY_ = input->pointerPosition.y;
}
