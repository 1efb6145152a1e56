#pragma once
// A RIFF WAVE sound, read completely into one OpenAL buffer at load time.
#include "sound/Sound.h"
#include "sound/WavFormat.h"

#include <memory>
#include <string>

namespace Ostrel {

class ByteSource;

class WavSoundFile : public Sound {
    OSTREL_OBJECT_TYPE(WavSoundFile, Sound)

    // Reads the whole file from the source (positioned at its start) and closes it. Without a
    // current sound device the layout is still read but no buffer is made.
    explicit WavSoundFile(std::unique_ptr<ByteSource> source);
    ~WavSoundFile() override;

    const WavLayout& Layout() const { return layout_; }
    u32 Kind() const { return layout_.kind; }
    const WavFormatChunk& Format() const { return layout_.format; }
    u32 DataSize() const { return layout_.dataSize; }
    u32 DataOffset() const { return layout_.dataOffset; }
    const std::string& FormatName() const { return formatName_; }
    // The OpenAL buffer holding every sample (0 when none could be made).
    u32 Buffer() const { return buffer_; }

private:
    void Upload(const u8* samples);

    WavLayout layout_;
    std::string formatName_;
    u32 buffer_ = 0;
};

} // namespace Ostrel
