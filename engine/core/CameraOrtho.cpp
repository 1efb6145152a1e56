/*
 * Turns a width / height aspect into a view box and that box into the projection matrix. Both
 * constructors and FitToScreenAspect go through FitToAspect, which sets the edges before it calls
 * UpdateProjection. The view matrix keeps the identity that Camera gave it.
 */
#include "core/CameraOrtho.h"

#include "core/ScreenAspect.h"

#include <utility>

namespace Ostrel {

CameraOrtho::CameraOrtho(std::string name) : CameraOrtho(std::move(name), CurrentScreenAspect()) {}

CameraOrtho::CameraOrtho(std::string name, f32 aspect) : Camera(std::move(name))
{
    FitToAspect(aspect);
}

void CameraOrtho::FitToScreenAspect()
{
    FitToAspect(CurrentScreenAspect());
}

void CameraOrtho::FitToAspect(f32 aspect)
{
    // An aspect of 1.6 gives x from -0.8 to 0.8 and y from -0.5 to 0.5.
    if (aspect > 1.0f) {
        left_ = -aspect * 0.5f;
        right_ = aspect * 0.5f;
        bottom_ = 0.5f;
        top_ = -0.5f;
    } else {
        const f32 half = 0.5f / aspect;
        left_ = -0.5f;
        right_ = 0.5f;
        bottom_ = half;
        top_ = -half;
    }
    near_ = -1.0f;
    far_ = 1.0f;
    UpdateProjection();
}

void CameraOrtho::UpdateView() {}

void CameraOrtho::UpdateProjection()
{
    // glOrtho (left, right, bottom, top, -1, 1), computed in double precision as the GL matrix
    // stack does, stored column-major.
    const f64 l = left_, r = right_, b = bottom_, t = top_, n = -1.0, f = 1.0;
    for (f32& element : projection_)
        element = 0.0f;
    projection_[0] = static_cast<f32>(2.0 / (r - l));
    // The top is below the bottom in value, so this scale is negative and flips y: a box of height
    // 1 gives -2.
    projection_[5] = static_cast<f32>(2.0 / (t - b));
    projection_[10] = static_cast<f32>(-2.0 / (f - n));
    projection_[12] = static_cast<f32>(-(r + l) / (r - l));
    projection_[13] = static_cast<f32>(-(t + b) / (t - b));
    projection_[14] = static_cast<f32>(-(f + n) / (f - n));
    projection_[15] = 1.0f;
}

} // namespace Ostrel
