/*
 * Renders a checked recipe to mono float samples. SynthesizeRecipe unrolls the layers into notes,
 * which settles the length of the mix, then renders each note into a scratch buffer, adds it at
 * its start and scales the sum to the recipe's peak. Within a note the source passes through
 * filter, drive, sample-and-hold and bit reduction before the envelope. The ranges that
 * ReadSoundRecipe enforces are preconditions, as several of them are divided by untested. Random
 * values come from seeded generators, so changing the order of draws changes the sound.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace engine {
namespace {

constexpr float kRate = float(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
constexpr int kFilterUpdate = 16;  // samples between coefficient updates of a sweeping filter

// Small, fast and the same on every platform, so recipes render identically everywhere.
class NoiseSource {
  public:
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        // The shifts and XORs in White turn zero into zero, so that state would repeat forever.
        if (state_ == 0) state_ = 1;
    }
    /// Uniform in -1..1.
    float White() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the largest state to 1 and the smallest, 1, to just above -1.
        return float(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    /// Pink (-3 dB per octave), Paul Kellet's economy filter.
    float Pink() {
        const float w = White();
        // Three smoothers of different speed share one white draw, and their sum approximates the
        // pink slope.
        p0_ = 0.99765f * p0_ + w * 0.0990460f;
        p1_ = 0.96300f * p1_ + w * 0.2965164f;
        p2_ = 0.57000f * p2_ + w * 1.0526913f;
        return (p0_ + p1_ + p2_ + w * 0.1848f) * 0.2f;
    }
    /// Brown (-6 dB per octave): leaky integrated white noise.
    float Brown() {
        // The division is the leak that bounds the sum: a constant input of 1 settles at 1 instead
        // of growing.
        brown_ = (brown_ + 0.02f * White()) / 1.02f;
        return brown_ * 3.5f;
    }

  private:
    uint32_t state_;
    float p0_ = 0, p1_ = 0, p2_ = 0, brown_ = 0;
};

// Softens the jump of a naive saw or square at a phase wrap (PolyBLEP).
float PolyBlep(float t, float dt) {
    // t is the phase and dt its step per sample. The result runs from -1 to 0 in the first step
    // after the wrap and from 0 to 1 in the last step before it, so subtracting it from a falling
    // saw puts the wrap point at the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// The RBJ cookbook biquad in transposed direct form II.
class Biquad {
  public:
    void Set(FilterKind kind, float cutoff, float q) {
        // The clamp keeps the cutoff under half the sample rate; above that sin(w0) turns negative
        // and the filter would become unstable.
        const float w0 = kTwoPi * std::clamp(cutoff, 20.0f, kRate * 0.45f) / kRate;
        const float cosw = std::cos(w0);
        const float alpha = std::sin(w0) / (2.0f * q);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LowPass:
                b0 = (1 - cosw) / 2, b1 = 1 - cosw, b2 = (1 - cosw) / 2;
                break;
            case FilterKind::HighPass:
                b0 = (1 + cosw) / 2, b1 = -(1 + cosw), b2 = (1 + cosw) / 2;
                break;
            case FilterKind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterKind::None:
                b0 = 1 + alpha, b1 = -2 * cosw, b2 = 1 - alpha;  // passes everything
                break;
        }
        const float a0 = 1 + alpha;
        // Dividing by a0 here spares Process the division. The delay values z1_ and z2_ are left
        // alone, so a sweep can change the coefficients in mid-note without restarting the filter.
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cosw / a0, a2_ = (1 - alpha) / a0;
    }
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Goes from `from` to `to` over `span` of progress 0..1, exponentially or linearly.
float Sweep(SweepShape shape, float from, float to, float progress) {
    if (from == to) return from;
    if (shape == SweepShape::Linear) return from + (to - from) * progress;
    // Equal progress gives equal ratios: from 200 to 800 the midpoint is 400, where the linear
    // shape gives 500. Both ends must be above zero.
    return from * std::pow(to / from, progress);
}

// Follows attack, decay and sustain up to the gate, then fades linearly from the level reached
// there. With an attack of 0.2 s, a gate of 0.1 s and a release of 0.1 s, the note gets only to
// 0.5 and stands at 0.25 after 0.15 s.
float EnvelopeAt(const SoundEnvelope& e, float t, float gate) {
    auto held = [&e](float time) {
        if (time < e.attack) return time / e.attack;
        const float d = time - e.attack;
        if (d < e.decay) return 1.0f + (e.sustain - 1.0f) * (d / e.decay);
        return e.sustain;
    };
    if (t < gate) return held(t);
    if (e.release <= 0) return 0.0f;
    const float r = (t - gate) / e.release;
    return r >= 1.0f ? 0.0f : held(gate) * (1.0f - r);
}

// A note with repeats, jitter and all gains worked in; wave, envelope and filter are still read
// from its layer.
struct Note {
    float start;  // seconds into the clip
    float gate;   // seconds
    float freq;   // Hz at the start
    float freqEnd;
    float gain;
};

float LayerFrequency(const SoundLayer& layer) {
    return layer.note.empty() ? layer.freq : NoteFrequency(layer.note);
}

// Every note that a layer plays, repeats and sequence unrolled.
void CollectNotes(const SoundLayer& layer, NoiseSource& jitter, std::vector<Note>& out) {
    const float base = LayerFrequency(layer);
    // Kept as a ratio so that every note of a sequence sweeps by the same interval: a layer going
    // from 400 to 200 Hz takes a 600 Hz note to 300.
    const float ratio = layer.freqEnd > 0 ? layer.freqEnd / base : 1.0f;
    float repeatGain = 1.0f;
    auto add = [&](float start, float gate, float freq, float gain) {
        float f = freq;
        // Detunes by up to pitchJitter semitones either way; 12 gives factors from 0.5 to 2. The
        // end frequency is derived from the detuned start, so the sweep keeps its interval.
        if (layer.pitchJitter > 0) f *= std::exp2(jitter.White() * layer.pitchJitter / 12.0f);
        out.push_back({start, gate, f, f * ratio, gain * repeatGain * layer.gain});
    };
    for (int r = 0; r < layer.repeat; ++r) {
        const float at = layer.start + float(r) * layer.interval;
        if (layer.notes.empty()) {
            add(at, layer.duration, base, 1.0f);
        } else {
            for (const SoundNote& n : layer.notes) {
                float freq = n.freq > 0 ? n.freq : base;
                // A note name wins over a frequency given beside it.
                if (!n.note.empty()) freq = NoteFrequency(n.note);
                add(at + n.at, n.duration > 0 ? n.duration : layer.duration, freq, n.gain);
            }
        }
        repeatGain *= layer.repeatDecay;
    }
}

// Renders one note of a layer into `out` (cleared first).
void RenderNote(const SoundLayer& layer, const Note& note, NoiseSource& noise,
                std::vector<float>& out) {
    const float tail = layer.envelope.release;
    const size_t count = size_t(std::ceil((note.gate + tail) * kRate));
    out.assign(count, 0.0f);
    const SoundFilter& f = layer.filter;
    const float cutoffEnd = f.cutoffEnd > 0 ? f.cutoffEnd : f.cutoff;
    Biquad filter;
    // This is the only setup for a filter with a fixed cutoff, as the loop updates only a sweeping
    // one.
    if (f.type != FilterKind::None) filter.Set(f.type, f.cutoff, f.q);
    // Dividing by the curve's value at 1 makes a full-scale input come out at full scale whatever
    // the drive.
    const float driveNorm = layer.drive > 0 ? 1.0f / std::tanh(1.0f + layer.drive) : 1.0f;
    // Steps on each side of zero: 8 bits give 127, and 2 bits give 1, leaving only -1, 0 and 1 for
    // inputs within full scale.
    const float levels = layer.bits > 0 ? float((1 << (layer.bits - 1)) - 1) : 0.0f;
    // The pitch sweep steps by a constant factor (or amount) per sample up to the gate's end.
    const double gateSamples = std::max(1.0, double(note.gate) * kRate);
    const bool linear = layer.sweep == SweepShape::Linear;
    // From 400 to 100 Hz over 2 samples the factor is 0.5, giving 400, 200, 100. Doubles keep the
    // rounding error small over many steps.
    const double step = linear ? (double(note.freqEnd) - note.freq) / gateSamples
                               : std::pow(double(note.freqEnd) / note.freq, 1.0 / gateSamples);
    double swept = note.freq;
    float phase = 0, held = 0;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        // Stays at 1 through the release, so the cutoff rests at its end value.
        const float progress = std::min(t / note.gate, 1.0f);
        float freq = float(swept);
        if (double(i) < gateSamples)
            swept = linear ? swept + step : swept * step;
        else
            swept = note.freqEnd;
        // Applied to freq and not to swept, so the wobble does not build up in the sweep.
        if (layer.vibratoDepth > 0)
            freq *=
                std::exp2(layer.vibratoDepth / 12.0f * std::sin(kTwoPi * layer.vibratoRate * t));
        // The cap of half a cycle per sample also means that one subtraction is enough to wrap the
        // phase below.
        const float dt = std::min(freq / kRate, 0.5f);
        float x = 0;
        switch (layer.wave) {
            case Wave::Sine:
                x = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                // There are two jumps to soften, up at phase 0 and down at the duty point. The
                // fmod shifts the phase so that the second one also lies at 0.
                x = (phase < layer.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1.0f - layer.duty, 1.0f), dt);
                break;
            case Wave::Saw:
                x = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            case Wave::Triangle:
                // Runs from 1 down to -1 and back without a jump, so it needs no PolyBlep.
                x = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case Wave::White:
                x = noise.White();
                break;
            case Wave::Pink:
                x = noise.Pink();
                break;
            case Wave::Brown:
                x = noise.Brown();
                break;
        }
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        if (f.type != FilterKind::None) {
            if (cutoffEnd != f.cutoff && i % kFilterUpdate == 0)
                filter.Set(f.type, Sweep(layer.sweep, f.cutoff, cutoffEnd, progress), f.q);
            x = filter.Process(x);
        }
        if (layer.drive > 0) x = std::tanh(x * (1.0f + layer.drive)) * driveNorm;
        if (layer.downsample > 1) {
            if (i % size_t(layer.downsample) == 0) held = x;
            x = held;
        }
        if (levels > 0) x = std::round(x * levels) / levels;
        // Coming after drive and bit reduction, the envelope changes neither the amount of
        // distortion nor the step size relative to the note, and its fade stays smooth.
        out[i] = x * EnvelopeAt(layer.envelope, t, note.gate) * note.gain;
    }
}

}  // namespace

std::vector<float> SynthesizeRecipe(const SoundRecipe& recipe) {
    // Separate from the layers' noise, so rendering draws nothing from it. All layers share it in
    // order, so adding jittered notes to one changes the detuning of later ones.
    NoiseSource jitter(uint32_t(recipe.seed) ^ 0xA5A5A5A5u);
    std::vector<std::vector<Note>> notes(recipe.layers.size());
    float end = 0;
    for (size_t l = 0; l < recipe.layers.size(); ++l) {
        CollectNotes(recipe.layers[l], jitter, notes[l]);
        for (const Note& n : notes[l])
            end = std::max(end, n.start + n.gate + recipe.layers[l].envelope.release);
    }
    const float length = recipe.length > 0 ? recipe.length : end;
    // At least one sample, which keeps the modulo below from dividing by zero and the clip from
    // being empty.
    std::vector<float> mix(std::max<size_t>(1, size_t(std::ceil(length * kRate))), 0.0f);
    std::vector<float> voice;
    for (size_t l = 0; l < recipe.layers.size(); ++l) {
        // One generator serves all notes of a layer, so repeated noise hits differ from each other
        // but not from one render to the next.
        NoiseSource noise(uint32_t(recipe.seed) + uint32_t(l) * 7919u);
        for (const Note& n : notes[l]) {
            RenderNote(recipe.layers[l], n, noise, voice);
            const size_t first = size_t(std::lround(n.start * kRate));
            for (size_t i = 0; i < voice.size(); ++i) {
                size_t at = first + i;
                if (at >= mix.size()) {
                    // A plain sound is cut at its length. In a 1 s loop, a note at 0.9 s that
                    // lasts 0.3 s puts its last 0.2 s at the start.
                    if (!recipe.loop) break;
                    at %= mix.size();
                }
                mix[at] += voice[i];
            }
        }
    }
    float loudest = 0;
    for (float s : mix) loudest = std::max(loudest, std::fabs(s));
    // Silence is left as it is, since scaling it would divide by zero. Otherwise a loudest sample
    // of 2 with a peak of 0.8 gives a scale of 0.4, and quiet mixes are raised in the same way.
    if (loudest > 0) {
        const float scale = recipe.peak / loudest;
        for (float& s : mix) s *= scale;
    }
    return mix;
}

}  // namespace engine
