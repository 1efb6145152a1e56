#include "render/ImagePixels.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

using Bytes = std::vector<u8>;

// An uncompressed TGA of the given size and depth (24 or 32 bits), rows stored from the top;
// pixel i has blue i, green 10 i, red 100 + i (and alpha 200 + i).
Bytes Tga(u16 width, u16 height, u8 bits, std::size_t pixelsStored)
{
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  static_cast<u8>(width), static_cast<u8>(width >> 8), static_cast<u8>(height),
                  static_cast<u8>(height >> 8), bits, static_cast<u8>(0x20 | (bits == 32 ? 8 : 0))};
    for (std::size_t i = 0; i < pixelsStored; ++i) {
        file.insert(file.end(), {static_cast<u8>(i), static_cast<u8>(10 * i), static_cast<u8>(100 + i)});
        if (bits == 32)
            file.push_back(static_cast<u8>(200 + i));
    }
    return file;
}

TEST(ImagePixelsTest, KeepsTheChannelsOfTheFileAndFlipsRowsOnRequest)
{
    const Bytes rgba = Tga(2, 2, 32, 4);
    const auto top = DecodeImagePixels(rgba.data(), rgba.size(), ImageRowOrder::TopFirst);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->width, 2);
    EXPECT_EQ(top->height, 2);
    EXPECT_EQ(top->channels, 4);
    EXPECT_EQ(top->bytes, (Bytes{100, 0, 0, 200, 101, 10, 1, 201, 102, 20, 2, 202, 103, 30, 3, 203}));
    const auto bottom = DecodeImagePixels(rgba.data(), rgba.size(), ImageRowOrder::BottomFirst);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->bytes, (Bytes{102, 20, 2, 202, 103, 30, 3, 203, 100, 0, 0, 200, 101, 10, 1, 201}));

    const Bytes rgb = Tga(1, 2, 24, 2);
    const auto three = DecodeImagePixels(rgb.data(), rgb.size(), ImageRowOrder::TopFirst);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->channels, 3);
    EXPECT_EQ(three->bytes, (Bytes{100, 0, 0, 101, 10, 1}));
    const auto four = DecodeImagePixels(rgb.data(), rgb.size(), ImageRowOrder::TopFirst, 4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->channels, 4);
    EXPECT_EQ(four->bytes, (Bytes{100, 0, 0, 255, 101, 10, 1, 255}));
}

TEST(ImagePixelsTest, RefusesWhatItCannotReadOrAFileCannotHold)
{
    // A JPEG start, then a Huffman table whose code counts add up to 16 x 20 = 320.
    Bytes tooManyCodes = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x53, 0x00};
    tooManyCodes.insert(tooManyCodes.end(), 16, 20);
    tooManyCodes.insert(tooManyCodes.end(), 320, 1);
    // A PNG whose first image data chunk is empty, before the one holding the pixels.
    const Bytes emptyImageData = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1,
                                  0, 0, 0, 1, 8, 0, 0, 0, 0, 0x3A, 0x7E, 0x9B, 0x55, 0, 0, 0, 0, 'I', 'D', 'A', 'T',
                                  0x35, 0xAF, 0x06, 0x1E, 0, 0, 0, 10, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0x63, 0x60, 0,
                                  0, 0, 2, 0, 1, 0x48, 0xAF, 0xA4, 0x71, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42,
                                  0x60, 0x82};
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"no bytes", {}},
        {"not an image", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"wider than the largest side", Tga(MaxImageSide + 1, 1, 24, MaxImageSide + 1)},
        {"more pixels than the file can hold", Tga(8000, 8000, 24, 1)},
        {"a JPEG Huffman table of more than 256 codes", tooManyCodes},
        {"a PNG whose image data starts with an empty chunk", emptyImageData},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeImagePixels(c.file.data(), c.file.size(), ImageRowOrder::BottomFirst)) << c.what;
}

} // namespace
} // namespace Ostrel
