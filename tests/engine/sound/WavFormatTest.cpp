/*
 * Checks ParseWavLayout, which walks the chunks of a RIFF file, and WavFormatName, which names the
 * OpenAL format for the resulting layout. RiffBuilder assembles the files through chained calls,
 * so a test can leave out, repeat, reorder or falsify chunks in one expression. Two outcomes are
 * kept apart: an unusable format leaves kind at 0 without an error, while sizes that do not fit
 * the file give an error and neither format nor data.
 */
#include "sound/WavFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel;

namespace {

// Builds RIFF files chunk by chunk; sizes can be set to lie.
class RiffBuilder {
public:
    // The file size is written as 0 and never filled in, so the tests also require a parser that
    // does not depend on it.
    RiffBuilder() { Id("RIFF").U32(0).Id("WAVE"); }

    RiffBuilder& Id(const char* id)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<u8>(id[i]));
        return *this;
    }
    RiffBuilder& U16(u16 v)
    {
        bytes.push_back(static_cast<u8>(v));
        bytes.push_back(static_cast<u8>(v >> 8));
        return *this;
    }
    RiffBuilder& U32(u32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<u8>(v >> (8 * i)));
        return *this;
    }
    // A chunk whose header states statedSize (default: the body's real size), with a pad byte
    // after an odd body.
    RiffBuilder& Chunk(const char* id, const std::vector<u8>& body, i64 statedSize = -1)
    {
        // statedSize is an i64 so that -1 can mean unset while 0xFFFFFFFF can still be stated.
        // Only the header lies; body and pad follow the real length.
        Id(id).U32(statedSize < 0 ? static_cast<u32>(body.size()) : static_cast<u32>(statedSize));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() % 2)
            bytes.push_back(0);
        return *this;
    }
    RiffBuilder& Pcm(u16 channels, u16 bits, u32 rate = 22050)
    {
        return Chunk("fmt ", PcmBody(channels, bits, rate));
    }
    // Extends a PCM body to 40 bytes: the tag becomes 0xFFFE, then follow the extra size 22, the
    // valid bits, the mask and the GUID. Only the low 16 bits of the mask are written.
    RiffBuilder& Extensible(u16 channels, u16 bits, u32 mask)
    {
        std::vector<u8> body = PcmBody(channels, bits, 44100);
        body[0] = 0xFE;
        body[1] = 0xFF;
        const u8 tail[] = {22, 0, static_cast<u8>(bits), 0, static_cast<u8>(mask), static_cast<u8>(mask >> 8), 0, 0};
        body.insert(body.end(), tail, tail + sizeof tail);
        body.resize(40, 0x11); // the sub-format GUID
        return Chunk("fmt ", body);
    }

    static std::vector<u8> PcmBody(u16 channels, u16 bits, u32 rate)
    {
        RiffBuilder b;
        // The constructor has already written a file header, which does not belong in a chunk
        // body.
        b.bytes.clear();
        // Bytes per frame: 6 channels of 16 bits give 12, and one channel of 4 bits gives 0 in
        // integer division.
        const u16 align = static_cast<u16>(channels * bits / 8);
        b.U16(1).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
        return b.bytes;
    }

    std::vector<u8> bytes;
};

const std::vector<u8> FourSamples = {1, 0, 2, 0, 3, 0, 4, 0};

} // namespace

TEST(WavFormat, FindsFormatAndDataInAnyChunkOrder)
{
    struct Case {
        const char* what;
        std::vector<u8> file;
        u32 dataOffset;
    };
    const std::vector<u8> odd = {9, 9, 9};
    // Offsets count from the start of the file to the data body: 12 for the file header, 24 for
    // the PCM chunk and 8 for the data header make 44. LIST adds 8 + 3 + 1 and fact adds 8 + 4, so
    // both give 56. If the pad were not skipped, the next header would be read one byte early.
    const Case cases[] = {
        {"fmt then data", RiffBuilder().Pcm(1, 16).Chunk("data", FourSamples).bytes, 44},
        {"data then fmt", RiffBuilder().Chunk("data", FourSamples).Pcm(1, 16).bytes, 20},
        {"odd chunk with pad before data", RiffBuilder().Pcm(1, 16).Chunk("LIST", odd).Chunk("data", FourSamples).bytes,
         56},
        {"unknown chunk first", RiffBuilder().Chunk("fact", {0, 0, 0, 0}).Pcm(1, 16).Chunk("data", FourSamples).bytes,
         56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavLayout layout = ParseWavLayout(c.file);
        EXPECT_TRUE(layout.error.empty()) << layout.error;
        EXPECT_EQ(layout.kind, 1u);
        EXPECT_EQ(layout.format.channels, 1u);
        EXPECT_EQ(layout.format.samplesPerSec, 22050u);
        EXPECT_TRUE(layout.hasData);
        EXPECT_EQ(layout.dataSize, 8u);
        EXPECT_EQ(layout.dataOffset, c.dataOffset);
        EXPECT_STREQ(WavFormatName(layout), "AL_FORMAT_MONO16");
    }
}

TEST(WavFormat, LaterChunkOfTheSameIdWins)
{
    const std::vector<u8> two = {5, 0};
    const WavLayout layout =
        ParseWavLayout(RiffBuilder().Pcm(1, 8).Chunk("data", FourSamples).Pcm(2, 16).Chunk("data", two).bytes);
    EXPECT_EQ(layout.format.channels, 2u);
    EXPECT_EQ(layout.dataSize, 2u);
    EXPECT_STREQ(WavFormatName(layout), "AL_FORMAT_STEREO16");
}

TEST(WavFormat, MissingFinalPadByteIsAccepted)
{
    std::vector<u8> file = RiffBuilder().Pcm(1, 8).Chunk("data", {1, 2, 3}).bytes;
    // The file now ends with the body, so a parser that insists on the pad byte after an odd size
    // would call it cut short.
    file.pop_back();
    const WavLayout layout = ParseWavLayout(file);
    EXPECT_TRUE(layout.error.empty());
    EXPECT_EQ(layout.dataSize, 3u);
    EXPECT_STREQ(WavFormatName(layout), "AL_FORMAT_MONO8");
}

TEST(WavFormat, FormatNamesFollowTheLayout)
{
    struct Case {
        std::vector<u8> file;
        const char* name;
    };
    // Plain PCM is named by channels and bits alone, while an extensible format must match its
    // mask too: two channels are stereo with 3, rear with 0x30 and unknown with 0x33, which names
    // four speakers. No data chunk is needed for a name.
    const Case cases[] = {
        {RiffBuilder().Pcm(1, 8).bytes, "AL_FORMAT_MONO8"},
        {RiffBuilder().Pcm(2, 8).bytes, "AL_FORMAT_STEREO8"},
        {RiffBuilder().Pcm(2, 16).bytes, "AL_FORMAT_STEREO16"},
        {RiffBuilder().Pcm(4, 16).bytes, "AL_FORMAT_QUAD16"},
        {RiffBuilder().Pcm(4, 8).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Pcm(3, 16).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Extensible(1, 16, 4).bytes, "AL_FORMAT_MONO16"},
        {RiffBuilder().Extensible(1, 8, 4).bytes, "AL_FORMAT_MONO8"},
        {RiffBuilder().Extensible(2, 16, 3).bytes, "AL_FORMAT_STEREO16"},
        {RiffBuilder().Extensible(2, 16, 0x30).bytes, "AL_FORMAT_REAR16"},
        {RiffBuilder().Extensible(4, 16, 0x33).bytes, "AL_FORMAT_QUAD16"},
        {RiffBuilder().Extensible(6, 16, 0x3F).bytes, "AL_FORMAT_51CHN16"},
        {RiffBuilder().Extensible(7, 16, 0x13F).bytes, "AL_FORMAT_61CHN16"},
        {RiffBuilder().Extensible(8, 16, 0x63F).bytes, "AL_FORMAT_71CHN16"},
        {RiffBuilder().Extensible(6, 8, 0x3F).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Extensible(2, 16, 0x33).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Chunk("data", FourSamples).bytes, "AL_FORMAT_UNKNOWN"},
        // The sample rate, at the ends of its range and of the int OpenAL takes it as.
        {RiffBuilder().Pcm(1, 16, 0).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Pcm(1, 16, 1).bytes, "AL_FORMAT_MONO16"},
        {RiffBuilder().Pcm(1, 16, 0x7FFFFFFF).bytes, "AL_FORMAT_MONO16"},
        {RiffBuilder().Pcm(1, 16, 0x80000000u).bytes, "AL_FORMAT_UNKNOWN"},
        {RiffBuilder().Pcm(1, 16, 0xFFFFFFFFu).bytes, "AL_FORMAT_UNKNOWN"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(WavFormatName(ParseWavLayout(cases[i].file)), cases[i].name);
    }
}

TEST(WavFormat, ExtensibleLayoutKeepsMaskAndSubFormat)
{
    const WavLayout layout = ParseWavLayout(RiffBuilder().Extensible(6, 16, 0x3F).bytes);
    EXPECT_EQ(layout.kind, 2u);
    EXPECT_EQ(layout.format.formatTag, 0xFFFEu);
    EXPECT_EQ(layout.format.channelMask, 0x3Fu);
    EXPECT_EQ(layout.format.validBits, 16u);
    EXPECT_EQ(layout.format.subFormat[15], 0x11u);
}

TEST(WavFormat, UnusableFormatChunksLeaveKindZero)
{
    std::vector<u8> big(50, 0);
    big[0] = 1; // a plain PCM tag, but the chunk is too large to be read
    std::vector<u8> adpcm = RiffBuilder::PcmBody(1, 4, 8000);
    // Byte 0 is the low byte of the format tag, which turns from 1, plain PCM, to 2.
    adpcm[0] = 2;
    for (const auto& body : {big, adpcm}) {
        const WavLayout layout = ParseWavLayout(RiffBuilder().Chunk("fmt ", body).Chunk("data", FourSamples).bytes);
        // An unusable format chunk is passed over, not treated as damage, so the data after it is
        // still found.
        EXPECT_TRUE(layout.error.empty());
        EXPECT_EQ(layout.kind, 0u);
        EXPECT_TRUE(layout.hasData);
        EXPECT_STREQ(WavFormatName(layout), "AL_FORMAT_UNKNOWN");
    }
}

TEST(WavFormat, TruncatedOrLyingFilesAreRejected)
{
    struct Case {
        const char* what;
        std::vector<u8> file;
    };
    std::vector<u8> cutData = RiffBuilder().Pcm(1, 16).Chunk("data", FourSamples).bytes;
    cutData.resize(cutData.size() - 3);
    std::vector<u8> cutFormat = RiffBuilder().Pcm(1, 16).bytes;
    // The format body starts at byte 20, so 10 of its 16 bytes are left.
    cutFormat.resize(30);
    // The 4 GB case tests the range check itself: 44 + 0xFFFFFFFF wraps to 43 in 32 bits and would
    // seem to fit. The LIST case states 1000 bytes where 18 follow, which spoils the file although
    // the chunk is of no use to the parser.
    const Case cases[] = {
        {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 0, 0}},
        {"data cut short", cutData},
        {"format chunk cut short", cutFormat},
        {"data claims 4 GB", RiffBuilder().Pcm(1, 16).Chunk("data", FourSamples, 0xFFFFFFFF).bytes},
        {"other chunk claims more than follows",
         RiffBuilder().Pcm(1, 16).Chunk("LIST", {1, 2}, 1000).Chunk("data", FourSamples).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavLayout layout = ParseWavLayout(c.file);
        EXPECT_FALSE(layout.error.empty());
        // Three of these files have a good format chunk before the damage, so what was already
        // parsed may not be kept beside the error.
        EXPECT_EQ(layout.kind, 0u);
        EXPECT_FALSE(layout.hasData);
        EXPECT_STREQ(WavFormatName(layout), "AL_FORMAT_UNKNOWN");
    }
}
