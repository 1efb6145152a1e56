#pragma once
// The orthographic camera the GUI is drawn through. Fitted to the screen, the shorter screen side
// spans exactly one world unit centred on 0; x grows to the right and y grows downward (top is the
// negative edge).
#include "core/Camera.h"

#include <string>

namespace Ostrel {

class CameraOrtho : public Camera {
    OSTREL_OBJECT_TYPE(CameraOrtho, Camera)

    // Fits to the current screen aspect (CurrentScreenAspect).
    explicit CameraOrtho(std::string name);
    // Fits to the given aspect (width / height).
    CameraOrtho(std::string name, f32 aspect);

    // Refits the view box to the current screen aspect, then updates the projection.
    void FitToScreenAspect();
    // Refits the view box to the given aspect, then updates the projection.
    void FitToAspect(f32 aspect);

    // The view box stays where it is: the view matrix does not depend on the node.
    void UpdateView() override;
    // The standard orthographic projection of left, right, bottom, top with near -1 and far 1
    // (the near and far fields are not consulted).
    void UpdateProjection() override;

    f32 Left() const { return left_; }
    f32 Right() const { return right_; }
    f32 Bottom() const { return bottom_; }
    f32 Top() const { return top_; }
    f32 Near() const { return near_; }
    f32 Far() const { return far_; }

private:
    f32 left_ = 0.0f;
    f32 right_ = 0.0f;
    f32 bottom_ = 0.0f;
    f32 top_ = 0.0f;
    f32 near_ = 0.0f;
    f32 far_ = 0.0f;
};

} // namespace Ostrel
