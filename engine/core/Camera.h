#pragma once
// A node that sees: a view matrix and a projection matrix, both column-major as OpenGL loads them.
#include "core/Node.h"

#include <string>

namespace Ostrel {

class Camera : public Node {
    OSTREL_OBJECT_TYPE(Camera, Node)

    explicit Camera(std::string name);

    // A moved camera recomputes its view.
    void ApplyTransform() override;
    virtual void UpdateView() = 0;
    virtual void UpdateProjection() = 0;

    const f32* ViewMatrix() const { return view_; }
    const f32* ProjectionMatrix() const { return projection_; }

protected:
    f32 view_[16];
    f32 projection_[16];
};

} // namespace Ostrel
