/*
 * Runs a panel and the components it owns. Update works downwards: the group styles and places its
 * own quad, flags its children for whatever changed, then updates them. Focus is tracked twice, by
 * focusIndex_ here and by the focused flag in the child, so code that changes the list or the
 * index first takes the focus from the old child. Each child sits in one group's list, since the
 * destructor deletes what it finds there.
 */
#include "gui/UIGroup.h"

#include "core/Engine.h"
#include "gui/UIStyle.h"
#include "render/Renderer.h"

#include <algorithm>

namespace Ostrel::Gui {

UIGroup::UIGroup(f32 x, f32 y, f32 width, f32 height, f32 scaleX, f32 scaleY, f32 rotation)
    : UIQuadComponent(x, y, width, height, scaleX, scaleY, rotation), scene_(new Graphics2D::Scene2D())
{
    flags_ |= FlagFocusable;
    scene_->Add(quad.Get());
}

UIGroup::~UIGroup()
{
    scene_->Clear();
    // The children go without touching this half-destroyed group again.
    const std::vector<UIComponent*> children = std::move(children_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    children_.clear();
    for (UIComponent* child : children) {
        // With the parent cleared first, a label's destructor finds no parent to detach its text
        // from.
        child->SetParent(nullptr);
        delete child;
    }
}

void UIGroup::Update(f32 frameTime)
{
    TakeRebuild();
    bool restyleDue = false;
    UIStyle* style = TakeRestyle(restyleDue);
    const bool restyled = style != nullptr;
    if (style) {
        ApplyAppearance(*style, UIStyle::Normal, (flags_ & FlagOwnTexCoords) != 0);
        quad->SetVisible(IsVisible());
    } else if (restyleDue) {
        quad->SetVisible(false);
    }
    // The quad must be placed before the loop, because the children compute their placement from
    // it.
    const bool placed = TakeGeometryChange();
    if (placed)
        PlaceQuad(ComputePlacement());
    for (UIComponent* child : children_) {
        // Children without a style of their own look theirs up through this group, so a restyle
        // here forces one on them even when nothing of their own changed.
        if (restyled)
            child->SetFlags(FlagRebuild);
        if (placed)
            child->SetFlags(FlagGeometryChanged);
        child->Update(frameTime);
    }
}

void UIGroup::Draw()
{
    if (!IsVisible())
        return;
    if (Renderer* renderer = Engine::Instance().renderer)
        renderer->Queue2D(scene_.Get());
    for (UIComponent* child : children_)
        child->Draw();
}

void UIGroup::SetParent(UIComponent* parent)
{
    parent_ = parent;
    flags_ |= FlagGeometryChanged;
}

bool UIGroup::HasChild(const UIComponent* child) const
{
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

UIComponent* UIGroup::FocusedChild() const
{
    // The index can lie outside the list: MoveFocus stores 0 in a group without children. Such an
    // index answers null.
    return focusIndex_ >= 0 && static_cast<std::size_t>(focusIndex_) < children_.size() ? children_[focusIndex_]
                                                                                          : nullptr;
}

void UIGroup::DropChildFocus()
{
    if (UIComponent* focused = FocusedChild())
        focused->LoseFocus();
    focusIndex_ = -1;
}

void UIGroup::AddChild(UIComponent* child)
{
    // Comes before the checks, so even a null child or one already in the list clears the focus.
    DropChildFocus();
    if (!child || HasChild(child))
        return;
    // Leaving the old group first keeps the child from having two owners.
    if (UIComponent* oldParent = child->Parent())
        oldParent->RemoveChild(child);
    children_.push_back(child);
    child->SetParent(this);
}

void UIGroup::RemoveChild(UIComponent* child)
{
    // Must run while the index still matches the list. Removing B from A, B, C, D leaves A, D, C,
    // so the old index would then name another child.
    DropChildFocus();
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end())
        return;
    *found = children_.back();
    children_.pop_back();
    child->SetParent(nullptr);
}

UIComponent* UIGroup::HitTest(f32 x, f32 y, u8 deep)
{
    if (deep) {
        UIComponent* focused = FocusedChild();
        return focused && focused->HitTest(x, y, 1) ? this : nullptr;
    }
    if (!QuadContains(x, y)) {
        DropChildFocus();
        return nullptr;
    }
    // Runs from the last child to the first, so where children overlap the one later in the list
    // wins.
    for (std::size_t i = children_.size(); i-- > 0;) {
        UIComponent* child = children_[i];
        if (!child->HasFlags(FlagAlive | FlagStyled | FlagShown | FlagFocusable) || !child->HitTest(x, y, 0))
            continue;
        // A child that already has the focus keeps it without a loss in between. SetFocused below
        // then also marks this group and its ancestors as focused.
        if (static_cast<i32>(i) != focusIndex_)
            DropChildFocus();
        focusIndex_ = static_cast<i32>(i);
        child->SetFocused(1, 1);
        return child;
    }
    DropChildFocus();
    return this;
}

void UIGroup::Fire(u32 event)
{
    if (UIComponent* focused = FocusedChild())
        focused->Fire(event);
    callbacks_.Run(event, this);
}

bool UIGroup::MoveFocus(u32 direction, u8 wrap)
{
    if (children_.empty()) {
        // The index serves as the leaf's focus mark: the first move turns -1 into 0 and answers
        // true, the next turns it back and answers false.
        if (focusIndex_ >= 0) {
            focusIndex_ = -1;
            return false;
        }
        focusIndex_ = 0;
        return true;
    }
    const bool forward = direction == DirectionNext || direction == DirectionDown;
    const i32 count = static_cast<i32>(children_.size());
    // The search starts at the focused child itself, so a nested group can move the focus among
    // its own children before this one moves on. With three focusable leaves and the focus on 0, a
    // forward move has child 0 decline and child 1 accept.
    i32 index = focusIndex_ >= 0 && focusIndex_ < count ? focusIndex_ : (forward ? 0 : count - 1);
    // With wrapping every child is asked at most twice: a focused child declines once and then
    // accepts; children that cannot take the focus never do, so the search ends after two rounds.
    for (i32 asked = 0; asked <= 2 * count; ++asked) {
        UIComponent* child = children_[index];
        if (CanFocus(*child)) {
            if (child->MoveFocus(direction, wrap)) {
                focusIndex_ = index;
                return true;
            }
            // A leaf sets its focused flag even when it declines, so the flag has to be cleared
            // here.
            child->LoseFocus();
        }
        index += forward ? 1 : -1;
        if (index < 0 || index >= count) {
            if (!wrap)
                break;
            index = forward ? 0 : count - 1;
        }
    }
    focusIndex_ = -1;
    return false;
}

void UIGroup::LoseFocus()
{
    DropChildFocus();
    SetFocused(0, 0);
}

} // namespace Ostrel::Gui
