#pragma once
// Pop-up option menus at the pointer (build, move, attack, propose peace...). Owners open a menu,
// fill it with options, show it and are called back when the player picks, hovers, cancels or
// closes. A submenu opened from an option stacks on top; the options that led there stay on
// screen above it as a path of rows. While a menu is open the manager takes all pointer input.
#include "core/RefPtr.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "scene2d/Font.h"
#include "scene2d/Scene2D.h"
#include "ui/ContextMenu.h"
#include "ui/HighlightPulse.h"
#include "ui/UiCallback.h"

#include <optional>
#include <utility>
#include <vector>

class ContextMenuManager : public Ostrel::Singleton<ContextMenuManager> {
public:
    ContextMenuManager();
    virtual ~ContextMenuManager();
    ContextMenuManager(const ContextMenuManager&) = delete;
    ContextMenuManager& operator=(const ContextMenuManager&) = delete;

    // New options with the manager's font, not added anywhere yet. An empty hover callback
    // leaves flag 8 clear.
    ContextMenuOption* CreateOption(const char16_t* text, UiCallback action, const char16_t* valueText, u8 keepOpen,
                                    UiCallback hover = {});
    ContextMenuOption* CreateLabelOption(const char16_t* text, const char16_t* valueText, u8 keepOpen,
                                         UiCallback hover = {});
    ContextMenuOption* CreateGreyedOption(const char16_t* text, UiCallback action, const char16_t* valueText,
                                          u8 keepOpen, UiCallback hover = {});
    ContextMenuOption* CreateOptionEx(const char16_t* text, UiByteCallback action, u8 actionByte,
                                      const char16_t* valueText, u8 keepOpen, UiByteCallback hover = {},
                                      u8 hoverByte = 0);
    ContextMenuOption* CreateLabelOptionEx(const char16_t* text, const char16_t* valueText, u8 keepOpen,
                                           UiByteCallback hover = {}, u8 hoverByte = 0);
    ContextMenuOption* CreateGreyedOptionEx(const char16_t* text, UiByteCallback action, u8 actionByte,
                                            const char16_t* valueText, u8 keepOpen, UiByteCallback hover = {},
                                            u8 hoverByte = 0);

    // Starts new menus at (x, y), closing any still open. With consumeClick the click that ends
    // the menus does not reach the screen (TakeClickConsumed answers true once).
    ContextMenu* Open(f32 x, f32 y, bool consumeClick);
    // The menu just opened is about something that spans [left, right] across: opened at its
    // right, it stands on its left instead when it must make room at the right edge, so that it
    // never covers what it is about.
    void KeepBeside(f32 left, f32 right);
    // A rectangle (world units) that menus of the current screen stay clear of, such as a panel
    // of buttons along the right edge; forgotten at Reset.
    void KeepOut(f32 x, f32 y, f32 width, f32 height);
    // A new empty menu from option index of the top menu, which becomes a path row.
    ContextMenu* OpenSubmenu(u8 index);
    // The first call of a chain of menus decides the callbacks; builds and places the top menu.
    void ShowMenu(UiCallback cancel, UiCallback close);
    void CloseTop();
    void CloseAll();

    // True while a menu is open or when the input was used.
    bool HandleInput();
    bool TakeClickConsumed()
    {
        const bool consumed = clickConsumed != 0;
        clickConsumed = 0;
        return consumed;
    }
    void Animate();
    void Draw();
    // When a screen that uses menus activates: the font and fresh scenes.
    void SetUp(const Ostrel::RefPtr<Ostrel::Font>& font);
    // When it deactivates: closes everything, forgets the callbacks, font and scenes.
    void Reset();

    // Escape: closes the top menu, or all of them (and cancels) on the last one.
    bool HandleKeys();
    // A release at (px, py): path rows, then the top menu's rows. True when the input was used.
    bool Click(f32 px, f32 py);
    void Layout();

    bool IsOpen() const { return !menus_.empty(); }
    ContextMenu* Top() const { return menus_.empty() ? nullptr : menus_.back(); }
    u32 MenuCount() const { return static_cast<u32>(menus_.size()); }
    const std::vector<ContextMenuOption*>& Path() const { return path_; }
    f32 PulseValue() const { return pulse_.value; }
    f32 PlacedY() const { return placedY_; }
    f32 MenuWidth() const { return menuWidth_; }
    // Height of every row: the interface atlas's frame 24.
    static f32 RowHeight();
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& SpriteScene() const { return spriteScene_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& TextScene() const { return textScene_; }

    // Set by Open, cleared by TakeClickConsumed.
    u8 clickConsumed = 0;

private:
    void ReadViewEdges();
    void RunCancel();
    // Rebuilds every path row at the width of the top menu.
    void RebuildPath();
    // The left end of the room a menu at rows [top, bottom) may take up to (the view's right edge
    // or the keep-out rectangle's left edge).
    f32 RightLimit(f32 top, f32 bottom) const;
    // Where the text of a menu that opened at openX_ starts, kept on screen and clear of the
    // keep-out rectangle and of what it is about.
    f32 PlaceAcross(f32 top, f32 bottom) const;

    UiCallback close_;
    UiCallback cancel_;
    std::vector<ContextMenu*> menus_;
    std::vector<ContextMenuOption*> path_;
    Ostrel::RefPtr<Ostrel::Font> font_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> spriteScene_;
    Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D> textScene_;
    HighlightPulse pulse_{1.0f, -1.0f}; // not reset between menus
    f32 openY_ = 0.0f;
    f32 placedY_ = 0.0f;
    f32 openX_ = 0.0f;
    f32 menuWidth_ = 0.0f;
    f32 viewLeft_ = 0.0f;
    f32 viewTop_ = 0.0f;
    f32 viewRight_ = 0.0f;
    f32 viewBottom_ = 0.0f;
    struct Area {
        f32 x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    std::optional<Area> keepOut_;
    // What the open menu is about, across: left and right ends; none when its owner did not say.
    std::optional<std::pair<f32, f32>> beside_;
};
