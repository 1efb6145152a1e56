#pragma once
// One open context menu: its rows top to bottom, the selected row and where it stands.
#include "ui/ContextMenuOption.h"

#include <vector>

class ContextMenu {
public:
    static constexpr u8 None = 255;
    // Click results besides ContextMenuOption's: not on a row, and a secondary release on a row.
    static constexpr u32 Missed = 0;
    static constexpr u32 SecondaryOnRow = 3;

    ContextMenu() = default;
    ~ContextMenu();
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // The menu owns the option from now on.
    void AddOption(ContextMenuOption* option);

    // Builds every row's graphics at the menu's width, attaches them and selects the first row.
    void Build(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& textScene,
               const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& spriteScene);
    void AttachAll(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& textScene,
                   const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& spriteScene);
    void DetachAll(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& textScene,
                   const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& spriteScene);
    void ReselectSelected();
    void SetPosition(f32 x, f32 y, f32 rowHeight);

    // The row under the point, or None: all rows share the last row's bar band.
    u8 RowAt(f32 px, f32 py, f32 rowHeight) const;
    void HoverAt(f32 px, f32 py, f32 rowHeight);
    // secondaryReleased: the secondary button went up this frame.
    u32 Click(f32 px, f32 py, bool pressed, bool secondaryReleased, f32 rowHeight);

    const std::vector<ContextMenuOption*>& Options() const { return options_; }
    ContextMenuOption* Option(u8 i) const { return i < options_.size() ? options_[i] : nullptr; }
    u8 Selected() const { return selected_; }
    f32 Y() const { return y_; }
    f32 Width() const { return width_; }
    bool IsBuilt() const { return built_ != 0; }
    void SetBuilt(bool on) { built_ = on ? 1 : 0; }

private:
    void Select(u8 row);

    std::vector<ContextMenuOption*> options_;
    u8 built_ = 0;
    f32 y_ = 0.0f;
    f32 width_ = 0.0f;
    u8 selected_ = None;
};
