#pragma once
// An Ogg Vorbis sound, decoded by libvorbisfile either whole at load time or piece by piece
// while the streaming service plays it.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "sound/Sound.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel {

class ByteSource;

class OggSoundFile : public Sound {
    OSTREL_OBJECT_TYPE(OggSoundFile, Sound)

    // Takes over the source. A stream libvorbisfile cannot open keeps length 0 and the format
    // "AL_FORMAT_UNKNOWN" (nothing plays).
    OggSoundFile(std::unique_ptr<ByteSource> source, bool decodeWhole);
    ~OggSoundFile() override;

    // Copies or decodes up to count bytes of 16-bit little-endian samples from the byte position;
    // the bytes delivered (0 at the end).
    u32 ReadAt(u32 position, void* destination, u32 count);

    const std::string& FormatName() const { return formatName_; }
    u32 BytesPerFrame() const { return bytesPerFrame_; }
    u32 SampleRate() const { return sampleRate_; }
    u32 Channels() const { return channels_; }
    i64 LengthInSamples() const { return length_; }
    u32 TotalBytes() const { return totalBytes_; }
    i64 Bitrate() const { return bitrate_; }
    bool DecodedWhole() const { return decodeWhole_; }
    bool IsOpen() const { return opened_; }

private:
    bool Open();
    void DecodeWhole();
    u32 Decode(u8* destination, u32 count);
    void CloseSource();

    std::unique_ptr<ByteSource> source_;
    std::string name_;
    std::vector<u8> samples_;
    bool decodeWhole_;
    bool opened_ = false;
    OggVorbis_File vorbis_{};
    std::string formatName_ = "AL_FORMAT_UNKNOWN";
    u32 bytesPerFrame_ = 0;
    u32 sampleRate_ = 0;
    u32 channels_ = 0;
    i64 length_ = 0;
    u32 totalBytes_ = 0;
    i64 bitrate_ = 0;
};

} // namespace Ostrel
