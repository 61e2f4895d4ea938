// The engine loop played through the real OpenAL backend (its loopback device, so nothing is
// heard and no sound card is needed): what comes out is the clip, at the source's pitch.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/audio/synth/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {

/// The loudest frequency between 40 and 300 Hz (a Hann-windowed scan in half-hertz steps).
float LoudestHz(const std::vector<float>& samples, int sampleRate) {
    const double pi = 3.14159265358979323846;
    const std::size_t n = samples.size();
    float bestHz = 0.0f;
    double bestPower = -1.0;
    for (float hz = 40.0f; hz <= 300.0f; hz += 0.5f) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n - 1));
            const double phase = 2.0 * pi * hz * static_cast<double>(i) / sampleRate;
            re += samples[i] * window * std::cos(phase);
            im += samples[i] * window * std::sin(phase);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            bestHz = hz;
        }
    }
    return bestHz;
}

class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>();
        backend = std::make_unique<OpenAlAudioBackend>(true);
        if (!backend->Init()) GTEST_SKIP() << "OpenAL Soft's loopback device is not available";
        Application::RegisterScene("AudioTest", [this](Scene& scene) {
            auto& object = scene.CreateObject("Engine");
            source = &object.AddComponent<AudioSource>();
            source->SetPlayOnAwake(false);
            source->SetClip(SynthClips::EngineLoop());
            source->SetLoop(true);
        });
        app->LoadScene("AudioTest");
        AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        if (backend) backend->Shutdown();
        backend.reset();
        app.reset();
    }

    /// Plays frames of the loop with the source at `pitch` and returns the left channel heard.
    std::vector<float> Listen(float pitch, int frames) {
        source->SetPitch(pitch);
        source->Play();
        std::vector<float> left;
        // The stream runs a few buffers behind: let them go by first.
        for (int i = 0; i < OpenAlAudioBackend::QueuedBuffers + 2; ++i) Pump();
        while (static_cast<int>(left.size()) < frames) {
            const std::vector<float> block = Pump();
            for (std::size_t i = 0; i < block.size(); i += 2) left.push_back(block[i]);
        }
        return left;
    }
    std::vector<float> Pump() {
        app->RunFrame();
        backend->Update(app->GetScene(), 1.0f / 60.0f);
        return backend->RenderLoopback(OpenAlAudioBackend::BufferFrames);
    }

    std::unique_ptr<Application> app;
    std::unique_ptr<OpenAlAudioBackend> backend;
    AudioSource* source = nullptr;
};

TEST_F(OpenAlAudioTest, TheEngineHumFollowsTheSourcePitch) {
    struct Case {
        float pitch;
    };
    std::vector<float> heard;
    for (const Case& c : {Case{0.8f}, Case{1.0f}, Case{1.6f}}) {
        SCOPED_TRACE(c.pitch);
        const std::vector<float> left = Listen(c.pitch, 16384);
        const float peak = std::accumulate(left.begin(), left.end(), 0.0f, [](float m, float v) { return std::max(m, std::abs(v)); });
        EXPECT_GT(peak, 0.2f) << "the device plays silence";
        EXPECT_LT(peak, 1.0f);
        // The loop hums at 90 Hz, so the device must play 90 Hz times the pitch.
        const float hz = LoudestHz(left, OpenAlAudioBackend::SampleRate);
        EXPECT_NEAR(hz, 90.0f * c.pitch, 90.0f * c.pitch * 0.02f);
        heard.push_back(hz);
    }
    EXPECT_NEAR(heard[2] / heard[0], 2.0f, 0.08f);
}

TEST_F(OpenAlAudioTest, AMutedListenerSilencesTheDevice) {
    AudioListener::SetVolume(0.0f);
    const std::vector<float> left = Listen(1.0f, 4096);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float v) { return std::abs(v) < 1e-4f; }));
    AudioListener::SetVolume(1.0f);
}

} // namespace
} // namespace Engine
