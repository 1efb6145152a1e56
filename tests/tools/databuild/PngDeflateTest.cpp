// The builder's PNG compressor against the image writer's own, compiled here for the comparison:
// the data files' pictures must keep their bytes.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "databuild/PngDeflate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using databuild::DeflateAsImageWriter;

namespace {

std::vector<u8> Reference(std::vector<u8> data, int quality)
{
    int length = 0;
    unsigned char* stream = stbi_zlib_compress(data.data(), static_cast<int>(data.size()), &length, quality);
    std::vector<u8> bytes(stream, stream + length);
    std::free(stream);
    return bytes;
}

// Repeatable bytes from a small generator, drawn from `kinds` values (256: any byte).
std::vector<u8> Noise(size_t size, u32 kinds, u32 seed)
{
    std::vector<u8> bytes(size);
    for (u8& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<u8>((seed >> 16) % kinds);
    }
    return bytes;
}

// RGBA rows of a few flat colours with runs of clear pixels, as the atlases' pages look, each row
// led by its filter byte.
std::vector<u8> PageLike(int width, int height)
{
    std::vector<u8> bytes;
    const std::vector<u8> colours = Noise(64, 256, 7);
    for (int y = 0; y < height; ++y) {
        bytes.push_back(0);
        for (int x = 0; x < width; ++x) {
            const bool clear = (x / 37 + y / 23) % 3 == 0;
            const size_t colour = static_cast<size_t>(((x / 11) ^ (y / 5)) % 16) * 4;
            for (int c = 0; c < 4; ++c)
                bytes.push_back(clear ? 0 : colours[colour + static_cast<size_t>(c)]);
        }
    }
    return bytes;
}

std::vector<u8> Joined(std::vector<u8> a, const std::vector<u8>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    std::string name;
    std::vector<u8> data;
};

TEST(PngDeflateTest, MakesTheImageWritersBytes)
{
    const std::vector<u8> block = Noise(20000, 4, 3);
    const std::vector<u8> edge = Noise(32767, 256, 19);
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {42}},
        {"three bytes", {1, 2, 3}},
        {"four equal bytes", {9, 9, 9, 9}},
        {"a long run: the longest matches and full chains", std::vector<u8>(100000, 0)},
        {"a phrase repeated", Joined(Joined(Noise(300, 26, 5), Noise(300, 26, 5)), Noise(300, 26, 5))},
        {"any bytes: stored, since the codes would make them larger", Noise(70000, 256, 11)},
        {"few values: short matches and the lazy choice", Noise(50000, 3, 13)},
        {"a block seen again only beyond the window", Joined(Joined(block, Noise(20000, 256, 17)), block)},
        {"a block seen again at the window's far edge", Joined(edge, edge)},
        {"a page of flat colours", PageLike(300, 200)},
    };
    for (const Case& c : cases)
        for (int quality : {1, 5, 8})
            EXPECT_EQ(DeflateAsImageWriter(c.data, quality), Reference(c.data, quality))
                << c.name << ", quality " << quality;
}

} // namespace
