// An Ogg Vorbis music track, streamed: decoded piece by piece while it plays.
#include "OggHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::PlayOgg(data, size, false);
    return 0;
}
