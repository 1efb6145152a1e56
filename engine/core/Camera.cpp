/*
 * Both matrices start as the identity, and a change of the node's transform does nothing but call
 * the derived camera's UpdateView.
 */
#include "core/Camera.h"

#include <utility>

namespace Ostrel {
namespace {

void SetIdentity(f32* matrix)
{
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

} // namespace

Camera::Camera(std::string name) : Node(std::move(name))
{
    SetIdentity(view_);
    SetIdentity(projection_);
}

void Camera::ApplyTransform()
{
    UpdateView();
}

} // namespace Ostrel
