#pragma once
// Writes 16-bit PCM samples as a plain RIFF WAVE file ("fmt " then "data").
#include "core/Types.h"

#include <span>
#include <vector>

namespace Ostrel {

// Samples are interleaved by channel.
std::vector<u8> EncodeWav16(std::span<const i16> samples, u32 channels, u32 sampleRate);

} // namespace Ostrel
