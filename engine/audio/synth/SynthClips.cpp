/*
 * Composes the game's sounds from tones, filtered noise and sung syllables. Most clips start from
 * an empty vector, add layers at their own start times, and pass through Finish, which normalises,
 * fades the ends and wraps the samples in an AudioClip. Because of that normalising, volumes here
 * set only the balance between the layers of one clip; the peak given to Finish sets how loud the
 * clip is. The engine loop fills its samples directly and skips the fade.
 */
#include "engine/audio/synth/SynthClips.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/synth/Synth.h"

namespace Engine {
namespace {

using Synth::Envelope;
using Synth::Tone;
using Synth::Wave;

/// The pitch `semitones` above A4 (440 Hz).
float Note(float semitones) { return 440.0f * std::exp2(semitones / 12.0f); }

// Notes as semitones from A4.
constexpr float C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22;
// For example, D4 is 440 * 2^(-7/12), about 293.7 Hz.
constexpr float D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0;

// Fading comes last so that the first and last samples end up exactly zero; normalising afterwards
// could shift them again.
std::shared_ptr<AudioClip> Finish(std::string name, std::vector<float> samples, float peak = 0.89f) {
    Synth::Normalize(samples, peak);
    Synth::FadeEnds(samples);
    return AudioClip::Make(std::move(name), Synth::SampleRate, 1, std::move(samples));
}

// A steady note that lasts `hold` + 0.174 s. Callers adjust the returned tone, for instance its
// release or end pitch, before adding it.
Tone Pluck(Wave shape, float semitones, float start, float hold, float volume = 0.5f) {
    Tone t;
    t.Shape = shape;
    t.StartHz = t.EndHz = Note(semitones);
    t.Envelope = {0.004f, 0.05f, 0.6f, hold, 0.12f};
    t.Volume = volume;
    t.StartSeconds = start;
    t.LowPassHz = 7000.0f;
    return t;
}

// The pitch fields keep their defaults because the noise wave does not use them; `lowPassHz` sets
// how dark the noise is. Layers in one clip get different seeds so that they do not repeat the
// same samples.
Tone Noise(float start, float lowPassHz, const Envelope& envelope, float volume, std::uint32_t seed) {
    Tone t;
    t.Shape = Wave::Noise;
    t.LowPassHz = lowPassHz;
    t.Envelope = envelope;
    t.Volume = volume;
    t.StartSeconds = start;
    t.Seed = seed;
    return t;
}

// Hold and release split `seconds` 30 to 70, and attack and decay add 0.032 s: 0.2 gives 0.06 s of
// hold, 0.14 s of release and 0.232 s in all.
Tone Thud(float fromHz, float toHz, float seconds, float volume) {
    Tone t;
    t.Shape = Wave::Sine;
    t.StartHz = fromHz;
    t.EndHz = toHz;
    t.Envelope = {0.002f, 0.03f, 0.7f, seconds * 0.3f, seconds * 0.7f};
    t.Volume = volume;
    return t;
}

} // namespace

std::shared_ptr<AudioClip> SynthClips::Click() {
    std::vector<float> s;
    Tone blip;
    blip.StartHz = 1900.0f;
    blip.EndHz = 1200.0f;
    // The blip lasts 36 ms and sets the clip's length. The noise below is over after 15 ms and has
    // no hold, so its decay runs straight into its release.
    blip.Envelope = {0.001f, 0.01f, 0.4f, 0.005f, 0.02f};
    Synth::Add(s, blip);
    Synth::Add(s, Noise(0.0f, 5000.0f, {0.001f, 0.004f, 0.2f, 0.0f, 0.01f}, 0.3f, 11));
    return Finish("click", std::move(s), 0.7f);
}

std::shared_ptr<AudioClip> SynthClips::ChangeCar() {
    std::vector<float> s;
    Synth::Add(s, Pluck(Wave::Triangle, E5, 0.0f, 0.02f));
    // Starts while the first note, 0.194 s long, is still sounding, so the two overlap.
    Synth::Add(s, Pluck(Wave::Triangle, A5, 0.07f, 0.05f));
    return Finish("change car", std::move(s), 0.75f);
}

std::shared_ptr<AudioClip> SynthClips::PageFlip() {
    std::vector<float> s;
    Synth::Add(s, Noise(0.0f, 2500.0f, {0.05f, 0.05f, 0.5f, 0.03f, 0.12f}, 0.6f, 21));
    // The brighter layer starts 0.03 s late and ends at 0.23 s, inside the 0.25 s of the first, so
    // it does not lengthen the clip.
    Synth::Add(s, Noise(0.03f, 7000.0f, {0.03f, 0.04f, 0.3f, 0.02f, 0.08f}, 0.25f, 22));
    return Finish("page flip", std::move(s), 0.6f);
}

std::shared_ptr<AudioClip> SynthClips::CollectCoins() {
    std::vector<float> s;
    // Three pairs of notes, 0.09 s apart. The low note stays at B5 while the high one climbs two
    // semitones a pair: 19, 21, 23.
    for (int k = 0; k < 3; ++k) {
        const float t = 0.09f * static_cast<float>(k);
        Tone low = Pluck(Wave::Square, B5, t, 0.02f, 0.25f);
        // Shortened so that the low note, 0.094 s in all, gives way to the high one that starts
        // 0.05 s after it.
        low.Envelope.ReleaseSeconds = 0.02f;
        Synth::Add(s, low);
        Tone high = Pluck(Wave::Square, E6 + 2.0f * static_cast<float>(k), t + 0.05f, 0.04f, 0.25f);
        // The long release lets the high notes ring over the following pairs; the last one ends at
        // 0.574 s.
        high.Envelope.ReleaseSeconds = 0.25f;
        Synth::Add(s, high);
    }
    return Finish("collect coins", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::GetBooster() {
    std::vector<float> s;
    const float notes[4] = {C5, E5, G5, C6};
    for (int k = 0; k < 4; ++k) Synth::Add(s, Pluck(Wave::Triangle, notes[k], 0.07f * static_cast<float>(k), 0.04f));
    // Enters one step after the fourth note (4 * 0.07 = 0.28 s), on the same pitch, and then
    // slides up seven semitones to G6.
    Tone shine = Pluck(Wave::Sine, C6, 0.28f, 0.15f, 0.4f);
    shine.EndHz = Note(G6);
    shine.VibratoHz = 7.0f;
    shine.VibratoSemitones = 0.3f;
    Synth::Add(s, shine);
    return Finish("get booster", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::PurchaseCar() {
    std::vector<float> s;
    // Four short notes, three semitones apart (19, 22, 25, 28). The last ends at 0.334 s, so they
    // run into the chord that starts at 0.22 s.
    for (int k = 0; k < 4; ++k) Synth::Add(s, Pluck(Wave::Square, E6 + static_cast<float>(k) * 3.0f, 0.05f * static_cast<float>(k), 0.01f, 0.15f));
    for (float n : {C5, E5, G5, C6}) {
        // The four chord notes start together and could add up to 1.2 at this volume; Finish
        // brings the sum back under the peak.
        Tone chord = Pluck(Wave::Triangle, n, 0.22f, 0.35f, 0.3f);
        chord.Envelope.ReleaseSeconds = 0.35f;
        chord.VibratoHz = 5.0f;
        chord.VibratoSemitones = 0.1f;
        Synth::Add(s, chord);
    }
    return Finish("purchase car", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::Hit() {
    std::vector<float> s;
    Synth::Add(s, Thud(170.0f, 55.0f, 0.2f, 0.8f));
    // The dull noise gives the impact its edge and is gone after 0.091 s, while the thud goes on
    // to 0.232 s.
    Synth::Add(s, Noise(0.0f, 1400.0f, {0.001f, 0.02f, 0.3f, 0.01f, 0.06f}, 0.5f, 31));
    return Finish("hit", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::HitWithGloves() {
    std::vector<float> s;
    Synth::Add(s, Thud(150.0f, 60.0f, 0.15f, 0.6f));
    Tone boing;
    boing.Shape = Wave::Triangle;
    boing.StartHz = 220.0f;
    // A threefold rise, exponential, so the middle of the note is at about 381 Hz rather than 440.
    // The 14 Hz vibrato swings it 1.5 semitones either way, for between five and six wobbles.
    boing.EndHz = 660.0f;
    boing.VibratoHz = 14.0f;
    boing.VibratoSemitones = 1.5f;
    boing.Envelope = {0.005f, 0.05f, 0.7f, 0.15f, 0.2f};
    boing.Volume = 0.5f;
    boing.LowPassHz = 3000.0f;
    boing.StartSeconds = 0.02f;
    Synth::Add(s, boing);
    return Finish("hit with gloves", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::Jump() {
    std::vector<float> s;
    Tone slide;
    slide.Shape = Wave::Square;
    slide.StartHz = 280.0f;
    slide.EndHz = 760.0f;
    // The slide lasts 0.205 s, the sum of the four times; the third value is the sustain level.
    slide.Envelope = {0.005f, 0.04f, 0.7f, 0.08f, 0.08f};
    slide.LowPassHz = 2500.0f;
    Synth::Add(s, slide);
    return Finish("jump", std::move(s), 0.7f);
}

std::shared_ptr<AudioClip> SynthClips::WinScreen() {
    std::vector<float> s;
    const float melody[4] = {C5, E5, G5, C6};
    const float starts[4] = {0.0f, 0.12f, 0.24f, 0.40f};
    // Stops after three notes: C6 comes in with the held chord below, at the fourth start time.
    for (int k = 0; k < 3; ++k) Synth::Add(s, Pluck(Wave::Square, melody[k], starts[k], 0.05f, 0.3f));
    for (float n : {C5, E5, G5, C6}) {
        // C6 carries the tune, so it gets the brighter square wave and a little more volume than
        // the notes under it. The exact comparison works because `n` is a copy of the same
        // constant.
        Tone held = Pluck(n == C6 ? Wave::Square : Wave::Triangle, n, starts[3], 0.5f, n == C6 ? 0.3f : 0.25f);
        held.Envelope.ReleaseSeconds = 0.4f;
        held.VibratoHz = 6.0f;
        held.VibratoSemitones = 0.15f;
        held.LowPassHz = 5000.0f;
        Synth::Add(s, held);
    }
    return Finish("win screen", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::LooseScreen() {
    std::vector<float> s;
    // Each note is one semitone below the last: -2, -3, -4, -5.
    const float notes[4] = {G4, G4 - 1.0f, F4, E4};
    for (int k = 0; k < 4; ++k) {
        // The first three notes last 0.35 s with the attack set below, so each overlaps the next
        // by 0.05 s. The fourth is held longer and ends at 1.78 s.
        Tone wah = Pluck(Wave::Saw, notes[k], 0.3f * static_cast<float>(k), k == 3 ? 0.5f : 0.15f, 0.4f);
        // Replaces Pluck's 7000 Hz, to muffle the saw wave; the slower attack below softens its
        // start.
        wah.LowPassHz = 1200.0f;
        wah.Envelope.AttackSeconds = 0.03f;
        if (k == 3) {
            wah.VibratoHz = 5.0f;
            wah.VibratoSemitones = 0.4f;
            wah.Envelope.ReleaseSeconds = 0.3f;
        }
        Synth::Add(s, wah);
    }
    return Finish("loose screen", std::move(s));
}

std::vector<std::shared_ptr<AudioClip>> SynthClips::WinVoices() {
    using Synth::Syllable;
    using Synth::Vowel;
    std::vector<std::shared_ptr<AudioClip>> voices;
    {
        std::vector<float> s;
        // The fields are vowels from and to, start and end pitch, envelope, volume and start time.
        // This syllable lasts 0.53 s.
        Synth::Add(s, Syllable{Vowel::I, Vowel::A, 250.0f, 330.0f, {0.03f, 0.1f, 0.8f, 0.25f, 0.15f}, 0.8f, 0.0f});
        voices.push_back(Finish("win voice yeah", std::move(s)));
    }
    {
        std::vector<float> s;
        Synth::Add(s, Syllable{Vowel::U, Vowel::U, 240.0f, 270.0f, {0.03f, 0.05f, 0.8f, 0.1f, 0.08f}, 0.8f, 0.0f});
        // The first syllable ends at 0.26 s, so 0.04 s of silence separates the two. Both share
        // one vector, so Finish keeps their relative loudness.
        Synth::Add(s, Syllable{Vowel::U, Vowel::O, 300.0f, 380.0f, {0.03f, 0.05f, 0.8f, 0.25f, 0.15f}, 0.8f, 0.3f});
        voices.push_back(Finish("win voice woo-hoo", std::move(s)));
    }
    {
        std::vector<float> s;
        Synth::Add(s, Syllable{Vowel::U, Vowel::I, 280.0f, 520.0f, {0.04f, 0.1f, 0.8f, 0.3f, 0.15f}, 0.8f, 0.0f});
        voices.push_back(Finish("win voice whee", std::move(s)));
    }
    return voices;
}

std::shared_ptr<AudioClip> SynthClips::Drawn() {
    std::vector<float> s;
    // In semitones 0, -4 and -7: a D minor chord taken from the top down.
    const float notes[3] = {A4, F4, D4};
    for (int k = 0; k < 3; ++k) {
        Tone t = Pluck(Wave::Triangle, notes[k], 0.18f * static_cast<float>(k), k == 2 ? 0.3f : 0.08f, 0.5f);
        // The last note rings for 0.704 s against 0.234 s for the others, and the clip ends at
        // 1.064 s.
        t.Envelope.ReleaseSeconds = k == 2 ? 0.35f : 0.1f;
        Synth::Add(s, t);
    }
    return Finish("drawn", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::RocketLaunch() {
    std::vector<float> s;
    Synth::Add(s, Noise(0.0f, 3000.0f, {0.05f, 0.1f, 0.6f, 0.25f, 0.3f}, 0.6f, 41));
    Tone rise;
    rise.Shape = Wave::Saw;
    rise.StartHz = 180.0f;
    rise.EndHz = 900.0f;
    rise.LowPassHz = 1500.0f;
    // The rise ends at 0.65 s, just before the 0.7 s of noise, so the clip trails off in noise
    // alone.
    rise.Envelope = {0.05f, 0.1f, 0.6f, 0.2f, 0.3f};
    rise.Volume = 0.35f;
    Synth::Add(s, rise);
    return Finish("rocket launch", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::RocketExplosion() {
    std::vector<float> s;
    Synth::Add(s, Thud(110.0f, 28.0f, 0.6f, 0.9f));
    // The rumbling tail: with its 0.6 s release it lasts 0.952 s, well past the 0.632 s thud. The
    // brighter burst below is over after 0.151 s.
    Synth::Add(s, Noise(0.0f, 900.0f, {0.002f, 0.15f, 0.45f, 0.2f, 0.6f}, 0.9f, 51));
    Synth::Add(s, Noise(0.0f, 6000.0f, {0.001f, 0.05f, 0.1f, 0.0f, 0.1f}, 0.4f, 52));
    return Finish("rocket explosion", std::move(s));
}

std::shared_ptr<AudioClip> SynthClips::EngineLoop() {
    // 90 Hz and a 30 Hz chug both fit a whole number of times into one second, so the clip's
    // end meets its start.
    constexpr int FundamentalHz = 90;
    constexpr int ChugHz = 30;
    // One second of samples. `t` stops one step short of 1, so the first sample follows the last
    // without being played twice.
    const int n = Synth::SampleRate;
    std::vector<float> s(static_cast<std::size_t>(n));
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        float v = 0.0f;
        // Harmonics from 90 to 720 Hz, each at 1/k strength. The offset grows with k, so it shifts
        // the whole wave in time and leaves its shape alone.
        for (int k = 1; k <= 8; ++k)
            v += std::sin(twoPi * static_cast<float>(FundamentalHz * k) * t + 0.7f * static_cast<float>(k)) / static_cast<float>(k);
        // Swings the level between 0.5 and 1.0, once for every three cycles of the fundamental.
        const float chug = 0.75f + 0.25f * std::sin(twoPi * ChugHz * t);
        s[static_cast<std::size_t>(i)] = v * chug;
    }
    // Finish is not used here: its fades would leave a dip in the sound at each repeat.
    Synth::Normalize(s, 0.6f);
    return AudioClip::Make("engine", Synth::SampleRate, 1, std::move(s));
}

std::vector<std::shared_ptr<AudioClip>> SynthClips::All() {
    // Each call synthesises its clip again, so the result shares nothing with earlier calls.
    // Adding a clip means adding it here too, in the order of the class.
    std::vector<std::shared_ptr<AudioClip>> all = {Click(), ChangeCar(), PageFlip(), CollectCoins(), GetBooster(),
                                                   PurchaseCar(), Hit(), HitWithGloves(), Jump(), WinScreen(),
                                                   LooseScreen()};
    for (auto& voice : WinVoices()) all.push_back(voice);
    for (auto clip : {Drawn(), RocketLaunch(), RocketExplosion(), EngineLoop()}) all.push_back(clip);
    return all;
}

} // namespace Engine
