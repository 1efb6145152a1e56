/*
 * Walks the chunks of a WAV file held in memory and maps what it finds to an OpenAL format name.
 * ParseWavLayout records the format fields and where the sample bytes lie, without copying
 * samples, and WavFormatName turns that layout into a name. A format with no match gets a fallback
 * name, while a chunk size past the end is reported in the layout's error text.
 */
#include "sound/WavFormat.h"

#include "files/BinaryReader.h"

#include <cstdint>
#include <cstring>

namespace Ostrel {

namespace {

constexpr u32 RiffHeaderSize = 12;
constexpr u32 ChunkHeaderSize = 8;
// The extensible fields add up to this: 16 bytes through the bit depth, 8 for extra size, valid
// bits and mask, and 16 for the subformat.
constexpr u32 LargestFormatChunk = 40;
constexpr u16 TagPcm = 1;
constexpr u16 TagExtensible = 0xFFFE;

// Reads the format chunk body; the bytes beyond a short chunk count as zero.
void TakeFormatChunk(WavLayout& layout, std::span<const u8> body)
{
    // The caller has checked that body is at most 40 bytes, so the copy fits. A 16-byte chunk
    // leaves extraSize and validBits at 0.
    u8 raw[LargestFormatChunk] = {};
    if (!body.empty())
        std::memcpy(raw, body.data(), body.size());
    BinaryReader in(raw, sizeof raw);
    WavFormatChunk f;
    f.formatTag = in.ReadU16();
    f.channels = in.ReadU16();
    f.samplesPerSec = in.ReadU32();
    f.avgBytesPerSec = in.ReadU32();
    f.blockAlign = in.ReadU16();
    f.bitsPerSample = in.ReadU16();
    f.extraSize = in.ReadU16();
    f.validBits = in.ReadU16();
    // Another tag leaves the layout as it was, so kind stays 0 unless an earlier format chunk set
    // it.
    if (f.formatTag == TagPcm) {
        layout.format = f; // the plain layout ends with the valid-bits word
        layout.kind = 1;
    } else if (f.formatTag == TagExtensible) {
        f.channelMask = in.ReadU32();
        in.ReadBytes(f.subFormat, sizeof f.subFormat);
        layout.format = f;
        layout.kind = 2;
    }
}

WavLayout Rejected(const std::string& reason)
{
    // A fresh layout drops whatever earlier chunks had filled in.
    WavLayout layout;
    layout.error = reason;
    return layout;
}

const char* PlainName(u16 channels, u16 bits)
{
    const bool sixteen = bits == 16;
    switch (channels) {
    case 1: return sixteen ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
    case 2: return sixteen ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
    case 4: return sixteen ? "AL_FORMAT_QUAD16" : nullptr;
    default: return nullptr;
    }
}

const char* ExtensibleName(u16 channels, u16 bits, u32 mask)
{
    const bool sixteen = bits == 16;
    // The mask matters as well as the count: two channels are stereo with mask 3 but rear with
    // 0x30.
    if (channels == 1 && mask == 4)
        return sixteen ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
    if (channels == 2 && mask == 3)
        return sixteen ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
    if (!sixteen)
        return nullptr;
    struct Named {
        u16 channels;
        u32 mask;
        const char* name;
    };
    // Each mask has one bit per channel, such as 0x63F with eight bits for eight channels.
    static const Named table[] = {{2, 0x30, "AL_FORMAT_REAR16"},
                                  {4, 0x33, "AL_FORMAT_QUAD16"},
                                  {6, 0x3F, "AL_FORMAT_51CHN16"},
                                  {7, 0x13F, "AL_FORMAT_61CHN16"},
                                  {8, 0x63F, "AL_FORMAT_71CHN16"}};
    for (const Named& entry : table)
        if (entry.channels == channels && entry.mask == mask)
            return entry.name;
    return nullptr;
}

} // namespace

WavLayout ParseWavLayout(std::span<const u8> file)
{
    BinaryReader in(file);
    if (!in.Skip(RiffHeaderSize))
        return Rejected("the file is shorter than its RIFF header");
    WavLayout layout;
    while (in.Remaining() >= ChunkHeaderSize) {
        const std::string id = in.ReadString(4);
        const u32 size = in.ReadU32();
        // Checked before the body is read, so the span cannot run past the file.
        if (!in.HasRoomFor(size))
            return Rejected("chunk '" + id + "' claims " + std::to_string(size) + " bytes but only " +
                            std::to_string(in.Remaining()) + " follow");
        // Taken before the body is read. With a 16-byte format chunk first, 12 + 8 + 16 + 8 puts
        // the data at 44.
        const u32 offset = static_cast<u32>(in.Position());
        const std::span<const u8> body = in.ReadSpan(size);
        // A larger format chunk is passed over. Of several data chunks, the last one counts.
        if (id == "fmt " && size <= LargestFormatChunk)
            TakeFormatChunk(layout, body);
        else if (id == "data") {
            layout.dataSize = size;
            layout.dataOffset = offset;
            layout.hasData = true;
        }
        // Chunks start on even offsets: a 5-byte body is followed by one pad byte that size does
        // not include.
        if ((size & 1) && !in.AtEnd())
            in.Skip(1); // pad byte (often left out after the last chunk)
    }
    return layout;
}

const char* WavFormatName(const WavLayout& layout)
{
    const char* name = nullptr;
    const WavFormatChunk& f = layout.format;
    // OpenAL takes the sample rate as a positive int.
    if (f.samplesPerSec == 0 || f.samplesPerSec > static_cast<u32>(INT32_MAX))
        return "AL_FORMAT_UNKNOWN";
    if (layout.kind == 1)
        name = PlainName(f.channels, f.bitsPerSample);
    else if (layout.kind == 2)
        name = ExtensibleName(f.channels, f.bitsPerSample, f.channelMask);
    // A null from either lookup becomes the fallback, so callers never get null.
    return name ? name : "AL_FORMAT_UNKNOWN";
}

} // namespace Ostrel

