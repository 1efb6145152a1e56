#pragma once
// Where cameras learn the screen's aspect ratio (width / height) without knowing the renderer.
// The renderer installs a source when it is created and removes it when it is destroyed.
#include "core/Types.h"

#include <functional>

namespace Ostrel {

// The aspect used while no source is installed: a 1024 x 768 screen.
inline constexpr f32 kDefaultScreenAspect = 1024.0f / 768.0f;

// Installs the source (an empty function removes it).
void SetScreenAspectSource(std::function<f32()> source);
// The installed source's answer, or kDefaultScreenAspect.
f32 CurrentScreenAspect();

} // namespace Ostrel
