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

#include "core/Colour.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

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
    // Where a frame shown from the kept picture first differs from the same scenes drawn afresh:
    // the pixel (from the top-left), both colours and the name of the topmost scene that draws
    // that pixel afresh.
    struct Mismatch {
        std::string scene;
        i32 x = 0;
        i32 y = 0;
        Colour kept;
        Colour fresh;
    };
    using MismatchReport = std::function<void(const Mismatch&)>;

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
    // How many frames were shown from the kept picture so far.
    u32 FramesShownKept() const { return shownKept_; }

    // A test mode: each time the kept picture is shown, the still scenes are then drawn afresh
    // over it and the two compared pixel for pixel; a difference is reported. The kept picture is
    // read before the fresh drawing, so nothing the fresh drawing does (a text laid out while
    // drawn) can make a stale picture pass. The frame goes on over the fresh drawing. An empty
    // report ends the mode.
    void CheckAgainstFresh(MismatchReport report) { report_ = std::move(report); }
    // While bypassed, DrawLeading draws nothing and leaves what was kept alone: a frame drawn for
    // a test's own look is drawn in full and changes nothing the next frames show.
    void SetBypassed(bool bypassed) { bypassed_ = bypassed; }

private:
    bool Record(std::span<Graphics2D::Scene2D* const> still, const Frame& frame);
    void Keep(const Frame& frame);
    void ShowKept(const Frame& frame) const;
    void CompareWithFresh(std::span<Graphics2D::Scene2D* const> still, const Frame& frame, const DrawScene& draw) const;
    std::string TopmostSceneAt(std::span<Graphics2D::Scene2D* const> still, const Frame& frame, const DrawScene& draw,
                               i32 x, i32 y) const;

    Graphics2D::DrawStateRecord current_;
    Graphics2D::DrawStateRecord previous_;
    bool kept_ = false;
    u32 texture_ = 0;
    i32 textureSize_ = 0;
    MismatchReport report_;
    bool bypassed_ = false;
    u32 shownKept_ = 0;
};

} // namespace Ostrel
