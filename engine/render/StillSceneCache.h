#pragma once
// Keeps the drawing of the still scenes at the front of a frame's 2D list (Scene2D::SetStill) in
// a texture and shows it again, one opaque quad with its texels one to one on the pixels, while
// nothing that decides their drawing changed. A software rasteriser then fills the window once
// for them instead of blending every layer of them over the others.
//
// What was drawn is kept only once the scenes stayed the same for two frames in a row, so that
// scenes which change at every frame cost no copy of the window.
#include "core/Types.h"
#include "scene2d/DrawStateRecord.h"

#include <functional>
#include <span>

namespace Ostrel {

class CameraOrtho;
namespace Graphics2D {
class Scene2D;
}

class StillSceneCache {
public:
    // How the frame is drawn around the scenes: the window's size, the 2D camera and the colour
    // the frame was cleared to.
    struct Frame {
        i32 width = 0;
        i32 height = 0;
        const CameraOrtho* camera = nullptr;
        const u8* clearColour = nullptr;
    };
    using DrawScene = std::function<void(Graphics2D::Scene2D&)>;

    StillSceneCache() = default;
    StillSceneCache(const StillSceneCache&) = delete;
    StillSceneCache& operator=(const StillSceneCache&) = delete;
    ~StillSceneCache() = default;

    // Draws the still scenes at the front of the list, each by draw or all at once from what was
    // kept, with the 2D projection loaded and left loaded. Answers how many scenes it took.
    std::size_t DrawLeading(std::span<Graphics2D::Scene2D* const> scenes, const Frame& frame, const DrawScene& draw);
    // Forgets what was kept and deletes its texture; the context must be current.
    void Drop();

    bool Keeps() const { return kept_; }

private:
    bool Record(std::span<Graphics2D::Scene2D* const> still, const Frame& frame);
    void Keep(const Frame& frame);
    void ShowKept(const Frame& frame) const;

    Graphics2D::DrawStateRecord current_;
    Graphics2D::DrawStateRecord previous_;
    bool kept_ = false;
    u32 texture_ = 0;
    i32 textureSize_ = 0;
};

} // namespace Ostrel
