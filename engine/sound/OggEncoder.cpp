/*
 * Turns interleaved 16-bit samples into a complete Ogg Vorbis stream in memory. Start sets up the
 * encoder and writes the header pages, Write feeds blocks of samples and then marks the end, and
 * Take hands over the bytes; they must run in that order. Drain moves finished packets from
 * libvorbis into Ogg pages, and Append collects the pages.
 */
#include "sound/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Ostrel {

namespace {

constexpr int StreamSerial = 0x4f737472;
constexpr long FramesPerBlock = 1024;

// libvorbis and libogg state for one stream, released in every path.
class Encoder {
public:
    Encoder() : ok_(false)
    {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~Encoder()
    {
        // These three states exist only once Start has got past the encoder set-up; the comment
        // and info structures exist from construction on.
        if (ok_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    bool Start(u32 channels, u32 sampleRate, f32 quality)
    {
        if (vorbis_encode_init_vbr(&info_, static_cast<long>(channels), static_cast<long>(sampleRate), quality) != 0)
            return false;
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, StreamSerial);
        ok_ = true;
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        // Flushing forces the headers out even on a part-filled page, so that audio data begins on
        // a fresh page as Ogg Vorbis requires.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            Append(page);
        return true;
    }

    void Write(std::span<const i16> samples, u32 channels)
    {
        // An incomplete last frame is dropped: 7 samples in 2 channels make 3 frames. Blocks are
        // cut from these, so 2500 frames go in as 1024, 1024 and 452.
        const long frames = static_cast<long>(samples.size() / channels);
        for (long start = 0; start < frames; start += FramesPerBlock) {
            const long count = std::min(FramesPerBlock, frames - start);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            // libvorbis takes one float array per channel, so the samples are separated and
            // scaled: -32768 becomes -1.0 and 16384 becomes 0.5.
            for (long i = 0; i < count; ++i)
                for (u32 c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t>((start + i) * channels + c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain();
        }
        vorbis_analysis_wrote(&dsp_, 0); // end of stream
        Drain();
    }

    // Moves the bytes out, so it is meant to be called once, after Write.
    std::vector<u8> Take() { return std::move(bytes_); }

private:
    // Runs after every submission and again after the end mark, since one submission may yield no
    // block or several. Pages are taken only as they fill up.
    void Drain()
    {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    Append(page);
            }
        }
        ogg_page page;
        // Once the last packet has gone in, the remaining part-filled page is flushed too, or the
        // end of the sound would be lost.
        if (stream_.e_o_s)
            while (ogg_stream_flush(&stream_, &page) != 0)
                Append(page);
    }

    void Append(const ogg_page& page)
    {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }

    bool ok_;
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::vector<u8> bytes_;
};

} // namespace

std::vector<u8> EncodeOggVorbis(std::span<const i16> samples, u32 channels, u32 sampleRate, f32 quality)
{
    if (channels == 0 || sampleRate == 0)
        return {};
    Encoder encoder;
    if (!encoder.Start(channels, sampleRate, quality))
        return {};
    encoder.Write(samples, channels);
    return encoder.Take();
}

} // namespace Ostrel
