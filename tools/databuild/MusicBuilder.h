#pragma once
#include "databuild/BuildStep.h"

namespace databuild {

// Synthesises the music tracks described in data/snd/music.txt into mono Ogg Vorbis files
// "snd/mus/<name>" (no extension). Each track repeats a chord progression a whole number of times
// and is mixed in a buffer that wraps around, so it loops without a seam.
void BuildMusic(const BuildContext& context, OutputSet& output);

// One synthesised track before encoding.
struct MusicTrack {
    std::string path; // "snd/mus/<name>"
    std::vector<i16> samples; // mono, SynthRate per second
    f32 quality = 0.2f;
};

// Every track of a recipe text (file names the text in messages).
std::vector<MusicTrack> SynthesiseMusic(const std::string& text, const std::string& file);

} // namespace databuild
