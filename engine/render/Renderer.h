#pragma once
#include "core/Types.h"

#include <vector>

namespace Ostrel {

class Camera;
class CameraOrtho;
class Node;
namespace Graphics2D {
class Scene2D;
}

// Draws each frame: scenes queued during the frame are drawn at its end through the 2D camera,
// then the buffers are swapped.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual f32 GetWidth() = 0;
    virtual f32 GetHeight() = 0;
    virtual f32 GetAspect() = 0;
    virtual void ClearDepth() = 0;
    virtual void ClearColorBuffer() = 0;
    virtual void ClearStencil() = 0;
    virtual void Clear() = 0;
    virtual void SetResolution(i32 width, i32 height, u8 fullScreen) = 0;
    virtual void Render3D() = 0;
    virtual void Render2D() = 0;
    virtual void BeginFrame() = 0;
    virtual void Present() = 0;
    virtual void SwapBuffers() = 0;

    void EndFrame();
    void Queue2D(Graphics2D::Scene2D* scene) { list2D.push_back(scene); }

    Camera* camera3D = nullptr;
    CameraOrtho* camera2D = nullptr;
    std::vector<Node*> list3D;
    std::vector<Graphics2D::Scene2D*> list2D;
    u8 clearColor[4] = {0, 0, 0, 255};
    f32 clearDepth = 1.0f;
    i32 clearStencil = 0;
};

} // namespace Ostrel
