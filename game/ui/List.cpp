/*
 * Turns hover, press, drag and wheel input into selection and scrolling of the rows, and keeps a
 * pulsing frame over the selected one. Attaching comes first, as it hands over the frame and
 * builds the bar's sprites; Release undoes it. Dragging moves the window and then calls Changed,
 * which lays out the rows before the frame follows them.
 */
#include "ui/List.h"

#include "shell/GInputManager.h"
#include "shell/Sprite.h"
#include "ui/TexButton.h"
#include "ui/UiFeedback.h"

List::List(IListItemCollection* items, f32 x, f32 y, f32 height) : ListRows(items, x, y, height) {}

List::~List() = default;

void List::AttachToLayer(u8 layer, Sprite* selectionFrame, UiCallback rowCallback)
{
    Attach({layer, nullptr}, selectionFrame, rowCallback);
}

void List::AttachToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* selectionFrame,
                         UiCallback rowCallback)
{
    Attach({0, scene}, selectionFrame, rowCallback);
}

void List::Attach(const ListTarget& target, Sprite* selectionFrame, const UiCallback& rowCallback)
{
    AttachRows(target, rowCallback);
    frame_ = selectionFrame;
    bar_->AttachTrack(target);
    target.Add(frame_);
    bar_->AttachButtonsAndThumb(target);
    // The track and thumb whose visibility is set here are made by the two attach calls above.
    bar_->SetScrollable(window_.Scrollable(RowCount()));
    UpdateSelectionFrame();
    LayoutRows();
}

void List::ReleaseFromLayer() { Release(); }

void List::ReleaseFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene)
{
    target_.scene = scene;
    Release();
}

void List::Release()
{
    DetachRows();
    target_.Remove(frame_);
    MenuSprites::Delete(frame_);
    bar_->Release(target_);
    // Dropped last: the row detaching and the sprite removals above choose between scene and layer
    // by this reference, and a null one would send them to the layer.
    target_.scene = nullptr;
}

void List::UpdateSelectionFrame()
{
    const u8 s = window_.selected;
    // A selected row can be scrolled out of the window. Its frame is then hidden, but the
    // selection stands.
    const bool shown = s < RowCount() && window_.IsVisible(s);
    if (shown)
        MoveToRow(frame_, s);
    MenuSprites::SetVisible(frame_, shown);
}

void List::HoverAt(f32 x, f32 y)
{
    // A wheel step slides rows under a resting pointer. Hover stays off until the pointer moves,
    // or the selection would jump to whichever row arrived there.
    if (wheelUsed_ && (x != wheelX_ || y != wheelY_))
        wheelUsed_ = 0;
    if (wheelUsed_)
        return;
    const u8 row = VisibleRowAt(x, y);
    if (row == ListWindow::None)
        return;
    if (row != window_.selected)
        UiFeedback::PlayEffect(SoundButton1);
    SelectRow(row);
    UpdateSelectionFrame();
}

bool List::HandlePointer(f32 x, f32 y, bool held)
{
    activated_ = 0;
    if (held) {
        // Held without a drag begun on a row, the button can only work the scroll bar.
        if (!dragging_)
            return DragScrollBar(x, y);
        // The distance is measured from the press, together with the first row at that time, not
        // from the previous frame.
        window_.DragTo(dragStartFirst_, y - dragStartY_, RowHeight(), RowCount());
        Changed();
        return true;
    }
    dragging_ = InDragArea(x, y) ? 1 : 0;
    if (dragging_) {
        dragStartY_ = y;
        dragStartFirst_ = window_.first;
    }
    const u8 row = VisibleRowAt(x, y);
    if (row != ListWindow::None) {
        UiFeedback::PlayEffect(SoundButton1);
        // Pressing an unselected row selects it; pressing the selected one activates it. Since
        // HoverAt already selects the row under the pointer, one press is often enough.
        if (Rows()[row]->selected) {
            activated_ = 1;
            return true;
        }
        SelectRow(row);
        UpdateSelectionFrame();
        return true;
    }
    // The drag area also covers the scroll bar's strip. A press that hit no row must not drag the
    // rows, so that held frames reach DragScrollBar.
    dragging_ = 0;
    if (bar_->UpButton()->Contains(x, y) || bar_->DownButton()->Contains(x, y)) {
        UiFeedback::PlayEffect(SoundButton1);
        return bar_->ClickArrowAt(x, y);
    }
    return DragScrollBar(x, y);
}

bool List::HandleWheel()
{
    const GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(InputCode::WheelDown))
        ScrollDown();
    else if (input->KeyPressed(InputCode::WheelUp))
        ScrollUp();
    else
        return false;
    wheelUsed_ = 1;
    wheelX_ = input->pointerPosition.x;
    wheelY_ = input->pointerPosition.y;
    return true;
}

bool List::DragScrollBar(f32 x, f32 y)
{
    const MenuSprites::Rect t = bar_->TrackRect();
    if (!(t.x - MenuSprites::Dx(5) <= x && x <= t.x + t.w + MenuSprites::Dx(25) && t.y <= y && y <= t.y + t.h))
        return false;
    window_.TrackTo(y - y_, t.h, RowCount());
    Changed();
    return true;
}

void List::UpdateHighlightPulse()
{
    MenuSprites::SetColour(frame_, 255, 255, 255, MenuSprites::AlphaOf(pulseAlpha_));
    // The direction is 0.8 or -0.8, which makes the rate 0.0012 per millisecond: the way from 0.8
    // to 0.2 takes 500 ms.
    pulseAlpha_ += pulseDirection_ * 0.0015f * UiFeedback::FrameDelta();
    if (pulseAlpha_ >= 0.8f) {
        pulseAlpha_ = 0.8f;
        pulseDirection_ = -0.8f;
    } else if (pulseAlpha_ <= 0.2f) {
        pulseAlpha_ = 0.2f;
        pulseDirection_ = 0.8f;
    }
}
