#include "render/ImagePixels.h"

#include "files/BinaryReader.h"
#include "files/PackageIndex.h"
#include "support/DataFolderAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// A run-length TGA of 24-bit pixels, every pixel the same, in runs of 128: a file that holds
// every pixel it claims in about 1/32 of a byte each.
Bytes RunLengthTga(u16 width, u16 height)
{
    Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<u8>(width), static_cast<u8>(width >> 8),
                  static_cast<u8>(height), static_cast<u8>(height >> 8), 24, 0x20};
    for (u64 left = u64{width} * height; left > 0; left -= std::min<u64>(left, 128))
        file.insert(file.end(), {static_cast<u8>(0x80 | (std::min<u64>(left, 128) - 1)), 10, 20, 30});
    return file;
}

void PutBigEndian(Bytes& bytes, u32 value)
{
    bytes.insert(bytes.end(), {static_cast<u8>(value >> 24), static_cast<u8>(value >> 16), static_cast<u8>(value >> 8),
                               static_cast<u8>(value)});
}

// A PNG chunk whose length field says claimed; its check sum is left 0 (the decoder skips it).
Bytes Chunk(const char* type, const Bytes& data, u32 claimed)
{
    Bytes chunk;
    PutBigEndian(chunk, claimed);
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    PutBigEndian(chunk, 0);
    return chunk;
}

Bytes Chunk(const char* type, const Bytes& data)
{
    return Chunk(type, data, static_cast<u32>(data.size()));
}

Bytes PngHeader(u32 width, u32 height, u8 depth = 8, u8 colourType = 0)
{
    Bytes data;
    PutBigEndian(data, width);
    PutBigEndian(data, height);
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return Chunk("IHDR", data);
}

// The signature, then the chunks as given.
Bytes Png(std::initializer_list<Bytes> chunks)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// The zlib stream of one 8-bit grey pixel of value 0, with its row's filter byte.
const Bytes OnePixelStream = {0x78, 0x9C, 0x63, 0x60, 0, 0, 0, 2, 0, 1};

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

// The numbers a PNG or TGA header and a PNG chunk's length can hold, at the ends of their ranges
// and around the limits: a picture is decoded only when the game takes its size and its file
// holds what it claims, so a small file never makes the decoder reserve or work for more.
TEST(ImagePixelsTest, ExtremeSizesAndLengthsAreRefusedBeforeTheDecoderReservesForThem)
{
    const Bytes end = Chunk("IEND", {});
    const Bytes data = Chunk("IDAT", OnePixelStream);
    const struct {
        const char* what;
        Bytes file;
        bool decoded;
    } cases[] = {
        {"a whole one-pixel PNG", Png({PngHeader(1, 1), data, end}), true},
        {"image data claiming 2 GiB", Png({PngHeader(1, 1), Chunk("IDAT", {0x78}, 0x80000000u)}), false},
        {"image data claiming 4 GiB - 1", Png({PngHeader(1, 1), Chunk("IDAT", OnePixelStream, 0xFFFFFFFFu), end}),
         false},
        {"image data claiming one byte more than follows",
         Png({PngHeader(1, 1), Chunk("IDAT", OnePixelStream, static_cast<u32>(OnePixelStream.size() + 5)), end}),
         false},
        {"a text chunk passing the end", Png({PngHeader(1, 1), data, Chunk("tEXt", {'a'}, 0x7FFFFFFFu)}), false},
        {"no end chunk", Png({PngHeader(1, 1), data}), false},
        {"a check sum cut off", [&] {
             Bytes file = Png({PngHeader(1, 1), data});
             file.resize(file.size() - 2);
             return file;
         }(),
         false},
        {"width 2^31 - 1", Png({PngHeader(0x7FFFFFFFu, 1), data, end}), false},
        {"width 2^32 - 1", Png({PngHeader(0xFFFFFFFFu, 1), data, end}), false},
        {"height 2^32 - 1", Png({PngHeader(1, 0xFFFFFFFFu), data, end}), false},
        {"both sides 2^31 - 1 at 16 bits of 4 channels", Png({PngHeader(0x7FFFFFFFu, 0x7FFFFFFFu, 16, 6), data, end}),
         false},
        {"2048 x 2048 RGBA from ten bytes of image data", Png({PngHeader(2048, 2048, 8, 6), data, end}), false},
        {"zero width", Png({PngHeader(0, 1), data, end}), false},
        {"a TGA of 2048 x 2048, the largest picture the game takes", RunLengthTga(2048, 2048), true},
        {"a TGA of 8192 x 512", RunLengthTga(MaxImageSide, 512), true},
        {"a TGA of 2049 x 2048", RunLengthTga(2049, 2048), false},
        {"a TGA of 8193 x 1", RunLengthTga(MaxImageSide + 1, 1), false},
        {"a TGA of 65535 x 65535 holding one run", [] {
             Bytes file = RunLengthTga(1, 1);
             file[12] = file[13] = file[14] = file[15] = 0xFF;
             return file;
         }(),
         false},
        {"a TGA of 0 x 1", RunLengthTga(0, 1), false},
    };
    for (const auto& c : cases) {
        const auto image = DecodeImagePixels(c.file.data(), c.file.size(), ImageRowOrder::TopFirst);
        EXPECT_EQ(image.has_value(), c.decoded) << c.what;
    }
}

// Every picture of the built data decodes within the limits above: they are set by the largest
// picture the game uses, so none may grow past them unnoticed.
TEST(ImagePixelsTest, EveryPictureOfTheDataDecodesWithinTheLimits)
{
    if (!testsupport::DataFolderAssets::Built())
        GTEST_SKIP() << "the data folder has not been built";
    std::size_t pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(VELTRUM_DATA_DIR)) {
        if (!file.is_regular_file())
            continue;
        const std::optional<Bytes> package = testsupport::ReadFileBytes(file.path().string());
        if (!package || package->size() < 4)
            continue;
        BinaryReader reader(package->data(), package->size());
        const u32 indexSize = reader.ReadU32();
        std::vector<PackageIndexEntry> index;
        std::string error;
        if (!reader.HasRoomFor(indexSize) || !ParsePackageIndex(reader.ReadSpan(indexSize), package->size(), index, error))
            continue;
        for (const PackageIndexEntry& entry : index) {
            const u8* bytes = package->data() + entry.offset;
            const bool png = entry.size > 4 && bytes[0] == 0x89 && bytes[1] == 'P';
            const bool jpeg = entry.size > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
            if (!png && !jpeg)
                continue;
            const auto image = DecodeImagePixels(bytes, entry.size, ImageRowOrder::BottomFirst);
            EXPECT_TRUE(image) << file.path().filename().string() << ": " << entry.name;
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0u);
}

} // namespace
} // namespace Ostrel
