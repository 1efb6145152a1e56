// The PNG writer is compiled here for the tests alone, its functions private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "support/Screenshot.h"

#include <filesystem>
#include <vector>

namespace testsupport {

std::string ArtifactsFolder()
{
    // The data folder is built beside the tests: <build>/data.
    const std::filesystem::path folder = std::filesystem::path(VELTRUM_DATA_DIR).parent_path() / "test-artifacts";
    // A failure is not reported here: the path is returned all the same, and WritePngArtifact then
    // answers with an empty string when its write fails.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

std::string WritePngArtifact(const std::string& name, i32 width, i32 height,
                             const std::function<Ostrel::Colour(i32, i32)>& pixelAt)
{
    if (width < 1 || height < 1)
        return {};
    // The sizes are widened before multiplying, so a large picture does not overflow 32 bits.
    std::vector<u8> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (i32 y = 0; y < height; ++y)
        for (i32 x = 0; x < width; ++x) {
            const Ostrel::Colour colour = pixelAt(x, y);
            // Rows follow each other from the top with four bytes per pixel: in a picture 10 wide,
            // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            u8* out = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = 255;
        }
    const std::string path = ArtifactsFolder() + "/" + name;
    // The last argument is the length of a row in bytes; it matches the buffer, which has no
    // padding between rows.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        return {};
    return path;
}

} // namespace testsupport
