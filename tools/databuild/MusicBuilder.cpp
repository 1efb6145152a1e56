/*
 * Composes music tracks from a text recipe and encodes them as Ogg Vorbis. SynthesiseMusic hands
 * each line to the current Track, whose chords line must come first because it creates the two
 * buffers the others mix into: one holds a single pass of the progression, the other the whole
 * track. Pad, bass, arp and drums go into the first and repeat unchanged; the melody goes into the
 * second and varies. Finish adds both together, and BuildMusic encodes and stores the samples. A
 * track's lines share one noise generator, so their order can affect the sound.
 */
#include "databuild/MusicBuilder.h"

#include "databuild/BuildError.h"
#include "databuild/SoundRecipe.h"
#include "databuild/SoundSynth.h"
#include "sound/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace databuild {

namespace {

const char* const Source = "snd/music.txt";
constexpr u32 BeatsPerBar = 4;
// SetChords repeats both limits as words in its error message, so the three places change
// together.
constexpr f64 ShortestTrack = 20.0;
constexpr f64 LongestTrack = 60.0;

struct Chord {
    int root = 0; // semitones above C
    bool minor = false;
};

// The three chord tones and the octave, as semitones above the root's C: 1 root, 2 third,
// 3 fifth, 4 octave.
int ChordTone(const Chord& chord, int degree)
{
    // Degrees start at 1 and wrap after 4. The result can pass 11: the third of A minor is 9 + 3 =
    // 12, the C above.
    const int steps[] = {0, chord.minor ? 3 : 4, 7, 12};
    return chord.root + steps[(degree - 1) % 4];
}

f64 Frequency(int octave, int semitones)
{
    // Octave 4 with 9 semitones gives 12 * 5 + 9 = 69, the A of 440 Hz. Semitones of 12 and more
    // run on into the next octave.
    const int midi = 12 * (octave + 1) + semitones;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Chord ParseChord(const RecipeLine& line, const std::string& name)
{
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        line.Fail("bad chord '" + name + "'");
    Chord chord;
    chord.root = letters[name[0] - 'A'];
    size_t i = 1;
    // For "Bbm", B is 11, the flat makes it 10, and the m that follows sets minor.
    if (i < name.size() && (name[i] == '#' || name[i] == 'b'))
        chord.root += name[i++] == '#' ? 1 : -1;
    // Brings Cb from -1 to 11 and B# from 12 to 0.
    chord.root = (chord.root + 12) % 12;
    if (i < name.size() && name[i] == 'm')
        chord.minor = (++i, true);
    // Whatever is left over, such as the 7 in "Am7", is refused rather than ignored.
    if (i != name.size())
        line.Fail("bad chord '" + name + "'");
    return chord;
}

// A note: the wave gliding not at all, shaped by attack and a fall of decay seconds; held at full
// level for holdSeconds first when given.
std::vector<f32> Note(Wave wave, f64 hz, f64 attack, f64 hold, f64 decay, f64 gain)
{
    std::vector<f32> sound = RenderTone(wave, hz, hz, SamplesOf(attack + hold + decay));
    for (size_t i = 0; i < sound.size(); ++i) {
        const f64 t = static_cast<f64>(i) / SynthRate;
        // Past the hold, the time is set back by hold, so the envelope goes on from where the
        // attack ended: with attack 0.3 and hold 1.7, t = 2.0 is read as 0.3. The attack must be
        // above zero, as it is divided by.
        const f64 level = t < attack + hold ? std::min(1.0, t / attack) : Envelope(t - hold, attack, decay);
        sound[i] *= static_cast<f32>(level * gain);
    }
    return sound;
}

Wave WaveOf(const RecipeLine& line, const char* fallback)
{
    Wave wave;
    if (!WaveFromName(line.Text("wave", fallback), wave))
        line.Fail("unknown wave '" + line.Text("wave", fallback) + "'");
    return wave;
}

// A track being put together.
class Track {
public:
    Track(const RecipeLine& line, u32 index)
    {
        line.CheckKeys({"tempo", "cycles", "quality", "seed", "peak"});
        if (line.words.size() != 1)
            line.Fail("expected 'track <name> tempo=... cycles=...'");
        name_ = line.words[0];
        // Rounded to whole samples once. Bar starts are multiples of this value, so rounding
        // errors do not add up over the bars.
        beat_ = static_cast<i64>(std::llround(SynthRate * 60.0 / line.Number("tempo", 40, 240)));
        cycles_ = static_cast<u32>(line.Number("cycles", 1, 64));
        quality_ = static_cast<f32>(line.Number("quality", -0.1, 1.0, 0.2));
        peak_ = static_cast<f32>(line.Number("peak", 0.1, 1.0, 0.7));
        // The default seed follows the track's place in the recipe, 1000 for the first and 1001
        // for the second, so moving a track without a seed gives it another one.
        noise_ = Noise(static_cast<u32>(line.Number("seed", 1, 1e9, 1000 + index)));
        // Kept so that errors found later, such as a wrong length, can name the track line.
        header_ = line;
    }

    void Add(const RecipeLine& line)
    {
        if (line.keyword == "chords")
            SetChords(line);
        else if (chords_.empty())
            line.Fail("'" + line.keyword + "' before the track's chords");
        else if (line.keyword == "pad")
            Pad(line);
        else if (line.keyword == "bass" || line.keyword == "arp")
            Plucked(line);
        else if (line.keyword == "melody")
            Melody(line);
        else if (line.keyword == "drum" || line.keyword == "snare")
            Drum(line);
        else
            line.Fail("unknown line '" + line.keyword + "'");
    }

    MusicTrack Finish()
    {
        // Without chords, cycle_ and melody_ are still null, so this test has to come before their
        // use.
        if (chords_.empty())
            header_.Fail("track '" + name_ + "' has no chords");
        MusicTrack track;
        track.path = "snd/mus/" + name_;
        track.quality = quality_;
        MixBuffer whole(cycle_->Length() * cycles_, true);
        const std::vector<f32>& once = cycle_->Samples();
        const std::vector<f32>& varied = melody_->Samples();
        std::vector<f32> part(once.size());
        for (u32 cycle = 0; cycle < cycles_; ++cycle) {
            // melody_ is made cycles_ times as long as cycle_, so start + i stays inside it.
            const size_t start = cycle * once.size();
            for (size_t i = 0; i < once.size(); ++i)
                part[i] = once[i] + varied[start + i];
            whole.Mix(static_cast<i64>(start), part);
        }
        track.samples = whole.ToPcm16(peak_);
        return track;
    }

private:
    void SetChords(const RecipeLine& line)
    {
        // A second chords line would replace the buffers and lose what is already mixed into them.
        if (!chords_.empty() || line.words.empty())
            line.Fail("a track has one 'chords' line of at least one chord");
        for (const std::string& word : line.words)
            chords_.push_back(ParseChord(line, word));
        const size_t cycle = static_cast<size_t>(beat_) * BeatsPerBar * chords_.size();
        // At tempo 120 a beat is half a second and four chords last 8 s: three cycles make 24 s
        // and pass, two make 16 s and fail.
        const f64 seconds = static_cast<f64>(cycle) * cycles_ / SynthRate;
        if (seconds < ShortestTrack || seconds > LongestTrack)
            header_.Fail("track '" + name_ + "' lasts " + std::to_string(seconds) + " s, not 20 to 60 s");
        cycle_ = std::make_unique<MixBuffer>(cycle, true);
        melody_ = std::make_unique<MixBuffer>(cycle * cycles_, true);
    }

    i64 BarStart(size_t bar) const { return static_cast<i64>(bar) * beat_ * BeatsPerBar; }
    // Beats count from 1 within the bar, so 2.5 lies one and a half beats after its start.
    i64 BeatOffset(f64 beat) const { return static_cast<i64>(std::llround((beat - 1.0) * static_cast<f64>(beat_))); }
    f64 Seconds(f64 beats) const { return beats * static_cast<f64>(beat_) / SynthRate; }

    // The chord held through each bar, on two slightly detuned voices, fading after the bar.
    void Pad(const RecipeLine& line)
    {
        line.CheckKeys({"gain", "octave", "wave", "attack"});
        // Each bar gets three tones in two voices, and the gain is shared among these six notes.
        const f64 gain = line.Number("gain", 0, 1) / 6.0;
        const int octave = static_cast<int>(line.Number("octave", 1, 7));
        const Wave wave = WaveOf(line, "saw");
        const f64 attack = line.Number("attack", 0.01, 2.0, 0.3);
        for (size_t bar = 0; bar < chords_.size(); ++bar)
            for (int degree = 1; degree <= 3; ++degree)
                for (f64 detune : {1.0, 1.003}) {
                    const f64 hz = Frequency(octave, ChordTone(chords_[bar], degree)) * detune;
                    // Attack and hold together fill the bar, so the 0.6 s fade starts as the next
                    // chord comes in. An attack longer than the bar leaves a hold of 0 instead of
                    // a negative one.
                    cycle_->Mix(BarStart(bar), Note(wave, hz, attack, std::max(0.0, Seconds(BeatsPerBar) - attack), 0.6, gain));
                }
    }

    // bass: the root on the given beats; arp: chord tones in the pattern's order every step beats.
    void Plucked(const RecipeLine& line)
    {
        const bool bass = line.keyword == "bass";
        line.CheckKeys({"gain", "octave", "wave", "beats", "step", "pattern"});
        const f64 gain = line.Number("gain", 0, 1);
        const int octave = static_cast<int>(line.Number("octave", 1, 7));
        const Wave wave = WaveOf(line, bass ? "triangle" : "sine");
        const f64 step = bass ? 1.0 : line.Number("step", 0.125, 4);
        // The upper limit shuts out beat 5, which would be the first beat of the next bar.
        const std::vector<f64> beats = bass ? line.Numbers("beats", 1, 4.99, {1, 3}) : std::vector<f64>{};
        const std::vector<f64> pattern = line.Numbers("pattern", 1, 4, {1, 2, 3, 2});
        // Counts on across bars, so the pattern does not restart: with a step of 1.5 a bar has
        // three notes (1, 2.5 and 4), and the next bar begins with the fourth pattern entry.
        size_t turn = 0;
        for (size_t bar = 0; bar < chords_.size(); ++bar) {
            std::vector<f64> starts = beats;
            // The small margin keeps a sum of rounded steps that lands just under 5 from adding a
            // note on the next bar's first beat. For bass the loop does not run, and the given
            // beats stand.
            for (f64 b = 1; !bass && b < BeatsPerBar + 1 - 1e-9; b += step)
                starts.push_back(b);
            for (f64 b : starts) {
                const int degree = bass ? 1 : static_cast<int>(pattern[turn++ % pattern.size()]);
                const f64 hz = Frequency(octave, ChordTone(chords_[bar], degree));
                cycle_->Mix(BarStart(bar) + BeatOffset(b), Note(wave, hz, 0.005, 0, Seconds(bass ? 1.5 : 3 * step), gain));
            }
        }
    }

    // A tune walking over the chord tones, different in every repetition of the progression.
    void Melody(const RecipeLine& line)
    {
        line.CheckKeys({"gain", "octave", "wave", "step", "rest"});
        const f64 gain = line.Number("gain", 0, 1);
        const int octave = static_cast<int>(line.Number("octave", 1, 7));
        const Wave wave = WaveOf(line, "triangle");
        const f64 step = line.Number("step", 0.25, 4);
        // The share of rests in whole percent: 0.2 becomes 20, and a draw from 0 to 19 out of 100
        // is a rest.
        const u32 rest = static_cast<u32>(line.Number("rest", 0, 1, 0.2) * 100);
        int place = 2; // index into root, third, fifth, octave, tenth
        for (size_t bar = 0; bar < chords_.size() * cycles_; ++bar) {
            const Chord& chord = chords_[bar % chords_.size()];
            for (f64 b = 1; b < BeatsPerBar + 1 - 1e-9; b += step) {
                // Moves by -1, 0 or 1 and stays within the five places. It comes before the rest
                // test, so the tune walks on during silent steps too.
                place = std::clamp(place + static_cast<int>(noise_.NextInt() % 3) - 1, 0, 4);
                if (noise_.NextInt() % 100 < rest)
                    continue;
                // ChordTone knows four degrees only, so the tenth is the third raised by an
                // octave: 4 + 12 = 16 in C major.
                const int semitones = place < 4 ? ChordTone(chord, place + 1) : ChordTone(chord, 2) + 12;
                const f64 hz = Frequency(octave, semitones);
                // Half a step of hold and two steps of decay make a note outlast its step and
                // overlap the next ones.
                melody_->Mix(BarStart(bar) + BeatOffset(b), Note(wave, hz, 0.02, Seconds(step) * 0.5, Seconds(2 * step), gain));
            }
        }
    }

    // drum: a low tom falling in pitch; snare: a burst of bright noise over a short tone.
    void Drum(const RecipeLine& line)
    {
        const bool snare = line.keyword == "snare";
        line.CheckKeys({"gain", "beats", "pitch"});
        const f64 gain = line.Number("gain", 0, 1);
        const std::vector<f64> beats = line.Numbers("beats", 1, 4.99, snare ? std::vector<f64>{2, 4} : std::vector<f64>{1, 3});
        const f64 pitch = line.Number("pitch", 40, 400, snare ? 190 : 90);
        // By default the tom falls from 90 to 45 Hz and the snare only from 190 to 171.
        std::vector<f32> hit = RenderTone(Wave::Sine, pitch, pitch * (snare ? 0.9 : 0.5), SamplesOf(0.4));
        ApplyEnvelope(hit, 0.002, snare ? 0.1 : 0.35);
        // Has the same length as hit, which the loop below relies on when it indexes both. The
        // finished hit is reused, so the strikes of one line are identical.
        std::vector<f32> rattle = RenderNoise(noise_, hit.size(), snare ? 5000 : 300, snare ? 1200 : 0, false);
        ApplyEnvelope(rattle, 0.001, snare ? 0.2 : 0.08);
        for (size_t i = 0; i < hit.size(); ++i)
            hit[i] = static_cast<f32>(gain * (hit[i] * (snare ? 0.4 : 1.0) + rattle[i] * (snare ? 1.0 : 0.5)));
        for (size_t bar = 0; bar < chords_.size(); ++bar)
            for (f64 b : beats)
                cycle_->Mix(BarStart(bar) + BeatOffset(b), hit);
    }

    RecipeLine header_;
    std::string name_;
    i64 beat_ = 0; // samples per beat
    u32 cycles_ = 1;
    f32 quality_ = 0.2f;
    f32 peak_ = 0.7f;
    Noise noise_{1};
    std::vector<Chord> chords_;
    std::unique_ptr<MixBuffer> cycle_;  // one pass of the progression, repeated
    std::unique_ptr<MixBuffer> melody_; // the whole track
};

} // namespace

std::vector<MusicTrack> SynthesiseMusic(const std::string& text, const std::string& file)
{
    std::vector<MusicTrack> tracks;
    std::unique_ptr<Track> track;
    for (const RecipeLine& line : ParseRecipe(text, file)) {
        if (line.keyword == "track") {
            // A track is finished when the next begins. Doing so first also makes tracks.size()
            // the new track's index.
            if (track)
                tracks.push_back(track->Finish());
            track = std::make_unique<Track>(line, static_cast<u32>(tracks.size()));
        } else if (!track) {
            line.Fail("'" + line.keyword + "' before any 'track' line");
        } else {
            track->Add(line);
        }
    }
    // No further track line follows the last track, so it is finished here; a recipe without
    // tracks gives an empty list.
    if (track)
        tracks.push_back(track->Finish());
    return tracks;
}

void BuildMusic(const BuildContext& context, OutputSet& output)
{
    const std::vector<u8> bytes = context.ReadSource(Source);
    // The whole recipe is synthesised before the first track is encoded, so a mistake in a later
    // track stops the step before it adds output.
    for (const MusicTrack& track : SynthesiseMusic(std::string(bytes.begin(), bytes.end()), Source)) {
        std::vector<u8> ogg = Ostrel::EncodeOggVorbis(track.samples, 1, SynthRate, track.quality);
        // An empty result is taken as the encoder's failure, so no empty file is stored.
        if (ogg.empty())
            throw BuildError(std::string(Source) + ": the encoder refused " + track.path);
        output.Add(track.path, std::move(ogg));
    }
}

} // namespace databuild
