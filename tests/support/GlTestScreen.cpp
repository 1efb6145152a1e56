/*
 * Runs the engine's renderer on a real OpenGL window and makes its output readable. The
 * constructor chooses the SDL driver and redirects message boxes before it opens the window, then
 * installs the renderer and camera. Each swap first copies the finished picture into memory, which
 * is what FramePixel reads, while ReadPixel asks OpenGL for the current buffer. OpenGL numbers
 * rows from the bottom, so both flip y to count from the top.
 */
#include <epoxy/gl.h>

#include "support/GlTestScreen.h"

#include "core/Engine.h"
#include "platform/DisplayMode.h"
#include "platform/SystemMessageBox.h"
#include "platform/Window.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

Ostrel::Colour ReadBufferPixel(i32 x, i32 y, i32 height)
{
    u8 rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a height of 96, y = 0 reads OpenGL row 95 and y = 95 reads row 0.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The engine's renderer, keeping a copy of each frame just before the swap.
class CapturingRenderer : public Ostrel::RendererWin {
public:
    using RendererWin::RendererWin;

    // The copy has to come before the base call, because the back buffer's contents are undefined
    // after a swap. Without a context nothing is copied or counted.
    void SwapBuffers() override
    {
        if (HasContext()) {
            const i32 width = static_cast<i32>(GetWidth());
            const i32 height = static_cast<i32>(GetHeight());
            frame.assign(static_cast<std::size_t>(width) * height * 4, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
            ++swaps;
        }
        RendererWin::SwapBuffers();
    }

    std::vector<u8> frame;
    u32 swaps = 0;
};

} // namespace

bool GlTestScreen::HasXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display, just like an unset one.
    return display && *display;
}

GlTestScreen::GlTestScreen(i32 width, i32 height, bool requireX)
    : boxes_(std::make_shared<std::vector<std::string>>()), width_(width), height_(height)
{
    // SDL reads this variable when its video part starts, so it must be set before the first
    // AcquireWindow.
    if (!HasXDisplay())
        videoDriver_.emplace("SDL_VIDEODRIVER", "offscreen");
    else if (requireX)
        videoDriver_.emplace("SDL_VIDEODRIVER", "x11");
    // The responder shares ownership of the list instead of capturing this, so the list lives as
    // long as either of them needs it.
    std::shared_ptr<std::vector<std::string>> boxes = boxes_;
    Ostrel::SetMessageBoxResponder(
        [boxes](const std::string& text, const std::string& caption) { boxes->push_back(caption + ": " + text); });
    Ostrel::ConfigureWindow(width, height, false);
    // Two users of the window, as in the engine (input manager and renderer), so that the window
    // outlives the renderer's context.
    Ostrel::AcquireWindow();
    renderer_ = new CapturingRenderer(Ostrel::AcquireWindow(), width, height, false);
    // One more hold on the OpenGL library, never given back: SDL unloads it with the last OpenGL
    // window, and the leak checker at exit could then no longer name (and so suppress) what the
    // driver keeps for the life of the process.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryHeld;
    Ostrel::Engine::Instance().renderer = renderer_;
    camera_ = new Ostrel::CameraOrtho("ortho");
    renderer_->camera2D = camera_.Get();
}

GlTestScreen::~GlTestScreen()
{
    Ostrel::Engine& engine = Ostrel::Engine::Instance();
    engine.renderer = nullptr;
    // Gives back one of the two holds on the window. The other keeps it open while the renderer is
    // deleted, since the OpenGL context needs its window, and is released after that.
    Ostrel::ReleaseWindow();
    delete renderer_;
    Ostrel::ReleaseWindow();
    camera_ = nullptr;
    Ostrel::SetMessageBoxResponder({});
    Ostrel::ResetDisplayModeState();
}

bool GlTestScreen::Ready() const
{
    return renderer_->HasContext();
}

Ostrel::Colour GlTestScreen::ReadPixel(i32 x, i32 y) const
{
    return ReadBufferPixel(x, y, height_);
}

Ostrel::Colour GlTestScreen::FramePixel(i32 x, i32 y) const
{
    // The cast holds because the constructor stores nothing but a CapturingRenderer in renderer_.
    const auto& frame = static_cast<CapturingRenderer*>(renderer_)->frame;
    // On a 128 x 96 screen, pixel (0, 0) starts at byte 95 * 128 * 4 = 48640. Before the first
    // captured swap the frame is empty, so the check below throws for every pixel.
    const std::size_t index = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
    if (index + 3 >= frame.size())
        throw std::out_of_range("no such pixel in the captured frame");
    return {frame[index], frame[index + 1], frame[index + 2], frame[index + 3]};
}

std::vector<Ostrel::Colour> GlTestScreen::FramePixels() const
{
    std::vector<Ostrel::Colour> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (i32 y = 0; y < height_; ++y)
        for (i32 x = 0; x < width_; ++x)
            pixels.push_back(FramePixel(x, y));
    return pixels;
}

u32 GlTestScreen::FramesSwapped() const
{
    return static_cast<CapturingRenderer*>(renderer_)->swaps;
}

void GlTestScreen::WorldToPixel(f32 worldX, f32 worldY, i32& x, i32& y) const
{
    const Ostrel::CameraOrtho& camera = *camera_;
    // Scales the distance from the camera's left edge to the window's width and drops the
    // fraction. Halfway across a 128-pixel window gives 64; the right edge itself gives 128, one
    // past the last column.
    x = static_cast<i32>((worldX - camera.Left()) / (camera.Right() - camera.Left()) * width_);
    y = static_cast<i32>((worldY - camera.Top()) / (camera.Bottom() - camera.Top()) * height_);
}

bool NearColour(const Ostrel::Colour& actual, const Ostrel::Colour& expected, int tolerance)
{
    // The tolerance is inclusive: with 2, values 100 and 102 match but 100 and 103 do not.
    auto near = [tolerance](u8 a, u8 b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
           near(actual.a, expected.a);
}

std::vector<u8> MakeTga(u32 width, u32 height, const std::vector<Ostrel::Colour>& pixels)
{
    std::vector<u8> bytes(18, 0);
    bytes[2] = 2; // uncompressed true-colour
    // Sizes are stored low byte first, so a width of 300 becomes 44, 1.
    bytes[12] = static_cast<u8>(width);
    bytes[13] = static_cast<u8>(width >> 8);
    bytes[14] = static_cast<u8>(height);
    bytes[15] = static_cast<u8>(height >> 8);
    bytes[16] = 32;   // bits per pixel
    bytes[17] = 0x28; // 8 alpha bits, rows stored from the top
    for (const Ostrel::Colour& pixel : pixels) {
        // TGA stores the components as blue, green, red, alpha.
        bytes.push_back(pixel.b);
        bytes.push_back(pixel.g);
        bytes.push_back(pixel.r);
        bytes.push_back(pixel.a);
    }
    return bytes;
}

} // namespace testsupport
