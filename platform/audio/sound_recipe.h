#pragma once
// Sound recipes: how a clip is synthesised from oscillators and noise, sweeps, envelopes,
// filters, distortion and bit crushing, layered and sequenced. Authored as
// assets/sounds/NAME.json; every value has a range that the loader checks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/type_builder.h"

namespace engine {

/// What a layer sounds from.
enum class Wave : std::uint8_t { Sine, Square, Saw, Triangle, White, Pink, Brown };
void DescribeEnum(EnumBuilder<Wave>& e);

/// How a pitch or cutoff moves from its start value to its end value.
enum class SweepShape : std::uint8_t { Exponential, Linear };
void DescribeEnum(EnumBuilder<SweepShape>& e);

/// Kind of a layer's filter.
enum class FilterKind : std::uint8_t { None, LowPass, HighPass, BandPass };
void DescribeEnum(EnumBuilder<FilterKind>& e);

/// Attack, decay, sustain level and release of one note, in seconds (sustain 0..1).
struct SoundEnvelope {
    float attack = 0.002f;  ///< 0..10 s from silence to full
    float decay = 0.0f;     ///< 0..10 s from full to the sustain level
    float sustain = 1.0f;   ///< 0..1, held until the note's gate ends
    float release = 0.01f;  ///< 0..10 s from the gate's end to silence

    static void Describe(TypeBuilder<SoundEnvelope>& t);
};

/// A resonant filter whose cutoff may sweep over the note.
struct SoundFilter {
    FilterKind type = FilterKind::None;  ///< none, lowpass, highpass or bandpass
    float cutoff = 1000.0f;              ///< 20..20000 Hz at the note's start
    float cutoffEnd = 0.0f;              ///< 20..20000 Hz at the gate's end; 0 keeps cutoff
    float q = 0.707f;                    ///< resonance 0.1..20

    static void Describe(TypeBuilder<SoundFilter>& t);
};

/// One note of a layer's sequence.
struct SoundNote {
    float at = 0.0f;        ///< 0..600 s after the layer's start
    std::string note;       ///< "A4", "C#3", "Bb2" ("" uses freq)
    float freq = 0.0f;      ///< Hz when note is empty; 0 uses the layer's freq
    float duration = 0.0f;  ///< gate in seconds; 0 uses the layer's duration
    float gain = 1.0f;      ///< 0..4

    static void Describe(TypeBuilder<SoundNote>& t);
};

/// One voice of a recipe: a source, its envelope and filter, played once, repeated, or as a
/// sequence of notes.
struct SoundLayer {
    Wave wave = Wave::Sine;  ///< oscillator or noise colour
    float start = 0.0f;      ///< 0..600 s into the clip
    float duration = 0.1f;   ///< gate of each note, 0.001..600 s
    std::string note;        ///< pitch as a note name ("" uses freq)
    float freq = 440.0f;     ///< 1..20000 Hz at the note's start (oscillators)
    float freqEnd = 0.0f;    ///< 1..20000 Hz at the gate's end; 0 keeps the pitch
    SweepShape sweep = SweepShape::Exponential;  ///< shape of the pitch and cutoff sweeps
    float duty = 0.5f;                           ///< 0.05..0.95, the square wave's high part
    float vibratoRate = 0.0f;                    ///< 0..100 Hz
    float vibratoDepth = 0.0f;                   ///< 0..24 semitones
    float gain = 1.0f;                           ///< 0..4
    SoundEnvelope envelope;                      ///< per note
    SoundFilter filter;                          ///< per note
    float drive = 0.0f;                          ///< 0..50, soft-clipping distortion (0: clean)
    int bits = 0;                                ///< 2..16 bit crushing (0: off)
    int downsample = 1;                          ///< 1..64, sample-and-hold factor
    int repeat = 1;                              ///< 1..4096 times the layer (or its notes) plays
    float interval = 0.0f;                       ///< 0..600 s between repeats
    float repeatDecay = 1.0f;                    ///< 0..1, gain factor from one repeat to the next
    float pitchJitter = 0.0f;                    ///< 0..12 semitones of random detune per note
    std::vector<SoundNote> notes;                ///< a sequence; empty plays one note at start

    static void Describe(TypeBuilder<SoundLayer>& t);
};

/// A whole recipe: layers mixed and scaled so that the loudest sample reaches `peak`.
struct SoundRecipe {
    float length = 0.0f;  ///< 0..600 s; 0 ends with the last layer's release
    bool loop = false;    ///< tails past the end wrap to the start, for seamless loops
    float peak = 0.8f;    ///< 0.01..0.99, the loudest sample after scaling
    int seed = 1;         ///< noise and jitter seed: the same recipe always sounds the same
    std::vector<SoundLayer> layers;  ///< at least one

    static void Describe(TypeBuilder<SoundRecipe>& t);
};

/// Reads and checks a recipe; throws LoadError "FILE: at PATH: WHAT" for a bad key, value or
/// range.
SoundRecipe ReadSoundRecipe(const nlohmann::json& json, std::string_view fileName);

/// The frequency of a note name ("A4" = 440 Hz, "C#3", "Bb2"); 0 when it is not one.
float NoteFrequency(std::string_view note);

}  // namespace engine
