#pragma once
// Encodes 16-bit samples as an Ogg Vorbis stream (libvorbisenc, variable bit rate). Used by the
// data builder to write the music and by tests to make streams to decode.
#include "core/Types.h"

#include <span>
#include <vector>

namespace Ostrel {

// Samples are interleaved by channel; quality runs from -0.1 (smallest) to 1.0. The stream serial
// number is fixed, so equal input gives equal bytes. Empty on an encoder failure.
std::vector<u8> EncodeOggVorbis(std::span<const i16> samples, u32 channels, u32 sampleRate, f32 quality);

} // namespace Ostrel
