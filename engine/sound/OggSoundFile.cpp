/*
 * Opens an Ogg Vorbis stream through callbacks onto a byte source and serves its 16-bit samples by
 * byte position. The constructor opens the stream and, if asked, decodes it all into memory and
 * drops the decoder and source. Otherwise both stay alive and ReadAt decodes on demand, moving the
 * one shared decoder position. After a failed open the byte total stays 0, so ReadAt delivers
 * nothing.
 */
#include "sound/OggSoundFile.h"

#include "sound/ByteSource.h"
#include "sound/SoundLog.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace Ostrel {

namespace {

// A whole-decoded sound larger than this is refused rather than allocated.
constexpr u64 LargestWholeDecode = 256u << 20;
// A whole decode goes in pieces of this many bytes.
constexpr u32 WholeDecodePiece = 256u << 10;

size_t ReadCallback(void* destination, size_t size, size_t count, void* source)
{
    // Rules out a division by zero below and a product that does not fit the 32-bit read count.
    if (size == 0 || count > std::numeric_limits<u32>::max() / size)
        return 0;
    const u32 bytes = static_cast<ByteSource*>(source)->Read(destination, static_cast<u32>(size * count));
    return bytes / size;
}

// A -1 while the stream is being opened makes libvorbisfile treat it as unseekable; ov_pcm_total
// then returns a negative length and Open refuses it.
int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    if (whence < 0 || whence > 2)
        return static_cast<int>(static_cast<ByteSource*>(source)->Tell());
    auto* bytes = static_cast<ByteSource*>(source);
    // Offsets reach the handle as 32-bit values.
    if (!bytes->Seek(static_cast<i32>(offset), static_cast<ByteSource::Origin>(whence)))
        return -1;
    return static_cast<int>(bytes->Tell());
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<ByteSource*>(source)->Tell());
}

// Other counts, such as 3 or 5, give the unknown format, yet Open still succeeds for them.
const char* FormatForChannels(u32 channels)
{
    switch (channels) {
    case 1: return "AL_FORMAT_MONO16";
    case 2: return "AL_FORMAT_STEREO16";
    case 4: return "AL_FORMAT_QUAD16";
    case 6: return "AL_FORMAT_51CHN16";
    default: return "AL_FORMAT_UNKNOWN";
    }
}

} // namespace

// Members initialise in declaration order, so source_ already holds the source when name_ asks it
// for its name.
OggSoundFile::OggSoundFile(std::unique_ptr<ByteSource> source, bool decodeWhole)
    : source_(std::move(source)), name_(source_ ? source_->Name() : ""), decodeWhole_(decodeWhole)
{
    if (!Open())
        return;
    if (decodeWhole_)
        DecodeWhole();
}

OggSoundFile::~OggSoundFile()
{
    // The decoder keeps a raw pointer to the source, so it is cleared before the source goes.
    if (opened_)
        ov_clear(&vorbis_);
    CloseSource();
}

bool OggSoundFile::Open()
{
    if (!source_)
        return false;
    // The null close callback leaves the source owned by source_; ov_clear will not close it.
    ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(source_.get(), &vorbis_, nullptr, 0, callbacks) != 0) {
        LogSoundWarning("'" + name_ + "' is not an Ogg Vorbis stream that can be decoded");
        return false;
    }
    // Set before the length and layout checks, so that the destructor also clears a decoder whose
    // stream they reject.
    opened_ = true;
    bitrate_ = ov_bitrate(&vorbis_, -1);
    const vorbis_info* info = ov_info(&vorbis_, -1);
    const i64 length = ov_pcm_total(&vorbis_, -1);
    channels_ = info ? static_cast<u32>(std::max(info->channels, 0)) : 0;
    sampleRate_ = info ? static_cast<u32>(std::max<long>(info->rate, 0)) : 0;
    bytesPerFrame_ = 2 * channels_;
    // Two bytes per sample and channel: one second of stereo at 44100 Hz is 44100 * 4 = 176400
    // bytes. The product is 64-bit so that a total beyond the u32 byte positions is caught below
    // instead of wrapping.
    const u64 total = length > 0 ? static_cast<u64>(length) * bytesPerFrame_ : 0;
    if (length < 0 || channels_ == 0 || total > std::numeric_limits<u32>::max()) {
        LogSoundWarning("'" + name_ + "' reports an impossible length or layout");
        channels_ = sampleRate_ = bytesPerFrame_ = 0;
        return false;
    }
    formatName_ = FormatForChannels(channels_);
    length_ = length;
    totalBytes_ = static_cast<u32>(total);
    return true;
}

void OggSoundFile::DecodeWhole()
{
    if (totalBytes_ > LargestWholeDecode) {
        LogSoundWarning("'" + name_ + "' is too long to decode at once");
        totalBytes_ = 0;
        length_ = 0;
    } else {
        ov_pcm_seek(&vorbis_, 0);
        // The stated length comes from the last page and may be far more than the stream holds:
        // the samples grow with what really decodes, up to that length, and a stream that ends
        // before it keeps only what it holds.
        samples_.clear();
        // A total of 600000 bytes is decoded in pieces of 262144, 262144 and 75712.
        while (samples_.size() < totalBytes_) {
            const std::size_t at = samples_.size();
            const u32 wanted = static_cast<u32>(std::min<std::size_t>(WholeDecodePiece, totalBytes_ - at));
            samples_.resize(at + wanted);
            const u32 got = Decode(samples_.data() + at, wanted);
            // Cuts off the part of the piece that was not filled, so the size counts decoded bytes
            // alone.
            samples_.resize(at + got);
            if (got < wanted)
                break;
        }
        samples_.shrink_to_fit();
        totalBytes_ = static_cast<u32>(samples_.size());
    }
    ov_clear(&vorbis_);
    opened_ = false;
    CloseSource();
}

// Loops because ov_read may return far less than asked. The end of the stream and a decoding error
// both end the loop, so a short count does not tell them apart. The arguments ask for
// little-endian, 2-byte, signed samples.
u32 OggSoundFile::Decode(u8* destination, u32 count)
{
    u32 got = 0;
    int section = 0;
    while (got < count) {
        const int wanted = static_cast<int>(std::min<u32>(count - got, INT_MAX));
        const long n = ov_read(&vorbis_, reinterpret_cast<char*>(destination + got), wanted, 0, 2, 1, &section);
        if (n < 1)
            break;
        got += static_cast<u32>(n);
    }
    return got;
}

u32 OggSoundFile::ReadAt(u32 position, void* destination, u32 count)
{
    if (position >= totalBytes_)
        return 0;
    if (decodeWhole_) {
        // Subtracting from the total, which the check above keeps above position, avoids the
        // overflow that position + count could cause.
        const u32 n = std::min(totalBytes_ - position, count);
        std::memcpy(destination, samples_.data() + position, n);
        return n;
    }
    if (!opened_ || bytesPerFrame_ == 0)
        return 0;
    // Rounds down to a whole frame: in stereo, byte 4096 is frame 1024, and so is byte 4098.
    // Streaming callers should therefore pass multiples of the frame size.
    const i64 sample = position / bytesPerFrame_;
    // Reading on from where the last read ended needs no seek.
    if (ov_pcm_tell(&vorbis_) != sample && ov_pcm_seek(&vorbis_, sample) != 0)
        return 0;
    return Decode(static_cast<u8*>(destination), std::min(totalBytes_ - position, count));
}

void OggSoundFile::CloseSource()
{
    source_.reset();
}

} // namespace Ostrel
