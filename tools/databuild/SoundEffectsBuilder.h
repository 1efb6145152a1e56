#pragma once
#include "databuild/BuildStep.h"

namespace databuild {

// Synthesises the sound effects listed in data/snd/effects.txt into 16-bit mono WAV files
// "snd/fx/<name>" (no extension).
void BuildSoundEffects(const BuildContext& context, OutputSet& output);

// The WAV bytes of every effect of a recipe text, by name (file names the text in messages).
std::vector<std::pair<std::string, std::vector<u8>>> SynthesiseEffects(const std::string& text,
                                                                        const std::string& file);

} // namespace databuild
