/*
 * Checks the sound sources end to end by listening to the mix they produce. The fixture is itself
 * the platform of a headless application, so every frame run passes the scene and the elapsed real
 * time to a capture backend, which piles up samples. Tests set up a source, run a counted number
 * of frames, then compare the peak of the new samples or the source's own state with a value
 * worked out by hand. One frame is 0.02 s, so frame counts stand for exact lengths of sound.
 * Listener volume and time scale are global and must be put back.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {
namespace {

/// A sine tone, mono, at 8 kHz.
std::shared_ptr<AudioClip> Tone(float seconds, float hz = 440.0f, float amplitude = 0.5f) {
    const int rate = 8000;
    // The length is cut down to whole samples: 0.5 s gives 4000.
    std::vector<float> pcm(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = amplitude * std::sin(2.0f * Mathf::Pi * hz * static_cast<float>(i) / rate);
    return AudioClip::Make("tone", rate, 1, std::move(pcm));
}

/// Headless at 50 frames per second; the platform feeds a capture backend.
class AudioTest : public ::testing::Test, public FramePlatform {
protected:
    // The listener volume belongs to no one application, so it is set on the way in and again on
    // the way out; a test that fails while muted then cannot silence the next one.
    AudioTest() {
        app.SetTargetFrameRate(50);
        app.SetPlatform(this);
        AudioListener::SetVolume(1.0f);
    }
    ~AudioTest() override { AudioListener::SetVolume(1.0f); }

    // Each call should add 160 stereo frames, 320 samples: 8000 Hz times 0.02 s, times two
    // channels.
    void UpdateAudio(Scene& s, float realDeltaSeconds) override { capture.Update(s, realDeltaSeconds); }

    // Gives a source that stays silent until the test calls Play.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip) {
        auto& source = scene.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(std::move(clip));
        return source;
    }
    /// Peak of what was heard over the next `frames` frames.
    float PeakOver(int frames) {
        // The end of the capture is marked before the frames run, so earlier, louder sound cannot
        // count. Running the frames also moves playback on, so successive calls hear successive
        // stretches.
        const std::size_t from = capture.Samples().size();
        app.RunFrames(frames);
        return capture.Peak(from);
    }

    // Order matters here: `scene` binds to the application's scene, so `app` must come before it,
    // and `capture`, declared first, outlives both.
    CaptureAudioBackend capture{8000, 2};
    Application app;
    Scene& scene = app.GetScene();
};

TEST_F(AudioTest, PlaybackEndsAfterTheClipsLengthOverPitchUnlessLooping) {
    struct Case {
        const char* name;
        bool loop;
        float pitch;
        // Both counts run from Play and bracket the expected end at 50 / pitch frames: 25 for
        // pitch 2, so still playing at 22 and over by 28.
        int framesStillPlaying, framesEnded;
    };
    // One-second clip, 50 frames per second.
    const Case cases[] = {
        {"plain", false, 1.0f, 45, 55},
        {"pitch 2 ends twice as fast", false, 2.0f, 22, 28},
        {"pitch 0.5 lasts twice as long", false, 0.5f, 95, 105},
        {"looping never ends", true, 1.0f, 45, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = MakeSource(Tone(1.0f));
        s.SetLoop(c.loop);
        s.SetPitch(c.pitch);
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        app.RunFrames(c.framesStillPlaying);
        EXPECT_TRUE(s.IsPlaying());
        // Only the rest is run, as the first stretch has already passed: 28 - 22 = 6 frames at
        // pitch 2.
        app.RunFrames(c.framesEnded - c.framesStillPlaying);
        EXPECT_EQ(s.IsPlaying(), c.loop);
        if (c.loop) {
            // After 500 frames, 10 s, the position must have wrapped into the one-second clip
            // instead of growing.
            EXPECT_GE(s.Time(), 0.0f);
            EXPECT_LT(s.Time(), 1.0f);
        }
        scene.Destroy(s.GetGameObject());
        app.RunFrame();
    }
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeEvenWhenGameTimeStands) {
    AudioSource& s = MakeSource(Tone(0.5f));
    s.Play();
    Time::SetTimeScale(0.0f);
    // 30 frames are 0.6 s of real time, enough to finish the 0.5 s clip although game time does
    // not move.
    app.RunFrames(30);
    EXPECT_FALSE(s.IsPlaying());
    // The fixture restores only the listener volume, so the time scale is put back here.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, WhatIsHeardFollowsPlayVolumeMuteAndTheListener) {
    AudioSource& s = MakeSource(Tone(10.0f));
    EXPECT_EQ(PeakOver(5), 0.0f) << "nothing plays yet";
    s.Play();
    EXPECT_NEAR(PeakOver(5), 0.5f, 0.02f);
    s.SetVolume(0.5f);
    // Volume scales the tone's amplitude: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(PeakOver(5), 0.25f, 0.02f);

    AudioListener::SetVolume(0.0f);
    EXPECT_EQ(PeakOver(5), 0.0f) << "a muted listener silences everything";
    EXPECT_TRUE(s.IsPlaying()) << "but the sound goes on";
    AudioListener::SetVolume(1.0f);
    s.SetMute(true);
    EXPECT_EQ(PeakOver(5), 0.0f);
    s.SetMute(false);
    // The source's volume is still 0.5, so the peak should return to about 0.25, not 0.5.
    EXPECT_GT(PeakOver(5), 0.2f);

    s.Pause();
    // Pausing keeps the position, and five more frames must not move it, though a paused source
    // does not count as playing.
    const float heldAt = s.Time();
    EXPECT_EQ(PeakOver(5), 0.0f);
    EXPECT_EQ(s.Time(), heldAt);
    EXPECT_FALSE(s.IsPlaying());
    s.UnPause();
    EXPECT_GT(PeakOver(5), 0.2f);
    s.Stop();
    EXPECT_EQ(PeakOver(5), 0.0f);
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEndOnTheirOwn) {
    AudioSource& s = MakeSource(Tone(10.0f, 440.0f, 0.3f));
    s.Play();
    // The one-shots peak at 0.4 * 0.5 = 0.2 and 0.4. With the clip's 0.3 the sum cannot pass 0.9,
    // so the mix stays below full scale.
    s.PlayOneShot(Tone(0.2f, 660.0f, 0.4f), 0.5f);
    s.PlayOneShot(Tone(0.2f, 880.0f, 0.4f));
    EXPECT_EQ(s.OneShotCount(), 2);
    EXPECT_GT(PeakOver(5), 0.45f) << "louder than the clip alone";
    // With the five frames above this makes 0.3 s, past the 0.2 s one-shots, so only the clip's
    // 0.3 is left to hear.
    app.RunFrames(10);
    EXPECT_EQ(s.OneShotCount(), 0);
    EXPECT_NEAR(PeakOver(5), 0.3f, 0.02f);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioTest, HigherPitchPlaysTheSoundOutSooner) {
    // A 0.4 s sound at pitch 2 is heard for about 0.2 s.
    AudioSource& s = MakeSource(Tone(0.4f));
    s.SetPitch(2.0f);
    s.Play();
    EXPECT_GT(PeakOver(9), 0.4f);  // 0 .. 0.18 s
    // The tenth frame holds the very end of the sound; it is run but not judged.
    PeakOver(1);
    EXPECT_EQ(PeakOver(10), 0.0f); // 0.2 .. 0.4 s
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
    auto& s = scene.CreateObject("engine").AddComponent<AudioSource>();
    // Setting a clip does not start it, even with play on awake left on; it takes the next
    // enabling to do so.
    s.SetClip(Tone(5.0f));
    s.SetLoop(true);
    EXPECT_FALSE(s.IsPlaying()) << "no clip when it woke";
    s.GetGameObject().SetActive(false);
    s.GetGameObject().SetActive(true);
    EXPECT_TRUE(s.IsPlaying()) << "play on awake, now that it has a clip";
    EXPECT_EQ(scene.System<AudioWorld>().Sources().size(), 1u);
    // Disabling stops the sound and also takes the source off the world's list, which holds
    // enabled sources only.
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(scene.System<AudioWorld>().Sources().empty());

    s.SetEnabled(true);
    // Lets the restarted clip move off zero, so that the zero time below shows the new clip reset
    // the position.
    app.RunFrames(5);
    s.SetClip(Tone(1.0f));
    EXPECT_FALSE(s.IsPlaying()) << "a new clip stops the old one";
    EXPECT_EQ(s.Time(), 0.0f);
}

TEST_F(AudioTest, TheCaptureWritesAWaveFile) {
    AudioSource& s = MakeSource(Tone(1.0f));
    s.Play();
    app.RunFrames(10);
    const auto file = std::filesystem::temp_directory_path() / "quorvane_capture_test.wav";
    ASSERT_TRUE(capture.WriteWave(file));
    // A 44-byte header, then two bytes a sample: 3200 samples make 6444 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + capture.Samples().size() * 2u);
    std::ifstream in(file, std::ios::binary);
    char header[12] = {};
    // Bytes 4 to 7 hold a size and are not compared.
    in.read(header, 12);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
    std::filesystem::remove(file);
    EXPECT_EQ(capture.Samples().size(), 10u * 160u * 2u) << "8000 Hz, 50 frames a second, stereo";
}

TEST(AudioClipTest, RefusesUnplayableFormatsAndClampsSamples) {
    // Must exist before the clip is made, since the error is logged during construction.
    LogCapture log;
    AudioClip bad("bad", 0, 1, {0.1f});
    EXPECT_EQ(bad.FrameCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not playable"));
    // Three samples over two channels make one whole frame; the odd 0.5 does not count. One frame
    // at 100 Hz lasts 0.01 s.
    AudioClip stereo("s", 100, 2, {2.0f, -3.0f, 0.5f});
    EXPECT_EQ(stereo.FrameCount(), 1u);
    EXPECT_EQ(stereo.Samples()[0], 1.0f);
    EXPECT_EQ(stereo.Samples()[1], -1.0f);
    EXPECT_DOUBLE_EQ(stereo.LengthSeconds(), 0.01);
}

} // namespace
} // namespace Engine
