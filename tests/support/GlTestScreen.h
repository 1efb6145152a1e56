#pragma once
// A real OpenGL screen for tests: the engine's window with its renderer installed as the engine's
// renderer, and a GUI camera as its 2D camera. With no X display (DISPLAY unset) SDL's offscreen
// driver gives a real llvmpipe context; with one, the window opens on it. Message boxes are
// recorded, never shown. Pixels are read back with glReadPixels, counted from the top-left.
#include "core/CameraOrtho.h"
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "render/RendererWin.h"
#include "support/TempFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class GlTestScreen {
public:
    // Opens a width x height window. requireX: insist on the X display (the test must skip
    // beforehand when HasXDisplay is false).
    explicit GlTestScreen(i32 width = 128, i32 height = 96, bool requireX = false);
    ~GlTestScreen();
    GlTestScreen(const GlTestScreen&) = delete;
    GlTestScreen& operator=(const GlTestScreen&) = delete;

    static bool HasXDisplay();

    // True when the renderer has its OpenGL context.
    bool Ready() const;
    Ostrel::RendererWin& Renderer() const { return *renderer_; }
    Ostrel::CameraOrtho& Camera() const { return *camera_; }
    i32 Width() const { return width_; }
    i32 Height() const { return height_; }

    // The pixel at (x, y) of what has been drawn since the last swap.
    Ostrel::Colour ReadPixel(i32 x, i32 y) const;
    // The pixel at (x, y) of the last frame, as it was just before EndFrame swapped the buffers.
    Ostrel::Colour FramePixel(i32 x, i32 y) const;
    // Every pixel of the last frame, row by row from the top-left.
    std::vector<Ostrel::Colour> FramePixels() const;
    u32 FramesSwapped() const;
    // The pixel under the world point (x, y) of the GUI camera.
    void WorldToPixel(f32 worldX, f32 worldY, i32& x, i32& y) const;

    // Texts of the message boxes shown so far, as "caption: text".
    const std::vector<std::string>& MessageBoxes() const { return *boxes_; }

private:
    std::optional<ScopedEnvironment> videoDriver_;
    std::shared_ptr<std::vector<std::string>> boxes_;
    i32 width_;
    i32 height_;
    Ostrel::RendererWin* renderer_ = nullptr;
    Ostrel::RefPtr<Ostrel::CameraOrtho> camera_;
};

// Pixel comparison with a tolerance per component (filtering and blending round).
bool NearColour(const Ostrel::Colour& actual, const Ostrel::Colour& expected, int tolerance = 2);

// An uncompressed 32-bit TGA image of width x height pixels given row by row from the top.
std::vector<u8> MakeTga(u32 width, u32 height, const std::vector<Ostrel::Colour>& pixels);

} // namespace testsupport
