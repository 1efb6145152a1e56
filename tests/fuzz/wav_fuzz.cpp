// A WAV sound effect, loaded as the sound manager loads its effects. The samples handed to the
// sound device must lie inside the file.
#include "SoundHarness.h"
#include "sound/WavSoundFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<Ostrel::Sound> sound = fuzzing::LoadSoundEntry("snd/effect.wav", data, size, false);
    const auto* wav = dynamic_cast<const Ostrel::WavSoundFile*>(sound.get());
    if (!wav || !wav->Layout().hasData)
        return 0;
    if (static_cast<u64>(wav->DataOffset()) + wav->DataSize() > size)
        std::abort();
    (void)wav->FormatName();
    return 0;
}
