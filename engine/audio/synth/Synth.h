#pragma once

#include <cstdint>
#include <vector>

namespace Engine::Synth {

/// The sample rate every synthesised clip is made at.
inline constexpr int SampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay to the sustain level, hold, release: seconds and a level in 0 .. 1. The note
/// lasts attack + decay + hold + release.
struct Envelope {
    float AttackSeconds = 0.005f;
    float DecaySeconds = 0.05f;
    float SustainLevel = 0.7f;
    float HoldSeconds = 0.1f;
    float ReleaseSeconds = 0.1f;

    float LengthSeconds() const { return AttackSeconds + DecaySeconds + HoldSeconds + ReleaseSeconds; }
    /// The level `t` seconds into the note (0 outside it). Attack and release follow a smooth
    /// curve, so notes start and end without a click.
    float At(float t) const;
};

/// One note: a wave whose pitch slides from `StartHz` to `EndHz` (exponentially, so a slide
/// sounds even) over the note, shaped by an envelope, with an optional vibrato and a one-pole
/// low-pass (0: off) that tames the bright waves.
struct Tone {
    Wave Shape = Wave::Sine;
    float StartHz = 440.0f;
    float EndHz = 440.0f;
    Engine::Synth::Envelope Envelope;
    float Volume = 0.5f;
    float VibratoHz = 0.0f;
    /// Semitones of vibrato depth.
    float VibratoSemitones = 0.0f;
    float LowPassHz = 0.0f;
    /// Seconds after the clip's start.
    float StartSeconds = 0.0f;
    /// Seeds the noise wave, so a clip comes out the same every time.
    std::uint32_t Seed = 1;
};

/// Adds `tone` into `samples` (mono, at SampleRate), growing it as needed.
void Add(std::vector<float>& samples, const Tone& tone);

/// Vowel sounds for the voice clips, by their first three formants.
enum class Vowel { A, E, I, O, U };

/// A sung syllable: a buzzing source at a sliding pitch through the resonances of a vowel that
/// glides from `From` to `To`.
struct Syllable {
    Vowel From = Vowel::A;
    Vowel To = Vowel::A;
    float StartHz = 220.0f;
    float EndHz = 220.0f;
    Engine::Synth::Envelope Envelope;
    float Volume = 0.5f;
    float StartSeconds = 0.0f;
};
void Add(std::vector<float>& samples, const Syllable& syllable);

/// Scales the clip so that its loudest sample is `peak` (no clipping) and removes any DC offset.
void Normalize(std::vector<float>& samples, float peak = 0.89f);
/// Fades the first and last `seconds` in and out (guards against clicks at the ends).
void FadeEnds(std::vector<float>& samples, float seconds = 0.003f);

} // namespace Engine::Synth
