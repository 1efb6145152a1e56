/*
 * Parses a WAV image held in memory and hands its sample bytes to OpenAL in one upload. The file
 * bytes live only as long as the constructor; afterwards just the parsed layout, the format name
 * and the buffer id remain.
 */
#include "sound/WavSoundFile.h"

#include "sound/ByteSource.h"
#include "sound/OALFunctionTable.h"
#include "sound/SoundLog.h"

#include <vector>

namespace Ostrel {

WavSoundFile::WavSoundFile(std::unique_ptr<ByteSource> source)
{
    // Taken now because the source is released before the warning that quotes the name.
    const std::string name = source ? source->Name() : "";
    std::vector<u8> file = source ? source->ReadRest() : std::vector<u8>();
    source.reset();
    layout_ = ParseWavLayout(file);
    formatName_ = WavFormatName(layout_);
    if (!layout_.error.empty()) {
        LogSoundWarning("'" + name + "' is not a usable WAV file: " + layout_.error);
        return;
    }
    if (layout_.hasData)
        Upload(file.data() + layout_.dataOffset);
}

WavSoundFile::~WavSoundFile()
{
    OALFunctionTable* al = OALFunctionTable::Current();
    // The id is still 0 when the upload was skipped, so there is nothing to delete.
    if (al && buffer_ != 0)
        al->alDeleteBuffers(1, &buffer_);
}

void WavSoundFile::Upload(const u8* samples)
{
    OALFunctionTable* al = OALFunctionTable::Current();
    if (!al)
        return;
    al->alGenBuffers(1, &buffer_);
    // An unknown format makes OpenAL refuse the data; the sound then plays silence.
    al->alBufferData(buffer_, al->alGetEnumValue(formatName_.c_str()), samples,
                     static_cast<ALsizei>(layout_.dataSize), static_cast<ALsizei>(layout_.format.samplesPerSec));
}

} // namespace Ostrel
