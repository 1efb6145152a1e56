/*
 * Opens a window with a GL context through the engine's platform layer and fills it with one
 * textured quad using fixed-function GL. The constructor comes first, then PrepareQuad once, then
 * Pump and DrawFrame for each frame. If the window or context fails, the error is printed and
 * context_ stays null, which turns the drawing calls into no-ops. The epoxy header stands first
 * because it must come before any other GL header.
 */
#include <epoxy/gl.h>

#include "BareWindow.h"

#include "platform/SdlVideo.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {
constexpr i32 TextureSize = 1024;

// A smooth colour ramp with a checker on top, so that no part of the quad is flat.
std::vector<u8> GeneratedPicture()
{
    std::vector<u8> pixels(static_cast<std::size_t>(TextureSize) * TextureSize * 4);
    for (i32 y = 0; y < TextureSize; ++y) {
        for (i32 x = 0; x < TextureSize; ++x) {
            u8* p = &pixels[(static_cast<std::size_t>(y) * TextureSize + x) * 4];
            const u8 checker = ((x / 32 + y / 32) % 2) ? 40 : 0;
            p[0] = static_cast<u8>(x / 4 + checker / 2);
            p[1] = static_cast<u8>(y / 4);
            // Blue is at least 128, so no texel is black and the whole quad counts as lit in
            // LitPercent. At (32, 0) the checker gives red 8 + 20 = 28, green 0 and blue 168.
            p[2] = static_cast<u8>(128 + checker);
            p[3] = 255;
        }
    }
    return pixels;
}
} // namespace

BareWindow::BareWindow(i32 width, i32 height) : width_(width), height_(height)
{
    // The engine's own window, with its context attributes.
    Ostrel::ConfigureWindow(width, height, false);
    window_ = Ostrel::AcquireWindow();
    if (!window_) {
        std::fprintf(stderr, "Could not make the window: %s\n", SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        std::fprintf(stderr, "Could not make the GL context: %s\n", SDL_GetError());
        if (context_)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        // Null marks the failure for the other methods; the window is kept and released by the
        // destructor.
        context_ = nullptr;
        return;
    }
    // Asks for swaps in step with the display, so DrawFrame may wait in its swap.
    SDL_GL_SetSwapInterval(1);
    glViewport(0, 0, width_, height_);
}

BareWindow::~BareWindow()
{
    if (context_) {
        // The texture belongs to the context and must go while that is still current; the window
        // goes after the context.
        if (texture_)
            glDeleteTextures(1, &texture_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_)
        Ostrel::ReleaseWindow();
    Ostrel::ShutdownSdlVideo();
}

void BareWindow::PrepareQuad()
{
    if (!context_)
        return;
    const std::vector<u8> pixels = GeneratedPicture();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default filter expects mipmaps. Only level 0 is uploaded, so without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the top left and y growing downwards.
    glOrtho(0.0, width_, height_, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

bool BareWindow::Pump()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        // Events behind the quit stay in the queue.
        if (event.type == SDL_QUIT)
            return false;
    }
    return true;
}

void BareWindow::DrawFrame()
{
    if (!context_)
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (texture_) {
        const f32 w = static_cast<f32>(width_);
        const f32 h = static_cast<f32>(height_);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(w, 0.0f);
        // Shows the upper 768 of the 1024 rows, so a 1024 x 768 window gets one texel per pixel.
        glTexCoord2f(1.0f, 0.75f);
        glVertex2f(w, h);
        glTexCoord2f(0.0f, 0.75f);
        glVertex2f(0.0f, h);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    SDL_GL_SwapWindow(window_);
}

// Reads the framebuffer of the current context, so one must be current. Alpha is ignored, because
// the cleared background is opaque too. An empty area gives 0.
f64 LitPercent(i32 width, i32 height)
{
    std::vector<u8> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::size_t lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return pixels.empty() ? 0.0 : 100.0 * static_cast<f64>(lit) / static_cast<f64>(pixels.size() / 4);
}
