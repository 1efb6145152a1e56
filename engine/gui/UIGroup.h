#pragma once
// A focusable panel that owns child components and keeps their shapes, and its own quad, in its
// own 2D scene. It passes activation to its focused child and moves the focus among its children.
#include "core/RefPtr.h"
#include "gui/UIComponent.h"
#include "gui/UIRectangle.h"
#include "scene2d/Scene2D.h"

#include <vector>

namespace Ostrel::Gui {

class UIGroup : public UIQuadComponent {
public:
    UIGroup(f32 x, f32 y, f32 width, f32 height, f32 scaleX = 1.0f, f32 scaleY = 1.0f, f32 rotation = 0.0f);
    // Empties the scene and deletes every child still in the list.
    ~UIGroup() override;

    // Restyles the quad with state 0 when due (hiding it without a style) and places it; then
    // updates every child, after marking each for a rebuild when the group was restyled and for
    // placing when it was placed.
    void Update(f32 frameTime) override;
    // Styled and shown: queues the scene for this frame's 2D pass, then draws each child.
    void Draw() override;
    // Only records the parent.
    void SetParent(UIComponent* parent) override;
    void AttachShape(Graphics2D::IComponent2D* shape) override { scene_->Add(shape); }
    void DetachShape(Graphics2D::IComponent2D* shape) override { scene_->Remove(shape); }
    // The focus leaves the children; a child of another group is taken from it first; a child
    // already here is not added again.
    void AddChild(UIComponent* child) override;
    // The focus leaves the children; the last child takes the place of the removed one, and the
    // child is no longer owned by the group.
    void RemoveChild(UIComponent* child) override;
    // Shallow (deep 0): outside the quad the focus leaves and the answer is null; inside, the
    // topmost eligible child that answers takes the focus and is the answer, else the group.
    // Deep: the group when its focused child answers, else null.
    UIComponent* HitTest(f32 x, f32 y, u8 deep) override;
    // Passes the event to the focused child, then runs the group's own callback.
    void Fire(u32 event) override;
    // Forward (0, 3) or backward (1, 2) through the children that can take the focus; at the end
    // of the list it wraps round or gives up (no focused child, false). Without children it
    // behaves like a leaf.
    bool MoveFocus(u32 direction, u8 wrap) override;
    // The focused child loses the focus, then the group.
    void LoseFocus() override;

    const std::vector<UIComponent*>& Children() const { return children_; }
    bool HasChild(const UIComponent* child) const;
    // The focused child's index, or -1.
    i32 FocusIndex() const { return focusIndex_; }
    UIComponent* FocusedChild() const;
    Graphics2D::Scene2D& Scene() const { return *scene_; }

private:
    void DropChildFocus();
    // A child that can take part in focus moves: alive and focusable.
    static bool CanFocus(const UIComponent& child) { return child.HasFlags(FlagAlive | FlagFocusable); }

    RefPtr<Graphics2D::Scene2D> scene_;
    std::vector<UIComponent*> children_;
    i32 focusIndex_ = -1;
};

} // namespace Ostrel::Gui
