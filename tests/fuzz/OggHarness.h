#pragma once
// An Ogg Vorbis sound read the way the streaming service reads it: refills of its staging size,
// from the start to the end, then once more wrapping around as a looping track does.
#include "SoundHarness.h"
#include "sound/OggService.h"
#include "sound/OggSoundFile.h"

#include <vector>

namespace fuzzing {

inline void PlayOgg(const uint8_t* data, std::size_t size, bool decodeWhole)
{
    const std::unique_ptr<Ostrel::Sound> sound = LoadSoundEntry("snd/track.ogg", data, size, decodeWhole);
    auto* ogg = dynamic_cast<Ostrel::OggSoundFile*>(sound.get());
    if (!ogg || ogg->BytesPerFrame() == 0)
        return;
    const u32 capacity = Ostrel::OggService::StagingBytes - Ostrel::OggService::StagingBytes % ogg->BytesPerFrame();
    static std::vector<u8> staging(Ostrel::OggService::StagingBytes);
    const auto read = [ogg](u32 position, u8* destination, u32 count) {
        return ogg->ReadAt(position, destination, count);
    };
    Ostrel::OggStreamCursor cursor;
    cursor.total = ogg->TotalBytes();
    // A refill count that bounds the time one input takes.
    for (int refill = 0; refill < 16 && !cursor.ended; ++refill)
        Ostrel::FillOggStream(cursor, staging.data(), capacity, read);
    cursor.looping = true;
    cursor.ended = false;
    cursor.position = cursor.total > capacity / 2 ? cursor.total - capacity / 2 : 0;
    Ostrel::FillOggStream(cursor, staging.data(), capacity, read);
}

} // namespace fuzzing
