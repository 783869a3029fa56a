/*
 * Reads a sound recipe from JSON and refuses values that the synthesiser cannot render or would
 * spend too long on. The Describe functions tie JSON keys to fields, and ReadSoundRecipe fills the
 * record first and checks it afterwards. The checks share one JsonLocation, to which a PathScope
 * adds a step while it lives, so that a failure can name its place. They count on Fail to throw,
 * as none of them returns a result.
 */
#include "platform/audio/sound_recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/load_error.h"
#include "platform/engine/record_io.h"

namespace engine {
namespace {

// Fails at `at`/key unless lo <= value <= hi (a zero "keep" value passes when allowed).
void CheckRange(JsonLocation& at, std::string_view key, double value, double lo, double hi,
                bool zeroMeansUnset = false) {
    if (zeroMeansUnset && value == 0) return;
    // NaN and infinity fall through to the failure too.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    PathScope scope(at, key);
    at.Fail(fmt::format("{} is out of range {}..{}{}", value, lo, hi,
                        zeroMeansUnset ? " (or 0 for unset)" : ""));
}

void CheckNoteName(JsonLocation& at, std::string_view key, const std::string& note) {
    // An empty name is valid and means that the frequency field counts instead.
    if (note.empty() || NoteFrequency(note) > 0) return;
    PathScope scope(at, key);
    at.Fail(fmt::format("\"{}\" is not a note name (such as \"A4\", \"C#3\" or \"Bb2\")", note));
}

// Times of zero are allowed because EnvelopeAt skips a stage without length and so does not divide
// by it.
void CheckEnvelope(JsonLocation& at, const SoundEnvelope& e) {
    PathScope scope(at, "envelope");
    CheckRange(at, "attack", e.attack, 0, 10);
    CheckRange(at, "decay", e.decay, 0, 10);
    CheckRange(at, "sustain", e.sustain, 0, 1);
    CheckRange(at, "release", e.release, 0, 10);
}

void CheckFilter(JsonLocation& at, const SoundFilter& f) {
    // Without a filter the synthesiser ignores the other fields, so their values do not matter.
    if (f.type == FilterKind::None) return;
    PathScope scope(at, "filter");
    CheckRange(at, "cutoff", f.cutoff, 20, 20000);
    CheckRange(at, "cutoffEnd", f.cutoffEnd, 20, 20000, true);
    // The lower bound keeps q off zero, since Biquad::Set divides by it.
    CheckRange(at, "q", f.q, 0.1, 20);
}

void CheckLayer(JsonLocation& at, const SoundLayer& l) {
    CheckRange(at, "start", l.start, 0, 600);
    // The gate must be above zero because RenderNote divides by it to get the progress of a sweep.
    CheckRange(at, "duration", l.duration, 0.001, 600);
    CheckNoteName(at, "note", l.note);
    // Checked even when a note name replaces it. The lower bound matters for the sweep ratio,
    // which divides by the start frequency.
    CheckRange(at, "freq", l.freq, 1, 20000);
    CheckRange(at, "freqEnd", l.freqEnd, 1, 20000, true);
    CheckRange(at, "duty", l.duty, 0.05, 0.95);
    CheckRange(at, "vibratoRate", l.vibratoRate, 0, 100);
    CheckRange(at, "vibratoDepth", l.vibratoDepth, 0, 24);
    CheckRange(at, "gain", l.gain, 0, 4);
    CheckEnvelope(at, l.envelope);
    CheckFilter(at, l.filter);
    CheckRange(at, "drive", l.drive, 0, 50);
    // 0 turns the effect off, but 1 is refused: it would leave (1 << 0) - 1 = 0 steps to round to.
    if (l.bits != 0) CheckRange(at, "bits", l.bits, 2, 16);
    CheckRange(at, "downsample", l.downsample, 1, 64);
    CheckRange(at, "repeat", l.repeat, 1, 4096);
    CheckRange(at, "interval", l.interval, 0, 600);
    CheckRange(at, "repeatDecay", l.repeatDecay, 0, 1);
    CheckRange(at, "pitchJitter", l.pitchJitter, 0, 12);
    // Opened after the layer's own fields are checked, as the scope lasts to the end of the
    // function and would put "notes" into their paths.
    PathScope notes(at, "notes");
    for (size_t i = 0; i < l.notes.size(); ++i) {
        const SoundNote& n = l.notes[i];
        PathScope item(at, i);
        CheckRange(at, "at", n.at, 0, 600);
        CheckNoteName(at, "note", n.note);
        CheckRange(at, "freq", n.freq, 1, 20000, true);
        CheckRange(at, "duration", n.duration, 0.001, 600, true);
        CheckRange(at, "gain", n.gain, 0, 4);
    }
}

// Each value in range can still add up, through repeats and notes, to a sound of hours or to
// hours of voices to render: bounded so that a recipe cannot stall the loading or exhaust memory.
void CheckWork(JsonLocation& at, const SoundRecipe& recipe) {
    constexpr double kMaxSoundSeconds = 600;
    constexpr double kMaxVoiceSeconds = 1200;
    double end = 0;
    double voices = 0;
    for (const SoundLayer& l : recipe.layers) {
        const double tail = l.envelope.release;
        double lastNote = l.duration;
        double noteSeconds = l.duration + tail;
        // A sequence replaces the layer's single note, so both sums start again from zero.
        if (!l.notes.empty()) {
            lastNote = 0;
            noteSeconds = 0;
            for (const SoundNote& n : l.notes) {
                const double gate = n.duration > 0 ? n.duration : l.duration;
                // Notes may be listed in any order, so the latest gate end is sought, not the last
                // entry's.
                lastNote = std::max(lastNote, double(n.at) + gate);
                noteSeconds += gate + tail;
            }
        }
        // With an interval of 0 the repeats sound together: the end does not move, but the voices
        // below still add up.
        end = std::max(end, l.start + double(l.repeat - 1) * l.interval + lastNote + tail);
        voices += double(l.repeat) * noteSeconds;
    }
    PathScope layers(at, "layers");
    // A set length fixes the size of the mix whatever the notes do, so only the voices are limited
    // then.
    if (recipe.length <= 0 && end > kMaxSoundSeconds)
        at.Fail(
            fmt::format("the sound would last {:.0f} s; at most {:.0f} s", end, kMaxSoundSeconds));
    if (voices > kMaxVoiceSeconds)
        at.Fail(fmt::format("its notes add up to {:.0f} s of voices; at most {:.0f} s", voices,
                            kMaxVoiceSeconds));
}

}  // namespace

// Recipe files contain these strings, so renaming one breaks the recipes that use it.
void DescribeEnum(EnumBuilder<Wave>& e) {
    e.Name("Wave")
        .Value("sine", Wave::Sine)
        .Value("square", Wave::Square)
        .Value("saw", Wave::Saw)
        .Value("triangle", Wave::Triangle)
        .Value("white", Wave::White)
        .Value("pink", Wave::Pink)
        .Value("brown", Wave::Brown);
}

void DescribeEnum(EnumBuilder<SweepShape>& e) {
    e.Name("SweepShape")
        .Value("exponential", SweepShape::Exponential)
        .Value("linear", SweepShape::Linear);
}

void DescribeEnum(EnumBuilder<FilterKind>& e) {
    e.Name("FilterKind")
        .Value("none", FilterKind::None)
        .Value("lowpass", FilterKind::LowPass)
        .Value("highpass", FilterKind::HighPass)
        .Value("bandpass", FilterKind::BandPass);
}

void SoundEnvelope::Describe(TypeBuilder<SoundEnvelope>& t) {
    t.Name("SoundEnvelope")
        .Field("attack", &SoundEnvelope::attack)
        .Field("decay", &SoundEnvelope::decay)
        .Field("sustain", &SoundEnvelope::sustain)
        .Field("release", &SoundEnvelope::release);
}

void SoundFilter::Describe(TypeBuilder<SoundFilter>& t) {
    t.Name("SoundFilter")
        .Field("type", &SoundFilter::type)
        .Field("cutoff", &SoundFilter::cutoff)
        .Field("cutoffEnd", &SoundFilter::cutoffEnd)
        .Field("q", &SoundFilter::q);
}

void SoundNote::Describe(TypeBuilder<SoundNote>& t) {
    t.Name("SoundNote")
        .Field("at", &SoundNote::at)
        .Field("note", &SoundNote::note)
        .Field("freq", &SoundNote::freq)
        .Field("duration", &SoundNote::duration)
        .Field("gain", &SoundNote::gain);
}

// A new field needs an entry here to be read from JSON, and a range in CheckLayer if the
// synthesiser depends on one.
void SoundLayer::Describe(TypeBuilder<SoundLayer>& t) {
    t.Name("SoundLayer")
        .Field("wave", &SoundLayer::wave)
        .Field("start", &SoundLayer::start)
        .Field("duration", &SoundLayer::duration)
        .Field("note", &SoundLayer::note)
        .Field("freq", &SoundLayer::freq)
        .Field("freqEnd", &SoundLayer::freqEnd)
        .Field("sweep", &SoundLayer::sweep)
        .Field("duty", &SoundLayer::duty)
        .Field("vibratoRate", &SoundLayer::vibratoRate)
        .Field("vibratoDepth", &SoundLayer::vibratoDepth)
        .Field("gain", &SoundLayer::gain)
        .Field("envelope", &SoundLayer::envelope)
        .Field("filter", &SoundLayer::filter)
        .Field("drive", &SoundLayer::drive)
        .Field("bits", &SoundLayer::bits)
        .Field("downsample", &SoundLayer::downsample)
        .Field("repeat", &SoundLayer::repeat)
        .Field("interval", &SoundLayer::interval)
        .Field("repeatDecay", &SoundLayer::repeatDecay)
        .Field("pitchJitter", &SoundLayer::pitchJitter)
        .Field("notes", &SoundLayer::notes);
}

void SoundRecipe::Describe(TypeBuilder<SoundRecipe>& t) {
    t.Name("SoundRecipe")
        .Field("length", &SoundRecipe::length)
        .Field("loop", &SoundRecipe::loop)
        .Field("peak", &SoundRecipe::peak)
        .Field("seed", &SoundRecipe::seed)
        .Field("layers", &SoundRecipe::layers);
}

SoundRecipe ReadSoundRecipe(const nlohmann::json& json, std::string_view fileName) {
    SoundRecipe recipe;
    ReadContext ctx{std::string(fileName)};
    ReadRecord(json, recipe, ctx);
    JsonLocation& at = ctx.at;
    CheckRange(at, "length", recipe.length, 0, 600);
    CheckRange(at, "peak", recipe.peak, 0.01, 0.99);
    if (recipe.layers.empty()) {
        PathScope scope(at, "layers");
        at.Fail("a sound needs at least one layer");
    }
    // Tails wrap at the length. If it were derived from the notes it would include the tails, and
    // nothing would be left to wrap.
    if (recipe.loop && recipe.length <= 0) {
        PathScope scope(at, "length");
        at.Fail("a looping sound needs a length");
    }
    {
        // The block ends this scope before CheckWork opens its own "layers", which would otherwise
        // appear twice in the path.
        PathScope layers(at, "layers");
        for (size_t i = 0; i < recipe.layers.size(); ++i) {
            PathScope item(at, i);
            CheckLayer(at, recipe.layers[i]);
        }
    }
    // Runs last because its sums need values already known to be finite and in range.
    CheckWork(at, recipe);
    return recipe;
}

// Reads a letter, an optional # or b, an optional minus and one octave digit, then counts
// semitones from A4. For "Bb2", B is 11 and the flat makes it 10; octave 2 gives 3 * 12 + 10 = 46,
// which is 23 semitones below A4, or about 116.5 Hz.
float NoteFrequency(std::string_view note) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0;
    // Either case is accepted for the letter. The cast is needed because toupper is undefined for
    // negative char values.
    const char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    // The result may leave 0..11, and the sum below carries it into the next octave: Cb4 becomes
    // 59, the same as B3.
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    bool negative = false;
    if (i < note.size() && note[i] == '-') negative = true, ++i;
    // Exactly one character must be left and it must be a digit, so "C#", "C10" and "A4x" all give
    // 0.
    if (i >= note.size() || i + 1 < note.size() ||
        !std::isdigit(static_cast<unsigned char>(note[i])))
        return 0;
    const int octave = (note[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

}  // namespace engine
