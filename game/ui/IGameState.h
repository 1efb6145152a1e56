#pragma once
#include "core/Types.h"

#include <functional>

class SpriteGroup;

// A screen of the game, kept on the screen stack. Only the top screen receives input, updates and
// draws.
class IGameState {
public:
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // True when the screen used this frame's input.
    virtual bool HandleInput() = 0;
    virtual void Draw() = 0;
    virtual void Update() = 0;
    virtual ~IGameState() = default;

    // The common Draw of the menu pages: full clear, the background, then the GUI layers in order.
    static void DrawLayers();
    // The back action of the pages (Escape, the bottom menu's back button): pops one screen.
    void PopOneScreen();
    // PopOneScreen bound to this screen, for the back callbacks of widget groups and the bottom menu.
    std::function<void()> PopCallback();
    // DrawLayers, then the open context menus.
    static void DrawLayersAndMenus();

protected:
    // The bottom menu's back button (corner slot, "Back"), leading to PopOneScreen, shown.
    void ShowBackButton();
    // One GUI layer and the screen's background picture (no variant) behind it; the caller owns the
    // returned group and deletes it in Deactivate before ClosePage. Both are still scenes: a page
    // changes only when the player acts on it, so while it rests (or a dialog over it is open) the
    // renderer shows it from a kept drawing.
    static SpriteGroup* OpenPage(u8 backgroundId);
    // Clears the background, removes the GUI layers and unloads the page's menu atlas.
    static void ClosePage(u8 menuAtlas);
};
