/*
 * Builds short mono clips from a table of synthesised voices and hands them to the sound player's
 * template. A slot name is looked up in the table, its voices are mixed into one buffer of
 * samples, and the finished clip is kept for the next request. The template's builder fetches
 * clips by those same names, so a name spelt differently in the two places leaves a null clip. The
 * table and the cache are function statics without a lock, so calls must not overlap on different
 * threads.
 */
#include "game/content/SoundTemplates.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Mathf.h"
#include "game/core/SoundManager.h"

namespace Quorvane::Content {

namespace {

// Samples per second of each clip made here. It turns seconds into buffer positions, so 0.5 s
// becomes 11025 samples.
constexpr int SampleRate = 22050;

// Noise takes no account of pitch, which is why its recipes give both frequencies as 0.
enum class Wave { Sine, Square, Saw, Noise };

/// One synthesised voice: a pitch slide from `startHz` to `endHz` over `seconds`, shaped by a
/// linear attack and an exponential decay.
struct Voice {
    // The recipes fill these fields by position, so reordering them or inserting one in the middle
    // would silently change the sounds.
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    // Zero yields no samples at all, because the sample loop then never runs.
    float seconds = 0.2f;
    // Zero skips the ramp, so the voice starts at full strength.
    float attackSeconds = 0.005f;
    /// Larger decays faster; 0 holds the level to the end.
    float decayPerSecond = 8.0f;
    // Voices that overlap are simply added, with no clamp in the mix, so their levels count
    // together.
    float level = 0.5f;
    /// Seconds into the clip at which the voice begins.
    float delaySeconds = 0.0f;
};

/// A tiny deterministic noise source, so that clips are the same on every run.
float NoiseSample(std::uint32_t& state) {
    // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and are the better mixed ones. Dividing by 2^24 gives
    // 0 up to but not including 1, stretched here to -1 up to 1: a shifted value of 2^23 becomes
    // 0.5, then 0.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

std::shared_ptr<Engine::AudioClip> Synthesise(const std::string& name, const std::vector<Voice>& voices) {
    float length = 0.0f;
    // The clip lasts until the latest voice ends: voices of 0.1 s at once and 0.2 s after a delay
    // of 0.08 s give 0.28 s.
    for (const Voice& v : voices) length = std::max(length, v.delaySeconds + v.seconds);
    // The cast rounds down, and the extra sample keeps the buffer from being empty even without
    // voices.
    std::vector<float> samples(static_cast<std::size_t>(length * SampleRate) + 1, 0.0f);
    // The seed restarts for each clip, so a clip doesn't depend on which others were made before
    // it. Noise voices within one clip continue the same sequence.
    std::uint32_t noise = 12345u;
    for (const Voice& v : voices) {
        double phase = 0.0;
        const auto first = static_cast<std::size_t>(v.delaySeconds * SampleRate);
        const auto count = static_cast<std::size_t>(v.seconds * SampleRate);
        // Start and count are rounded separately, so the second test keeps the writes inside the
        // buffer.
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / SampleRate;
            // The pitch moves in a straight line: a slide from 1200 to 900 Hz is at 1050 Hz
            // halfway through.
            const float hz = v.startHz + (v.endHz - v.startHz) * (t / v.seconds);
            // Phase is counted in cycles and summed step by step. Computing it as frequency times
            // time would make a slide change pitch twice as fast as asked.
            phase += static_cast<double>(hz) / SampleRate;
            // Keeping only the fraction holds the phase within one cycle, as the square and saw
            // formulas need.
            phase -= std::floor(phase);
            const float p = static_cast<float>(phase);
            float s = 0.0f;
            switch (v.wave) {
            case Wave::Sine: s = std::sin(2.0f * Engine::Mathf::Pi * p); break;
            // A square wave carries more power than a sine of equal peak. At 0.6 its effective
            // level is 0.6, against about 0.71 for the sine.
            case Wave::Square: s = p < 0.5f ? 0.6f : -0.6f; break;
            case Wave::Saw: s = 2.0f * p - 1.0f; break;
            case Wave::Noise: s = NoiseSample(noise); break;
            }
            const float attack = v.attackSeconds > 0.0f ? Engine::Mathf::Clamp01(t / v.attackSeconds) : 1.0f;
            // The last 10 ms fade out in a straight line, so a voice with little or no decay
            // doesn't stop with a click. With 5 ms left the factor is 0.5.
            const float release = Engine::Mathf::Clamp01((v.seconds - t) / 0.01f);
            // Adding rather than assigning lets voices overlap. With a decay of 8, the exponential
            // has fallen to about 0.2 after 0.2 s.
            samples[first + i] += s * v.level * attack * release * std::exp(-v.decayPerSecond * t);
        }
    }
    return Engine::AudioClip::Make(name, SampleRate, 1, std::move(samples));
}

/// The voices of every placeholder, by slot name.
const std::map<std::string, std::vector<Voice>, std::less<>>& Recipes() {
    // Each row reads wave, start Hz, end Hz, seconds, attack, decay, level and, if given, delay.
    // The transparent comparison lets a string_view be looked up without building a string.
    static const std::map<std::string, std::vector<Voice>, std::less<>> recipes = {
        {"clickClip", {{Wave::Sine, 1200, 900, 0.05f, 0.001f, 40, 0.5f}}},
        {"changeCarClip", {{Wave::Square, 500, 800, 0.12f, 0.002f, 12, 0.3f}}},
        {"pageFlipClip", {{Wave::Noise, 0, 0, 0.12f, 0.01f, 25, 0.3f}}},
        {"collectCoinsClip",
         {{Wave::Sine, 1320, 1320, 0.1f, 0.002f, 10, 0.4f}, {Wave::Sine, 1760, 1760, 0.2f, 0.002f, 8, 0.4f, 0.08f}}},
        {"getBoosterClip", {{Wave::Square, 400, 1200, 0.3f, 0.005f, 4, 0.3f}}},
        {"purchaseCarClip",
         {{Wave::Sine, 660, 660, 0.12f, 0.002f, 6, 0.4f},
          {Wave::Sine, 880, 880, 0.12f, 0.002f, 6, 0.4f, 0.1f},
          {Wave::Sine, 1320, 1320, 0.3f, 0.002f, 5, 0.4f, 0.2f}}},
        {"hitClip", {{Wave::Noise, 0, 0, 0.15f, 0.001f, 30, 0.6f}, {Wave::Sine, 160, 60, 0.15f, 0.001f, 20, 0.6f}}},
        {"hitWithGlovesClip",
         {{Wave::Sine, 300, 700, 0.2f, 0.001f, 10, 0.5f}, {Wave::Noise, 0, 0, 0.08f, 0.001f, 40, 0.4f}}},
        {"jumpClip", {{Wave::Square, 300, 900, 0.18f, 0.002f, 8, 0.3f}}},
        {"winScreenClip",
         {{Wave::Square, 523, 523, 0.15f, 0.005f, 3, 0.25f},
          {Wave::Square, 659, 659, 0.15f, 0.005f, 3, 0.25f, 0.15f},
          {Wave::Square, 784, 784, 0.4f, 0.005f, 3, 0.25f, 0.3f}}},
        {"looseScreenClip",
         {{Wave::Saw, 392, 392, 0.2f, 0.005f, 3, 0.25f}, {Wave::Saw, 330, 262, 0.5f, 0.005f, 3, 0.25f, 0.2f}}},
        {"winClips0", {{Wave::Saw, 220, 440, 0.5f, 0.02f, 2, 0.3f}}},
        {"winClips1", {{Wave::Saw, 262, 523, 0.6f, 0.02f, 2, 0.3f}}},
        {"drawnClip", {{Wave::Sine, 300, 150, 0.6f, 0.01f, 3, 0.4f}}},
        {"rocketLaunch", {{Wave::Noise, 0, 0, 0.4f, 0.02f, 5, 0.4f}, {Wave::Saw, 200, 600, 0.4f, 0.02f, 6, 0.2f}}},
        {"rocketExplosion", {{Wave::Noise, 0, 0, 0.7f, 0.001f, 6, 0.7f}, {Wave::Sine, 90, 40, 0.5f, 0.001f, 6, 0.6f}}},
        // Loops cleanly: 0.5 s holds whole periods of 80 Hz and 160 Hz.
        {"engineLoop", {{Wave::Saw, 80, 80, 0.5f, 0, 0, 0.2f}, {Wave::Sine, 160, 160, 0.5f, 0, 0, 0.15f}}},
    };
    return recipes;
}

}  // namespace

// Unknown names aren't cached. They are looked up again and return null each time.
std::shared_ptr<Engine::AudioClip> PlaceholderClip(std::string_view slot) {
    static std::map<std::string, std::shared_ptr<Engine::AudioClip>, std::less<>> made;
    if (auto found = made.find(slot); found != made.end()) return found->second;
    const auto& recipes = Recipes();
    auto recipe = recipes.find(slot);
    if (recipe == recipes.end()) return nullptr;
    auto clip = Synthesise(std::string(slot), recipe->second);
    made.emplace(std::string(slot), clip);
    return clip;
}

void RegisterSoundTemplates() {
    // A second call finds the template already there and changes nothing.
    if (Engine::TemplateLibrary::Find(SoundManagerTemplate)) return;
    Engine::TemplateLibrary::Make(std::string(SoundManagerTemplate), [](Engine::GameObject& root) {
        // Makes a child object under the root with its own source. Play on awake is off, so a
        // source doesn't sound merely because the object came to life.
        auto source = [&root](const char* name) -> Engine::AudioSource& {
            Engine::GameObject& child = root.GetScene().CreateObject(name, &root.GetTransform());
            auto& made = child.AddComponent<Engine::AudioSource>();
            made.SetPlayOnAwake(false);
            return made;
        };
        Engine::AudioSource& global = source("Effects");
        Engine::AudioSource& voice = source("Voice");
        Engine::AudioSource& engine = source("Engine");
        // Only this source gets its clip, loop and volume here. The other two are left without a
        // clip.
        engine.SetClip(PlaceholderClip("engineLoop"));
        engine.SetLoop(true);
        engine.SetVolume(0.5f);

        auto& sound = root.AddComponent<Core::SoundManager>();
        sound.globalSource = global;
        sound.voiceSource = voice;
        sound.engineSource = engine;
        sound.clickClip = PlaceholderClip("clickClip");
        sound.changeCarClip = PlaceholderClip("changeCarClip");
        sound.pageFlipClip = PlaceholderClip("pageFlipClip");
        sound.collectCoinsClip = PlaceholderClip("collectCoinsClip");
        sound.getBoosterClip = PlaceholderClip("getBoosterClip");
        sound.purchaseCarClip = PlaceholderClip("purchaseCarClip");
        sound.hitClip = PlaceholderClip("hitClip");
        sound.hitWithGlovesClip = PlaceholderClip("hitWithGlovesClip");
        sound.jumpClip = PlaceholderClip("jumpClip");
        sound.winScreenClip = PlaceholderClip("winScreenClip");
        sound.looseScreenClip = PlaceholderClip("looseScreenClip");
        // The order of this list sets the index of each clip.
        sound.winClips = {PlaceholderClip("winClips0"), PlaceholderClip("winClips1")};
        sound.drawnClip = PlaceholderClip("drawnClip");
        sound.rocketLaunch = PlaceholderClip("rocketLaunch");
        sound.rocketExplosion = PlaceholderClip("rocketExplosion");
    });
}

}  // namespace Quorvane::Content
