#pragma once
// The sound file as the game loads it: an entry of the sound package, opened through the file
// system by the sound asset factory. The caller owns the sound (null when none was made).
#include "FuzzSupport.h"
#include "sound/Sound.h"
#include "sound/SoundAssetsManager.h"

#include <memory>

namespace fuzzing {

inline std::unique_ptr<Ostrel::Sound> LoadSoundEntry(const char* path, const uint8_t* data, std::size_t size,
                                                      bool decodeWhole)
{
    testsupport::MemoryFilesystem files;
    files.AddFile(path, Bytes(data, size));
    Ostrel::PCSoundAssetsManager assets(&files);
    return std::unique_ptr<Ostrel::Sound>(assets.LoadSound(path, decodeWhole ? 1 : 0));
}

} // namespace fuzzing
