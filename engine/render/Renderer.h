#pragma once
// Draws each frame. During a frame callers queue 2D scenes (and 3D nodes) in drawing order; at
// the end of the frame the renderer draws every queued scene through the 2D camera, then the 3D
// nodes through the 3D camera, and swaps the buffers.
#include "core/RefPtr.h"
#include "core/Types.h"
#include "render/Appearance.h"

#include <functional>
#include <vector>

namespace Ostrel {

class Camera;
class CameraOrtho;
class Node;
namespace Graphics2D {
class Scene2D;
}

// Called with the 3D list before the 3D pass.
class IPreRender3D {
public:
    virtual ~IPreRender3D() = default;
    virtual void OnPreRender3D(std::vector<Node*>& nodes) = 0;
};

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    virtual f32 GetWidth() = 0;
    virtual f32 GetHeight() = 0;
    virtual f32 GetAspect() = 0;
    virtual void ClearDepth() = 0;
    virtual void ClearColorBuffer() = 0;
    virtual void ClearStencil() = 0;
    // Clears colour (with the clear colour at alpha 1, whatever the stored alpha), depth and
    // stencil together.
    virtual void Clear() = 0;
    virtual void SetResolution(i32 width, i32 height, u8 fullScreen) = 0;
    virtual void Render3D() = 0;
    virtual void Render2D() = 0;
    virtual void BeginFrame() = 0;
    virtual void Present() = 0;
    virtual void SwapBuffers() = 0;

    // Once per frame: the engine message box step, the 2D pass (only with a 2D camera, which
    // also empties the 2D list), the 3D pass when nodes are queued, the buffer swap, then the 3D
    // list is emptied.
    void EndFrame();

    // Appends a scene to this frame's 2D list; the caller keeps it alive until the frame ends.
    // A scene queued twice is drawn twice.
    void Queue2D(Graphics2D::Scene2D* scene) { list2D.push_back(scene); }
    void Queue3D(Node* node) { list3D.push_back(node); }

    // The step EndFrame runs first: by default the engine message box's update (GUIMessageBox.h),
    // which creates the box on the first frame; an empty step runs nothing.
    static void SetMessageBoxStep(std::function<void()> step);

    Camera* camera3D = nullptr;
    CameraOrtho* camera2D = nullptr;
    IPreRender3D* preRender3D = nullptr;
    std::vector<Node*> list3D;
    std::vector<Graphics2D::Scene2D*> list2D;
    // The appearance of the scene (or shape) being drawn; empty between scenes.
    RefPtr<Appearance> currentAppearance;
    // Window pixels per world unit of the 2D camera, across and down, for the 2D pass drawing.
    f32 pixelsPerUnitX = 1.0f;
    f32 pixelsPerUnitY = 1.0f;
    u8 clearColor[4] = {0, 0, 0, 255};
    f32 clearDepth = 1.0f;
    i32 clearStencil = 0;

protected:
    // Draws one scene with the projection already loaded: its pre-render callback, the scene
    // appearance (when used), each component under its own model-view matrix, then the scene
    // appearance undone and the current appearance emptied.
    void DrawScene2D(Graphics2D::Scene2D& scene);
};

} // namespace Ostrel
