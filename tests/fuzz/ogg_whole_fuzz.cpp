// An Ogg Vorbis sound decoded whole when it is loaded, then played from memory.
#include "OggHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::PlayOgg(data, size, true);
    return 0;
}
