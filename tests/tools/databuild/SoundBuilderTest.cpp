/*
 * Builds the game's effects and music from the project's own data folder, then decodes the results
 * with the engine's readers and checks format, length, loudness, loop seams and repeatability. The
 * built output is made once and shared by the tests that look at finished files, so none of them
 * may depend on changing it. WAV and Ogg data are both turned into floats of one scale, which lets
 * the same peak and seam measures serve effects and music. The last tests go round the data
 * folder: they feed short recipe texts to the synthesiser for its error messages, and mix into a
 * tiny buffer by hand.
 */
#include "databuild/BuildError.h"
#include "databuild/MusicBuilder.h"
#include "databuild/SoundEffectsBuilder.h"
#include "databuild/SoundSynth.h"
#include "sound/ByteSource.h"
#include "sound/OggSoundFile.h"
#include "sound/WavFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// The sounds the game loads by path.
const char* const EffectPaths[] = {"snd/fx/btn_1",  "snd/fx/btn_2",         "snd/fx/btn_3",       "snd/fx/page",
                                   "snd/fx/collapse", "snd/fx/victory",     "snd/fx/defeat",      "snd/fx/gong",
                                   "snd/fx/swords", "snd/fx/bow",           "snd/fx/walk_infantry", "snd/fx/walk_horse",
                                   "snd/fx/walk_chariot"};
// Also listed in EffectPaths. These sounds repeat while a unit walks, so they get the seam check
// as well.
const char* const LoopPaths[] = {"snd/fx/walk_infantry", "snd/fx/walk_horse", "snd/fx/walk_chariot"};
const char* const TrackPaths[] = {"snd/mus/campaign", "snd/mus/menu",  "snd/mus/battle_01", "snd/mus/battle_02",
                                  "snd/mus/townL",    "snd/mus/townM", "snd/mus/townS"};

// The first caller pays for the synthesis and later callers get a reference to the same set. A
// build error thrown here surfaces in whichever test asks first.
const OutputSet& BuiltSounds()
{
    static const OutputSet output = [] {
        OutputSet set;
        const BuildContext context(Sources);
        BuildSoundEffects(context, set);
        BuildMusic(context, set);
        return set;
    }();
    return output;
}

// Reads the data as 16-bit samples whatever the header says, so the caller has to check the format
// through the layout it gets back. Dividing by 32768 puts the values in -1 up to just below 1.
std::vector<f32> WavSamples(const std::vector<u8>& file, Ostrel::WavLayout& layout)
{
    layout = Ostrel::ParseWavLayout(file);
    std::vector<f32> samples(layout.dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Copied byte by byte because the data offset in the file need not suit the alignment of
        // an i16.
        i16 v;
        std::memcpy(&v, file.data() + layout.dataOffset + 2 * i, 2);
        samples[i] = v / 32768.0f;
    }
    return samples;
}

// Decodes the whole track in one read from position 0. The decoder is handed back through keep as
// a bare owning pointer, and the caller must delete it.
std::vector<f32> OggSamples(const std::vector<u8>& file, Ostrel::OggSoundFile*& keep)
{
    keep = new Ostrel::OggSoundFile(std::make_unique<Ostrel::MemoryByteSource>(file, "track"), true);
    std::vector<i16> pcm(keep->TotalBytes() / 2);
    keep->ReadAt(0, pcm.data(), keep->TotalBytes());
    std::vector<f32> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](i16 v) { return v / 32768.0f; });
    return samples;
}

f32 Peak(const std::vector<f32>& s)
{
    f32 peak = 0;
    for (f32 v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// How the step from the last sample back to the first compares with the steps inside the
// sound: a click is a step far larger than the sound ever makes.
f32 SeamRatio(const std::vector<f32>& s)
{
    // Needs at least two samples: n samples have n - 1 steps between them.
    std::vector<f32> steps(s.size() - 1);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        steps[i] = std::fabs(s[i + 1] - s[i]);
    std::sort(steps.begin(), steps.end());
    // Not the median but the step that about one in a thousand exceeds. With 22050 steps this is
    // index 22027, leaving 22 larger ones, so a few stray jumps inside the sound cannot hide a
    // click at the seam.
    const f32 typical = steps[steps.size() * 999 / 1000];
    return std::fabs(s.front() - s.back()) / typical;
}

// Returns a text that no expected message starts with when the recipe is accepted, so a mistake
// that goes unnoticed fails the comparison.
std::string ErrorOf(const std::string& text, bool music)
{
    try {
        if (music)
            SynthesiseMusic(text, "test.txt");
        else
            SynthesiseEffects(text, "test.txt");
    } catch (const databuild::BuildError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(SoundBuilder, EffectsAreShortAudible16BitWavs)
{
    for (const char* path : EffectPaths) {
        SCOPED_TRACE(path);
        const std::vector<u8>* file = BuiltSounds().Find(path);
        ASSERT_NE(file, nullptr);
        Ostrel::WavLayout layout;
        const std::vector<f32> samples = WavSamples(*file, layout);
        EXPECT_TRUE(layout.error.empty());
        EXPECT_EQ(layout.kind, 1u);
        EXPECT_EQ(layout.format.channels, 1u);
        EXPECT_EQ(layout.format.bitsPerSample, 16u);
        EXPECT_EQ(layout.format.samplesPerSec, SynthRate);
        EXPECT_STREQ(Ostrel::WavFormatName(layout), "AL_FORMAT_MONO16");
        // With one channel a sample is a moment in time, so these limits mean longer than 20 ms
        // and shorter than 4 s.
        EXPECT_GT(samples.size(), SynthRate / 50);
        EXPECT_LT(samples.size(), SynthRate * 4);
        EXPECT_GT(Peak(samples), 0.5f);
    }
}

TEST(SoundBuilder, WalkLoopsHaveNoSeam)
{
    for (const char* path : LoopPaths) {
        SCOPED_TRACE(path);
        Ostrel::WavLayout layout;
        EXPECT_LT(SeamRatio(WavSamples(*BuiltSounds().Find(path), layout)), 1.0f);
    }
}

TEST(SoundBuilder, TracksAreLoopingOggVorbisOfTwentyToSixtySeconds)
{
    for (const char* path : TrackPaths) {
        SCOPED_TRACE(path);
        const std::vector<u8>* file = BuiltSounds().Find(path);
        ASSERT_NE(file, nullptr);
        EXPECT_LT(file->size(), 200000u) << "music stays small";
        Ostrel::OggSoundFile* sound = nullptr;
        const std::vector<f32> samples = OggSamples(*file, sound);
        // Takes over the decoder before any check runs, so it is freed however the test goes on.
        std::unique_ptr<Ostrel::OggSoundFile> owner(sound);
        EXPECT_EQ(sound->Channels(), 1u);
        EXPECT_EQ(sound->SampleRate(), SynthRate);
        // Holds only for one channel, which is checked above; with two, the samples would count
        // double.
        const f64 seconds = static_cast<f64>(samples.size()) / SynthRate;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 60.0);
        EXPECT_GT(Peak(samples), 0.4f);
        EXPECT_LT(SeamRatio(samples), 1.0f) << "the end runs into the start without a click";
    }
}

TEST(SoundBuilder, SameSourcesGiveTheSameBytes)
{
    // A second build in the same process, with its own context: state left over from the first, or
    // a random seed that varies, would show as differing bytes.
    OutputSet again;
    const BuildContext context(Sources);
    BuildSoundEffects(context, again);
    BuildMusic(context, again);
    for (const auto& [path, bytes] : BuiltSounds().Files())
        EXPECT_EQ(*again.Find(path), bytes) << path;
}

TEST(SoundBuilder, MistakesInTheRecipesNameTheLine)
{
    struct Case {
        const char* text;
        bool music;
        const char* message;
    };
    const Case cases[] = {
        {"tone from=100", false, "test.txt:1: a layer before any 'effect' line"},
        {"effect a seconds=1\n  tone from=abc", false, "test.txt:2: from=abc is not a number"},
        {"effect a seconds=1\n\n  tone", false, "test.txt:3: 'tone' needs from="},
        {"effect a seconds=99", false, "test.txt:1: seconds=99 is outside"},
        {"effect a seconds=1\n tone from=100 wave=organ", false, "test.txt:2: unknown wave 'organ'"},
        {"effect a seconds=1\n tone from=100 speed=2", false, "test.txt:2: 'tone' has no setting 'speed'"},
        {"effect a seconds=1\n hum from=100", false, "test.txt:2: unknown line 'hum'"},
        {"effect a loop seconds=1\n noise every=0.3", false, "test.txt:2: every= must divide the length of a loop"},
        {"effect a seconds=1 seconds=2", false, "test.txt:1: bad or repeated setting 'seconds=2'"},
        {"effect a twice seconds=1", false, "test.txt:1: expected 'effect <name> [loop] seconds=...'"},
        {"chords C", true, "test.txt:1: 'chords' before any 'track' line"},
        {"track t tempo=120 cycles=4\n chords C H", true, "test.txt:2: bad chord 'H'"},
        {"track t tempo=120 cycles=1\n chords C F", true, "test.txt:1: track 't' lasts 4.000000 s, not 20 to 60 s"},
        {"track t tempo=60 cycles=8\n chords C F", true, "test.txt:1: track 't' lasts 64.000000 s, not 20 to 60 s"},
        {"track t tempo=120 cycles=4\n pad gain=1 octave=3", true, "test.txt:2: 'pad' before the track's chords"},
        {"track t tempo=120 cycles=4", true, "test.txt:1: track 't' has no chords"},
        {"track t tempo=120 cycles=4\n chords C F G C\n arp gain=1 octave=4 step=1 pattern=1,7", true,
         "test.txt:3: pattern=1,7 must list numbers in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the rest of a message, such as the allowed range, is left open.
        EXPECT_EQ(ErrorOf(c.text, c.music).rfind(c.message, 0), 0u) << ErrorOf(c.text, c.music);
    }
}

TEST(SoundBuilder, MixBufferWrapsOnlyWhenLooping)
{
    // The sound starts at the last of four places. Its 1 lands there; the 2 and 3 go round to
    // places 0 and 1 in the loop and are dropped in the other buffer.
    MixBuffer loop(4, true), cut(4, false);
    const std::vector<f32> sound = {1, 2, 3};
    loop.Mix(3, sound);
    cut.Mix(3, sound);
    EXPECT_EQ(loop.Samples(), (std::vector<f32>{2, 3, 0, 1}));
    EXPECT_EQ(cut.Samples(), (std::vector<f32>{0, 0, 0, 1}));
    // The loudest sample, 3, is scaled to half of full range, 16384, and the others keep their
    // proportion: 2 becomes 10922 and 1 becomes 5461.
    EXPECT_EQ(loop.ToPcm16(0.5f), (std::vector<i16>{10922, 16384, 0, 5461}));
}
