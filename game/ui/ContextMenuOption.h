#pragma once
// One row of a context menu: its text, an optional value at the right end, the bar behind it and
// the green highlight of the selected row, and what choosing or hovering it does.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "scene2d/Font.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"
#include "ui/UiCallback.h"

#include <functional>

class SpriteGroup;

// Option flags.
namespace ContextMenuFlags {
enum : u8 {
    KeepOpen = 1,    // the menus stay open after the action; no value text is shown
    Selected = 2,    // kept by the menu
    HasAction = 4,   // without it the option is a label
    HasHover = 8,    // a hover callback was given
    Greyed = 16,     // grey text on the label bar; the action still runs
    SubmenuOpen = 32, // a submenu is open from this option (a path row)
};
}

class ContextMenuOption {
public:
    // Activate results.
    static constexpr u32 StayOpen = 1;
    static constexpr u32 Close = 2;

    ContextMenuOption(const Ostrel::RefPtr<Ostrel::Font>& font, const char16_t* text, const char16_t* valueText,
                      UiCallback action, UiCallback hover, u8 flags);
    virtual ~ContextMenuOption();
    ContextMenuOption(const ContextMenuOption&) = delete;
    ContextMenuOption& operator=(const ContextMenuOption&) = delete;

    // Selects the row on the first choice; runs the action of a selected active row.
    u32 Activate();
    void Execute();
    void SetSelected(bool on);

    // Text width after layout, plus a gap and the value's width when there is a value.
    f32 GetWidth();
    void SetPosition(f32 x, f32 y);
    void BuildGraphics(f32 width);
    // Style 0 or 1: the active bar; 2: the label bar; anything else: no bar.
    void BuildBackground(u8 style);
    void AttachToScenes(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& textScene,
                        const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& spriteScene);
    void DetachFromScenes(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& textScene,
                          const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& spriteScene);
    void SetHighlightAlpha(f32 a);

    u8 Flags() const { return flags_; }
    void SetFlag(u8 flag, bool on) { flags_ = on ? static_cast<u8>(flags_ | flag) : static_cast<u8>(flags_ & ~flag); }
    bool Has(u8 flag) const { return (flags_ & flag) != 0; }
    SpriteGroup* Background() const { return background_; }
    SpriteGroup* Highlight() const { return highlight_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Text() const { return text_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& ValueText() const { return valueText_; }
    f32 Width() const { return width_; }

protected:
    // The callbacks; the byte variant calls its own with its byte.
    virtual bool HasActionFunction() const { return static_cast<bool>(action_); }
    virtual bool HasHoverFunction() const { return static_cast<bool>(hover_); }
    virtual void RunAction() { action_(); }
    virtual void RunHover() { hover_(); }

private:
    void RunHoverIfAny();
    // Every bar sprite's quad (background, then highlight), then the texts.
    void ForEachShape(const std::function<void(Ostrel::Graphics2D::IComponent2D*, bool text)>& apply);
    // Frames: a cap, the middle repeated to cover width exactly, the cap mirrored.
    static void BuildBar(SpriteGroup& group, u16 cap, u16 middle, f32 middleStep, f32 width);

    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> text_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> valueText_;
    SpriteGroup* background_ = nullptr;
    SpriteGroup* highlight_ = nullptr;
    UiCallback action_;
    UiCallback hover_;
    u8 flags_;
    f32 width_ = 0.0f;
};

// An option whose callbacks receive a byte (an index, a unit type).
class ContextMenuOptionEx : public ContextMenuOption {
public:
    ContextMenuOptionEx(const Ostrel::RefPtr<Ostrel::Font>& font, const char16_t* text, const char16_t* valueText,
                        UiByteCallback action, u8 actionByte, UiByteCallback hover, u8 hoverByte, u8 flags);

protected:
    bool HasActionFunction() const override { return static_cast<bool>(actionEx_); }
    bool HasHoverFunction() const override { return static_cast<bool>(hoverEx_); }
    void RunAction() override { actionEx_(actionByte_); }
    void RunHover() override { hoverEx_(hoverByte_); }

private:
    UiByteCallback actionEx_;
    UiByteCallback hoverEx_;
    u8 actionByte_;
    u8 hoverByte_;
};
