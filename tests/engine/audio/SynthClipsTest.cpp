// Every synthesised clip is audible, inside full scale, starts and ends softly; the engine loop
// joins its end to its start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>

#include "engine/audio/synth/Synth.h"
#include "engine/audio/synth/SynthClips.h"

namespace Engine {
namespace {

// Loudness figures for one clip; the defaults are what an empty clip measures.
struct Level {
    float peak = 0.0f;
    float rms = 0.0f;
    int atFullScale = 0;
};

// Finds the peak, the root mean square and the number of samples within 0.001 of full scale.
// Squares are summed in double so that long clips lose little to rounding, and an empty span skips
// the division by zero. {0.5, -0.5} gives 0.5 for both peak and rms.
Level Measure(std::span<const float> s) {
    Level level;
    double sum = 0.0;
    for (float v : s) {
        level.peak = std::max(level.peak, std::abs(v));
        sum += static_cast<double>(v) * v;
        if (std::abs(v) >= 0.999f) ++level.atFullScale;
    }
    level.rms = s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    return level;
}

TEST(SynthClipsTest, EveryClipIsAudibleAndNotClipped) {
    const auto clips = SynthClips::All();
    // Adding or dropping a clip means changing this count.
    ASSERT_EQ(clips.size(), 18u) << "eleven effects, three win voices, drawn, two rocket sounds, the engine";
    std::set<std::string> names;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->Name());
        names.insert(clip->Name());
        EXPECT_EQ(clip->SampleRate(), Synth::SampleRate);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->LengthSeconds(), 0.02);
        EXPECT_LT(clip->LengthSeconds(), 2.5);
        const Level level = Measure(clip->Samples());
        EXPECT_GT(level.peak, 0.3f) << "too quiet";
        // The peak alone would let through a single loud click followed by silence; the rms does
        // not.
        EXPECT_GT(level.rms, 0.03f) << "silent for most of its length";
        EXPECT_LT(level.peak, 0.95f) << "no headroom";
        EXPECT_EQ(level.atFullScale, 0) << "clipped";
        // The engine is meant to go round without a break, so it need not be quiet at its ends;
        // its join has a test of its own.
        if (clip->Name() != "engine") {
            // A clip that starts or stops on a loud sample clicks.
            EXPECT_LT(std::abs(clip->Samples().front()), 0.02f);
            EXPECT_LT(std::abs(clip->Samples().back()), 0.02f);
        }
    }
    EXPECT_EQ(names.size(), clips.size()) << "every clip has a name of its own";
}

TEST(SynthClipsTest, TheWinVoicesDiffer) {
    const auto voices = SynthClips::WinVoices();
    ASSERT_GE(voices.size(), 3u);
    // Each later voice is compared with the first. Given both ends, std::equal also reports voices
    // of different lengths as different.
    for (std::size_t i = 1; i < voices.size(); ++i)
        EXPECT_FALSE(std::equal(voices[0]->Samples().begin(), voices[0]->Samples().end(), voices[i]->Samples().begin(),
                                voices[i]->Samples().end()));
}

TEST(SynthClipsTest, TheEngineLoopHasNoSeam) {
    const auto clip = SynthClips::EngineLoop();
    const auto s = clip->Samples();
    ASSERT_GT(s.size(), 1000u);
    // The clip's own steepest step sets the limit, so the join is judged against its waveform, not
    // a fixed number.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // Going round from the last sample to the first is a step like any other.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f);
}

TEST(SynthTest, EnvelopesStartAndEndAtZeroAndPeakAtOne) {
    // Rises to 1 in 0.01 s, falls to 0.5 in 0.02 s, holds for 0.1 s and fades in 0.05 s: 0.18 s in
    // all. The cases sit on those corners and outside both ends.
    const Synth::Envelope e{0.01f, 0.02f, 0.5f, 0.1f, 0.05f};
    struct Case {
        float t;
        float level;
    };
    for (const Case& c : {Case{-0.01f, 0.0f}, Case{0.0f, 0.0f}, Case{0.01f, 1.0f}, Case{0.03f, 0.5f}, Case{0.1f, 0.5f},
                          Case{0.18f, 0.0f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(e.At(c.t), c.level, 1e-3f);
    }
    EXPECT_NEAR(e.LengthSeconds(), 0.18f, 1e-6f);
}

TEST(SynthTest, APitchSlideEndsAtItsTargetPitch) {
    // A sine sliding from 200 to 800 Hz: count zero crossings in the first and last 50 ms.
    std::vector<float> s;
    Synth::Tone t;
    t.StartHz = 200.0f;
    t.EndHz = 800.0f;
    // Full level for nearly the whole 1.003 s, as the third value is a level and the fourth a
    // time.
    t.Envelope = {0.001f, 0.001f, 1.0f, 1.0f, 0.001f};
    Synth::Add(s, t);
    // A sine crosses zero twice a cycle, so crossings in 50 ms times 10 give Hz: 20 crossings mean
    // 200 Hz.
    const auto crossingsHz = [&](std::size_t from) {
        int crossings = 0;
        const std::size_t n = Synth::SampleRate / 20;
        for (std::size_t i = from + 1; i < from + n; ++i)
            if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
        return static_cast<float>(crossings) * 10.0f;
    };
    // The pitch is already climbing inside the window, so its average lies a little above 200. One
    // crossing is worth 10 Hz, hence the wide tolerance.
    EXPECT_NEAR(crossingsHz(0), 207.0f, 25.0f);
    // Starting one sample early keeps the window's last index at size - 2, inside the buffer.
    EXPECT_NEAR(crossingsHz(s.size() - Synth::SampleRate / 20 - 1), 780.0f, 40.0f);
}

} // namespace
} // namespace Engine
