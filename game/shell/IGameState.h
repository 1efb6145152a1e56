#pragma once
#include "core/Types.h"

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
};
