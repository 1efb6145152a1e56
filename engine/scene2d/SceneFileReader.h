#pragma once
// Builds a 2D scene from a scene file held in memory: an XML document declaring a library of
// materials, texture materials and appearances, then textured rectangles and tile maps, each with
// its transform, visibility and optional bounding volume. Attributes are read by position, never
// by name; elements the format does not name are skipped wherever they appear.
#include "core/Types.h"

#include <string>

namespace Ostrel::Graphics2D {

class Scene2D;

class SceneFileReader {
public:
    // Replaces the scene's components by the file's. False when the bytes are not a well-formed
    // XML document (the scene is left as it was; Error() says why) or when the document has no
    // top-level "library", "rectangle" or "tilemap" element.
    bool Read(Scene2D& scene, const u8* buffer, u32 size);
    const std::string& Error() const { return error_; }

private:
    std::string error_;
};

} // namespace Ostrel::Graphics2D
