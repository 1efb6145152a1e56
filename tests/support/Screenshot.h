#pragma once
// Screenshots of test screens, kept as PNG files in the build folder's "test-artifacts/" so that a
// person can look at what a drawing test saw.
#include "core/Colour.h"
#include "core/Types.h"

#include <functional>
#include <string>

namespace testsupport {

// The build folder's "test-artifacts" folder, created when missing.
std::string ArtifactsFolder();

// Writes a width x height picture whose pixels pixelAt(x, y) gives, counted from the top-left,
// to ArtifactsFolder()/name, fully opaque. Returns the file's path, or an empty string when it could not be
// written.
std::string WritePngArtifact(const std::string& name, i32 width, i32 height,
                             const std::function<Ostrel::Colour(i32, i32)>& pixelAt);

} // namespace testsupport
