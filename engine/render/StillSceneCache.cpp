/*
 * Replaces the drawing of unchanged still scenes with one textured quad. DrawLeading finds the run
 * of still scenes at the front and has Record write the frame's and the scenes' state into
 * current_, which is compared with previous_. A first frame is drawn, a second equal one is drawn
 * and copied by Keep, and from the third on ShowKept draws the copy. A changed state starts this
 * over. In the test mode, CompareWithFresh checks the shown copy against a fresh drawing. The GL
 * methods need the renderer's context current.
 */
#include <epoxy/gl.h>

#include "render/StillSceneCache.h"

#include "core/CameraOrtho.h"
#include "render/TexturedArrays.h"
#include "scene2d/Scene2D.h"

#include <algorithm>
#include <utility>

namespace Ostrel {
namespace {
// Doubles from 1, so 1280 gives 2048, an exact power stays as it is, and sizes of 1 or less give
// 1.
i32 PowerOfTwoAtLeast(i32 size)
{
    i32 power = 1;
    while (power < size)
        power *= 2;
    return power;
}

// The frame's pixels as GL reads them (rows from the bottom), red, green, blue, alpha.
std::vector<u8> ReadFrame(const StillSceneCache::Frame& frame)
{
    std::vector<u8> pixels(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Colour ColourAt(const std::vector<u8>& pixels, std::size_t index)
{
    // Alpha is set to 255 on both sides of a comparison, so only red, green and blue can differ.
    return {pixels[index * 4], pixels[index * 4 + 1], pixels[index * 4 + 2], 255};
}

void ClearFrame(const StillSceneCache::Frame& frame)
{
    const u8* c = frame.clearColour;
    // Without a clear colour the frame is cleared to black.
    glClearColor(c ? c[0] / 255.0f : 0.0f, c ? c[1] / 255.0f : 0.0f, c ? c[2] / 255.0f : 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
} // namespace

std::size_t StillSceneCache::DrawLeading(std::span<Graphics2D::Scene2D* const> scenes, const Frame& frame,
                                         const DrawScene& draw)
{
    // A null entry also ends the run, so the scenes before it can be used without a check.
    const auto firstMoving =
        std::find_if(scenes.begin(), scenes.end(), [](const Graphics2D::Scene2D* scene) { return !scene || !scene->IsStill(); });
    const std::span<Graphics2D::Scene2D* const> still(scenes.begin(), firstMoving);
    // When bypassed, it returns before Record, so both records and the kept picture stay as they
    // were.
    if (still.empty() || bypassed_)
        return 0;
    // One scene that cannot record its state makes the whole run uncacheable. Clearing previous_
    // means two equal recorded frames are needed again, since a record always holds at least the
    // width and height.
    if (!Record(still, frame)) {
        kept_ = false;
        previous_.Clear();
        for (Graphics2D::Scene2D* scene : still)
            draw(*scene);
        return still.size();
    }
    // While kept_ is set, previous_ describes the picture in the texture. The records are equal
    // here, so they need no swap.
    if (kept_ && current_ == previous_) {
        ShowKept(frame);
        ++shownKept_;
        if (report_)
            CompareWithFresh(still, frame, draw);
        return still.size();
    }
    const bool steady = current_ == previous_;
    kept_ = false;
    for (Graphics2D::Scene2D* scene : still)
        draw(*scene);
    // The copy is taken now, before the caller draws the moving scenes, so it holds just the
    // cleared background and the still scenes.
    if (steady)
        Keep(frame);
    std::swap(current_, previous_);
    return still.size();
}

bool StillSceneCache::Record(std::span<Graphics2D::Scene2D* const> still, const Frame& frame)
{
    current_.Clear();
    current_.Add(static_cast<u32>(frame.width));
    current_.Add(static_cast<u32>(frame.height));
    if (frame.camera)
        for (f32 edge : {frame.camera->Left(), frame.camera->Right(), frame.camera->Bottom(), frame.camera->Top()})
            current_.Add(edge);
    // The copy includes the background, so a new clear colour must count as a change.
    if (frame.clearColour)
        current_.Add(Colour{frame.clearColour[0], frame.clearColour[1], frame.clearColour[2], frame.clearColour[3]});
    // Stops at the first scene that answers false and leaves current_ incomplete; DrawLeading then
    // does not swap it into previous_.
    return std::all_of(still.begin(), still.end(),
                       [this](const Graphics2D::Scene2D* scene) { return scene->RecordDrawState(current_); });
}

void StillSceneCache::Keep(const Frame& frame)
{
    // The texture is square on the longer side: a 1280 x 720 window gets 2048 x 2048. It is made
    // anew only when that size changes.
    const i32 size = PowerOfTwoAtLeast(std::max(frame.width, frame.height));
    if (texture_ == 0 || size != textureSize_) {
        Drop();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Null reserves the storage without filling it. The copy below fills only the window's
        // part, from the lower-left corner.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        textureSize_ = size;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, frame.width, frame.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    kept_ = true;
}

void StillSceneCache::ShowKept(const Frame& frame) const
{
    const f32 w = static_cast<f32>(frame.width);
    const f32 h = static_cast<f32>(frame.height);
    // Limits the quad to the filled part: 1280 / 2048 = 0.625 across and 720 / 2048 = 0.3516 up.
    const f32 u = w / static_cast<f32>(textureSize_);
    const f32 v = h / static_cast<f32>(textureSize_);
    // Window pixels, y up as the copy was taken.
    glMatrixMode(GL_PROJECTION);
    // The camera's projection is saved and restored at the end, because the scenes after this are
    // drawn with it. The model-view matrix is not saved, as DrawScene2D loads one for each
    // component.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With blending and the alpha test off and the texture replacing the colour, the texels
    // overwrite the frame unchanged.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4ub(255, 255, 255, 255);
    const f32 positions[8] = {0.0f, 0.0f, w, 0.0f, 0.0f, h, w, h};
    const f32 texCoords[8] = {0.0f, 0.0f, u, 0.0f, 0.0f, v, u, v};
    DrawTexturedArrays(GL_TRIANGLE_STRIP, positions, 2, texCoords, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void StillSceneCache::CompareWithFresh(std::span<Graphics2D::Scene2D* const> still, const Frame& frame,
                                       const DrawScene& draw) const
{
    const std::vector<u8> kept = ReadFrame(frame);
    // Without this clear, translucent layers would blend over the kept picture and show false
    // differences.
    ClearFrame(frame);
    for (Graphics2D::Scene2D* scene : still)
        draw(*scene);
    const std::vector<u8> fresh = ReadFrame(frame);
    const std::size_t count = kept.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (ColourAt(kept, i) == ColourAt(fresh, i))
            continue;
        // At width 1280, index 2570 is x = 10, y = 2 from the bottom. In a 720-pixel-high window
        // the report gives y = 720 - 1 - 2 = 717 from the top.
        const i32 x = static_cast<i32>(i % static_cast<std::size_t>(frame.width));
        const i32 y = static_cast<i32>(i / static_cast<std::size_t>(frame.width));
        Mismatch mismatch{TopmostSceneAt(still, frame, draw, x, y), x, frame.height - 1 - y, ColourAt(kept, i),
                          ColourAt(fresh, i)};
        report_(mismatch);
        return;
    }
}

std::string StillSceneCache::TopmostSceneAt(std::span<Graphics2D::Scene2D* const> still, const Frame& frame,
                                            const DrawScene& draw, i32 x, i32 y) const
{
    // Drawn afresh once more, scene by scene: the last scene that changed the pixel is on top.
    const auto pixel = [x, y] {
        u8 rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Colour{rgba[0], rgba[1], rgba[2], 255};
    };
    ClearFrame(frame);
    std::string topmost = "(the cleared frame)";
    Colour last = pixel();
    for (std::size_t i = 0; i < still.size(); ++i) {
        draw(*still[i]);
        const Colour now = pixel();
        // A scene that paints the colour already there is not noticed. An unnamed scene is
        // reported by its index in the run.
        if (now != last)
            topmost = still[i]->Name().empty() ? "still scene " + std::to_string(i) : still[i]->Name();
        last = now;
    }
    return topmost;
}

void StillSceneCache::Drop()
{
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    // The zero size makes the next Keep allocate a new texture. The records stay, so an unchanged
    // next frame is drawn and kept again at once.
    texture_ = 0;
    textureSize_ = 0;
    kept_ = false;
}

} // namespace Ostrel
