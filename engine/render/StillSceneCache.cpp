#include <epoxy/gl.h>

#include "render/StillSceneCache.h"

#include "core/CameraOrtho.h"
#include "render/TexturedArrays.h"
#include "scene2d/Scene2D.h"

#include <algorithm>
#include <utility>

namespace Ostrel {
namespace {
i32 PowerOfTwoAtLeast(i32 size)
{
    i32 power = 1;
    while (power < size)
        power *= 2;
    return power;
}
} // namespace

std::size_t StillSceneCache::DrawLeading(std::span<Graphics2D::Scene2D* const> scenes, const Frame& frame,
                                         const DrawScene& draw)
{
    const auto firstMoving =
        std::find_if(scenes.begin(), scenes.end(), [](const Graphics2D::Scene2D* scene) { return !scene || !scene->IsStill(); });
    const std::span<Graphics2D::Scene2D* const> still(scenes.begin(), firstMoving);
    if (still.empty())
        return 0;
    if (!Record(still, frame)) {
        kept_ = false;
        previous_.Clear();
        for (Graphics2D::Scene2D* scene : still)
            draw(*scene);
        return still.size();
    }
    if (kept_ && current_ == previous_) {
        ShowKept(frame);
        return still.size();
    }
    const bool steady = current_ == previous_;
    kept_ = false;
    for (Graphics2D::Scene2D* scene : still)
        draw(*scene);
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
    if (frame.clearColour)
        current_.Add(Colour{frame.clearColour[0], frame.clearColour[1], frame.clearColour[2], frame.clearColour[3]});
    return std::all_of(still.begin(), still.end(),
                       [this](const Graphics2D::Scene2D* scene) { return scene->RecordDrawState(current_); });
}

void StillSceneCache::Keep(const Frame& frame)
{
    const i32 size = PowerOfTwoAtLeast(std::max(frame.width, frame.height));
    if (texture_ == 0 || size != textureSize_) {
        Drop();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    const f32 u = w / static_cast<f32>(textureSize_);
    const f32 v = h / static_cast<f32>(textureSize_);
    // Window pixels, y up as the copy was taken.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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

void StillSceneCache::Drop()
{
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    textureSize_ = 0;
    kept_ = false;
}

} // namespace Ostrel
