#pragma once
// Base of the engine's small GUI kit: labels, buttons, groups of components and named windows
// that turn themselves into 2D shapes according to named styles. Components react to calls, not
// to input devices: their owner translates keys into focus moves and activations.
//
// A component without a parent is placed in the 2D camera's world units (y grows downward). A
// child's position and size are fractions of its parent: its shapes go to parent position +
// (x x parent width x parent scale x, y x parent height x parent scale y), sized (width x parent
// width, height x parent height), scaled by its own scale times the parent's and rotated by its
// own rotation plus the parent's.
#include "core/Types.h"
#include "core/Vector2.h"

#include <array>

namespace Ostrel::Graphics2D {
class IComponent2D;
}

namespace Ostrel::Gui {

class UIStyle;
class UIComponent;

// Flag bits of a component.
enum UIFlag : u32 {
    FlagChecked = 0x1,
    FlagFocused = 0x2,
    FlagPressed = 0x4,
    FlagToggle = 0x8,             // activation flips FlagChecked
    FlagFocusable = 0x10,
    FlagStyled = 0x20,            // a style was found and the shapes built from it
    FlagShown = 0x40,             // set and cleared by the owner
    FlagAlive = 0x80,             // set by every constructor
    FlagRebuild = 0x400,          // at the next update it and FlagStyled are cleared first
    FlagGeometryChanged = 0x1000, // the shapes must be placed again
    FlagAppearanceChanged = 0x2000, // the shapes must be restyled
    FlagOwnTexCoords = 0x4000,    // texture coordinates were set explicitly
};

// Events of buttons and groups. Events 1 and 5 only run their callback (5 after a toggle).
enum UIEvent : u32 {
    EventActivated = 0,
    EventUser = 1,
    EventFocusLost = 2,
    EventPressed = 3,
    EventPressCancelled = 4,
    EventToggled = 5,
};

// Focus directions: 0 and 3 forward, 1 and 2 backward.
enum UIDirection : u32 { DirectionNext = 0, DirectionPrevious = 1, DirectionUp = 2, DirectionDown = 3 };

using UICallbackFunction = void (*)(void* target, UIComponent* component);

// The callback of each of the six events; a null function means none.
class UICallbackTable {
public:
    static constexpr u32 EventCount = 6;
    void Set(u32 event, void* target, UICallbackFunction function);
    // Runs the event's callback with component, when there is one.
    void Run(u32 event, UIComponent* component) const;

private:
    struct Callback {
        void* target = nullptr;
        UICallbackFunction function = nullptr;
    };
    std::array<Callback, EventCount> callbacks_{};
};

// Where a component's shapes go, in world units.
struct UIPlacement {
    Vector2 position;
    Vector2 size;
    Vector2 scale{1.0f, 1.0f};
    f32 rotation = 0.0f;
};

class UIComponent {
public:
    UIComponent(f32 x, f32 y, f32 width, f32 height, f32 scaleX, f32 scaleY, f32 rotation);
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;
    virtual ~UIComponent() = default;

    virtual void Update(f32 frameTime) = 0;
    virtual void Draw() = 0;
    virtual void SetParent(UIComponent* parent) = 0;
    // Groups keep the shapes of their children in their scene; others ignore these.
    virtual void AttachShape(Graphics2D::IComponent2D* /*shape*/) {}
    virtual void DetachShape(Graphics2D::IComponent2D* /*shape*/) {}
    virtual void AddChild(UIComponent* /*child*/) {}
    virtual void RemoveChild(UIComponent* /*child*/) {}
    // Position, size, scale and rotation of the component's shapes as last placed.
    virtual Vector2 GetPosition() const = 0;
    virtual Vector2 GetSize() = 0;
    virtual Vector2 GetScale() const = 0;
    virtual f32 GetRotation() const = 0;
    virtual void SetTexCoords(f32 uMin, f32 vMin, f32 uMax, f32 vMax) = 0;
    virtual UIComponent* HitTest(f32 /*x*/, f32 /*y*/, u8 /*deep*/) { return nullptr; }
    virtual void SetCallback(u32 /*event*/, void* /*target*/, UICallbackFunction /*function*/) {}
    virtual void Fire(u32 /*event*/) {}
    // on sets FlagFocused; off clears it and FlagPressed; both mark the appearance changed. With
    // propagate the parents follow, up to the top.
    virtual void SetFocused(u8 on, u8 propagate);
    // A leaf takes the focus and answers true unless it was focusable and focused already: it
    // takes the focus once and gives it up on the next move.
    virtual bool MoveFocus(u32 direction, u8 wrap);
    virtual void LoseFocus() { SetFocused(0, 0); }

    u32 Flags() const { return flags_; }
    bool HasFlags(u32 bits) const { return (flags_ & bits) == bits; }
    void SetFlags(u32 bits) { flags_ |= bits; }
    void ClearFlags(u32 bits) { flags_ &= ~bits; }
    // Styled and shown.
    bool IsVisible() const { return HasFlags(FlagStyled | FlagShown); }

    UIStyle* Style() const { return style_; }
    void SetStyle(UIStyle* style) { style_ = style; }
    // The own style, else the nearest ancestor's; null when there is none.
    UIStyle* FindStyle() const;
    UIComponent* Parent() const { return parent_; }

    // Own geometry (fractions of the parent for children); each marks the geometry changed.
    void SetPlace(f32 x, f32 y);
    void SetDimensions(f32 width, f32 height);
    Vector2 Place() const { return {x_, y_}; }
    Vector2 Dimensions() const { return {width_, height_}; }

protected:
    // Update step 1: a forced rebuild clears itself and the styled flag.
    void TakeRebuild();
    // Update steps 2 and 3: when the appearance changed or the component is not styled, clears
    // the change and answers the style to restyle with (marking the component styled), else
    // null. restyleDue tells the two nulls apart.
    UIStyle* TakeRestyle(bool& restyleDue);
    // True, clearing the flag, when the geometry changed.
    bool TakeGeometryChange();
    // The component's geometry combined with its parent's.
    UIPlacement ComputePlacement();

    u32 flags_ = FlagAlive;
    UIStyle* style_ = nullptr;
    UIComponent* parent_ = nullptr;
    f32 x_;
    f32 y_;
    f32 scaleX_;
    f32 scaleY_;
    f32 rotation_;
    f32 width_;
    f32 height_;
};

} // namespace Ostrel::Gui
