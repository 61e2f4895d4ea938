/*
 * Builds mono clips by adding notes and sung syllables into a sample vector. Both forms of Add
 * work alike: Ensure grows the vector to fit, then a loop advances a phase by the current pitch,
 * makes a wave sample, filters it and scales it by envelope and volume. Samples are summed, so
 * layers may overlap and may pass full scale until Normalize sets the peak. FadeEnds belongs after
 * Normalize, whose offset removal would lift faded ends off zero.
 */
#include "engine/audio/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Synth {
namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

/// Smooth 0 .. 1 ramp.
float Smooth(float x) {
    // The clamp lets callers pass values outside the ramp, as the vowel glide does.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// A small, fast generator for noise; the same seed gives the same noise.
struct Noise {
    // Must not be zero: the shifts and xors would keep it at zero and each sample would be -1.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// `phase` counts cycles from 0 up to 1, not radians. The noise wave ignores it, so pitch and
// vibrato do not change a noise tone.
float WaveAt(Wave shape, float phase, Noise& noise) {
    switch (shape) {
    case Wave::Sine: return std::sin(TwoPi * phase);
    case Wave::Triangle: return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

struct Formants {
    float F1, F2, F3;
};

Formants FormantsOf(Vowel v) {
    switch (v) {
    case Vowel::A: return {800, 1150, 2900};
    case Vowel::E: return {400, 1700, 2600};
    case Vowel::I: return {280, 2250, 2900};
    case Vowel::O: return {450, 800, 2830};
    case Vowel::U: return {325, 700, 2530};
    }
    return {500, 1500, 2500};
}

/// A two-pole resonator (band-pass) whose centre can move from sample to sample.
struct Resonator {
    // The last two outputs. They carry the ringing from sample to sample, so each formant needs a
    // resonator of its own.
    float y1 = 0.0f, y2 = 0.0f;
    float Step(float x, float hz, float bandwidthHz) {
        // The bandwidth sets how fast the ringing dies: 90 Hz gives r of about 0.9936 per sample,
        // and a wider band gives a smaller r.
        const float r = std::exp(-std::numbers::pi_v<float> * bandwidthHz / SampleRate);
        const float c = 2.0f * r * std::cos(TwoPi * hz / SampleRate);
        const float y = (1.0f - r) * x + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::size_t Ensure(std::vector<float>& samples, float startSeconds, float lengthSeconds) {
    // A negative start is moved to 0. Add computes its sample count with the same expression as
    // below, so its writes stay inside the vector.
    const auto first = static_cast<std::size_t>(std::max(0.0f, startSeconds) * SampleRate);
    const auto count = static_cast<std::size_t>(lengthSeconds * SampleRate);
    if (samples.size() < first + count) samples.resize(first + count, 0.0f);
    return first;
}

} // namespace

float Envelope::At(float t) const {
    if (t < 0.0f) return 0.0f;
    // A stage is entered only while `t` is below its length, so a stage of zero seconds is skipped
    // and never divides by zero.
    if (t < AttackSeconds) return Smooth(t / AttackSeconds);
    t -= AttackSeconds;
    // With the default envelope, t = 0.03 leaves 0.025 of the 0.05 s decay: Smooth(0.5) is 0.5, so
    // the level is 1 - 0.3 * 0.5 = 0.85.
    if (t < DecaySeconds) return 1.0f + (SustainLevel - 1.0f) * Smooth(t / DecaySeconds);
    t -= DecaySeconds;
    if (t < HoldSeconds) return SustainLevel;
    t -= HoldSeconds;
    if (t < ReleaseSeconds) return SustainLevel * (1.0f - Smooth(t / ReleaseSeconds));
    return 0.0f;
}

void Add(std::vector<float>& samples, const Tone& tone) {
    const float length = tone.Envelope.LengthSeconds();
    const std::size_t first = Ensure(samples, tone.StartSeconds, length);
    const auto count = static_cast<std::size_t>(length * SampleRate);
    Noise noise{tone.Seed ? tone.Seed : 1u};
    float phase = 0.0f;
    float lowPassed = 0.0f;
    // Share of the gap to the new sample that the low-pass closes per step: about 0.63 at 7000 Hz,
    // while 1 passes the wave unchanged.
    const float alpha = tone.LowPassHz > 0.0f ? 1.0f - std::exp(-TwoPi * tone.LowPassHz / SampleRate) : 1.0f;
    // A pitch of zero or less turns the slide off, which keeps the division and the power below
    // valid.
    const float ratio = tone.StartHz > 0.0f && tone.EndHz > 0.0f ? tone.EndHz / tone.StartHz : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float progress = length > 0.0f ? t / length : 0.0f;
        float hz = tone.StartHz * std::pow(ratio, progress);
        if (tone.VibratoHz > 0.0f) hz *= std::exp2(tone.VibratoSemitones / 12.0f * std::sin(TwoPi * tone.VibratoHz * t));
        // Summing the phase keeps the wave continuous while the pitch moves; the wrap below keeps
        // it in the range WaveAt expects.
        phase += hz / SampleRate;
        phase -= std::floor(phase);
        float v = WaveAt(tone.Shape, phase, noise);
        lowPassed += alpha * (v - lowPassed);
        samples[first + i] += lowPassed * tone.Envelope.At(t) * tone.Volume;
    }
}

void Add(std::vector<float>& samples, const Syllable& s) {
    const float length = s.Envelope.LengthSeconds();
    const std::size_t first = Ensure(samples, s.StartSeconds, length);
    const auto count = static_cast<std::size_t>(length * SampleRate);
    const Formants a = FormantsOf(s.From), b = FormantsOf(s.To);
    Resonator r1, r2, r3;
    float phase = 0.0f;
    Noise breath{7u};
    // StartHz must be above zero, as it is the divisor. Half way through, a slide from 250 to 330
    // Hz is at about 287 Hz, the geometric mean.
    const float ratio = s.EndHz / s.StartHz;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        const float progress = t / length;
        // A touch of vibrato makes the buzz sound sung rather than played.
        const float hz = s.StartHz * std::pow(ratio, progress) * (1.0f + 0.012f * std::sin(TwoPi * 5.5f * t));
        phase += hz / SampleRate;
        phase -= std::floor(phase);
        // A glottal pulse: a saw with its edge softened, plus a little breath.
        const float source = (phase < 0.6f ? phase / 0.6f : (1.0f - phase) / 0.4f) * 2.0f - 1.0f + 0.08f * breath.Next();
        // The vowel holds for the first eighth of the syllable, glides, and has arrived at three
        // quarters: 0.75 * 1.6 - 0.2 = 1.
        const float glide = Smooth(progress * 1.6f - 0.2f);
        const float f1 = a.F1 + (b.F1 - a.F1) * glide, f2 = a.F2 + (b.F2 - a.F2) * glide, f3 = a.F3 + (b.F3 - a.F3) * glide;
        const float v = r1.Step(source, f1, 90.0f) * 1.0f + r2.Step(source, f2, 120.0f) * 0.6f + r3.Step(source, f3, 160.0f) * 0.3f;
        samples[first + i] += v * s.Envelope.At(t) * s.Volume;
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    if (samples.empty()) return;
    double mean = 0.0;
    for (float s : samples) mean += s;
    mean /= static_cast<double>(samples.size());
    float loudest = 0.0f;
    for (float& s : samples) {
        // The offset goes before the peak is measured, since removing it changes the peak: 0.6 and
        // 0.2 become 0.2 and -0.2, and a peak of 0.89 then needs a gain of 4.45.
        s -= static_cast<float>(mean);
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

void FadeEnds(std::vector<float>& samples, float seconds) {
    // Capped at half the clip so that the two fades never overlap. The default 0.003 s is 132
    // samples.
    const auto n = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * SampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = Smooth(static_cast<float>(i) / static_cast<float>(n));
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

} // namespace Engine::Synth
