#pragma once
// The floor a game frame cannot go below: the engine's window with a GL context asking for the
// same swap control as the renderer, whose frame only clears, draws one full-screen textured quad
// and swaps. Unlike the renderer it never holds the frame rate: a hold is sleep, not CPU time.
#include "core/Types.h"

struct SDL_Window;

class BareWindow {
public:
    BareWindow(i32 width, i32 height);
    ~BareWindow();
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    bool Ok() const { return context_ != nullptr; }
    // Uploads a generated 1024 x 1024 picture and sets up the 2D projection.
    void PrepareQuad();
    // Handles the waiting events; false once the window is asked to close.
    bool Pump();
    // Clears, draws the quad (when prepared) and swaps.
    void DrawFrame();

private:
    i32 width_;
    i32 height_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    u32 texture_ = 0;
};

// Share of the current frame's pixels that are not black, in percent: a check that a frame was
// really drawn.
f64 LitPercent(i32 width, i32 height);
