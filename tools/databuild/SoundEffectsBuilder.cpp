/*
 * Turns a recipe text into WAV files, one for each effect. An 'effect' line opens an Effect with
 * an empty mix buffer, and the layer lines after it are rendered, shaped, scaled and mixed into
 * that buffer, so a layer needs an effect line before it. The next 'effect' line, or the end of
 * the text, encodes what has been gathered. The noise generator belongs to the Effect and moves on
 * with each noise layer, so the order of those layers shapes the result.
 */
#include "databuild/SoundEffectsBuilder.h"

#include "databuild/SoundRecipe.h"
#include "databuild/SoundSynth.h"
#include "sound/WavWriter.h"

#include <cmath>
#include <memory>

namespace databuild {

namespace {

const char* const Source = "snd/effects.txt";

// One effect being put together from its layers.
struct Effect {
    std::string name;
    f64 seconds = 0;
    f64 peak = 0.9;
    bool looping = false;
    // Null until the first 'effect' line, which is how AddLayer and finish tell that no effect is
    // open.
    std::unique_ptr<MixBuffer> mix;
    Noise noise{1};
};

// A layer starts at "at" and again every "every" seconds while the effect lasts.
std::vector<i64> Starts(const RecipeLine& line, const Effect& effect)
{
    const f64 at = line.Number("at", 0.0, effect.seconds, 0.0);
    const f64 every = line.Number("every", 0.01, 60.0, 0.0);
    // In a loop the gap across the seam must equal the others: 2 seconds with every=0.5 gives 4
    // repeats, while every=0.6 gives 3.33 and fails. The tolerance absorbs the rounding of decimal
    // fractions.
    if (every > 0.0 && effect.looping) {
        const f64 repeats = effect.seconds / every;
        if (std::fabs(repeats - std::round(repeats)) > 1e-6)
            line.Fail("every= must divide the length of a loop");
    }
    std::vector<i64> starts;
    // One second with at=0.1 and every=0.4 starts at samples 2205, 11025 and 19845. The small
    // margin keeps rounding in the summed t from adding a start at the very end.
    for (f64 t = at; t < effect.seconds - 1e-9; t += every) {
        starts.push_back(static_cast<i64>(std::llround(t * SynthRate)));
        if (every == 0.0)
            break;
    }
    return starts;
}

// The layer's sound: its envelope from attack and decay, or held at full level for the whole
// effect with hold=1.
size_t LayerLength(const RecipeLine& line, const Effect& effect, f64& attack, f64& decay, bool& held)
{
    held = line.Number("hold", 0, 1, 0) != 0;
    attack = line.Number("attack", 0.0, 10.0, 0.0);
    decay = line.Number("decay", 0.001, 30.0, 0.1);
    // The envelope has fallen to a thousandth of full level after attack + decay, so the sound can
    // stop there.
    return held ? effect.mix->Length() : SamplesOf(attack + decay);
}

void AddLayer(const RecipeLine& line, Effect& effect)
{
    // Comes first because LayerLength reads the buffer's length for a held layer.
    if (!effect.mix)
        line.Fail("a layer before any 'effect' line");
    const std::vector<std::string> common = {"at", "every", "attack", "decay", "gain", "hold"};
    f64 attack = 0, decay = 0;
    bool held = false;
    const size_t length = LayerLength(line, effect, attack, decay, held);
    const f64 gain = line.Number("gain", 0.0, 1.0, 1.0);
    std::vector<f32> sound;
    if (line.keyword == "tone") {
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), {"wave", "from", "to"});
        line.CheckKeys(keys);
        Wave wave;
        if (!WaveFromName(line.Text("wave", "sine"), wave))
            line.Fail("unknown wave '" + line.Text("wave", "") + "'");
        const f64 from = line.Number("from", 20.0, 10000.0);
        sound = RenderTone(wave, from, line.Number("to", 20.0, 10000.0, from), length);
    } else if (line.keyword == "noise") {
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), {"cutoff", "low"});
        line.CheckKeys(keys);
        // A held layer has no envelope to fade its ends, so its filters run circularly to let it
        // meet itself in a loop.
        sound = RenderNoise(effect.noise, length, line.Number("cutoff", 20.0, 11000.0, 11000.0),
                            line.Number("low", 0.0, 11000.0, 0.0), held);
    } else {
        line.Fail("unknown line '" + line.keyword + "'");
    }
    if (!held)
        ApplyEnvelope(sound, attack, decay);
    // ToPcm16 later scales the whole mix to the effect's peak, so gain sets the balance between
    // layers; a lone layer at 0.5 ends up about as loud as at 1.
    for (f32& s : sound)
        s *= static_cast<f32>(gain);
    for (i64 start : Starts(line, effect))
        effect.mix->Mix(start, sound);
}

Effect StartEffect(const RecipeLine& line, u32 index)
{
    line.CheckKeys({"seconds", "peak"});
    if (line.words.empty() || line.words.size() > 2 || (line.words.size() == 2 && line.words[1] != "loop"))
        line.Fail("expected 'effect <name> [loop] seconds=...'");
    Effect effect;
    effect.name = line.words[0];
    effect.seconds = line.Number("seconds", 0.01, 10.0);
    effect.peak = line.Number("peak", 0.05, 1.0, 0.9);
    effect.looping = line.words.size() == 2;
    effect.mix = std::make_unique<MixBuffer>(SamplesOf(effect.seconds), effect.looping);
    // The seed comes from the effect's place in the recipe: a rebuild repeats the same noise, but
    // inserting an effect changes the noise of those after it.
    effect.noise = Noise(0x5EED0000u + index);
    return effect;
}

} // namespace

std::vector<std::pair<std::string, std::vector<u8>>> SynthesiseEffects(const std::string& text, const std::string& file)
{
    std::vector<std::pair<std::string, std::vector<u8>>> effects;
    Effect effect;
    auto finish = [&]() {
        if (effect.mix)
            effects.emplace_back("snd/fx/" + effect.name,
                                 Ostrel::EncodeWav16(effect.mix->ToPcm16(static_cast<f32>(effect.peak)), 1, SynthRate));
    };
    for (const RecipeLine& line : ParseRecipe(text, file)) {
        if (line.keyword == "effect") {
            // Must run before StartEffect, which replaces the open effect and takes its index from
            // the number already finished.
            finish();
            effect = StartEffect(line, static_cast<u32>(effects.size()));
        } else {
            AddLayer(line, effect);
        }
    }
    finish();
    return effects;
}

void BuildSoundEffects(const BuildContext& context, OutputSet& output)
{
    const std::vector<u8> bytes = context.ReadSource(Source);
    for (auto& [path, wav] : SynthesiseEffects(std::string(bytes.begin(), bytes.end()), Source))
        output.Add(path, std::move(wav));
}

} // namespace databuild
