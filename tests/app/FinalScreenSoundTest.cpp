// What the player hears when the final screen comes up: the game's mix captured as `--audio-out`
// captures it (the capture backend behind the frame loop), the match ended through the match
// controller's own call into the session, and the sting's first note found in the mix.

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/audio/CaptureAudioBackend.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/SoundManager.h"

namespace Quorvane::App::Testing {
namespace {

/// The headless game's only platform with --audio-out: the mix into memory.
class CapturePlatform final : public Engine::FramePlatform {
public:
    Engine::CaptureAudioBackend capture;
    void UpdateAudio(Engine::Scene& scene, float realDeltaSeconds) override { capture.Update(scene, realDeltaSeconds); }
};

/// The power of `frequency` (Hz) in the left channel of `mix` over `frames` frames from
/// `fromFrame` (Goertzel's filter).
double ToneAt(const Engine::CaptureAudioBackend& mix, std::size_t fromFrame, std::size_t frames, double frequency) {
    const std::span<const float> samples(mix.Samples());
    const std::size_t channels = static_cast<std::size_t>(mix.Channels());
    const double w = 2.0 * 3.141592653589793 * frequency / mix.SampleRate();
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < frames && (fromFrame + i) * channels < samples.size(); ++i) {
        const double s0 = samples[(fromFrame + i) * channels] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

class FinalScreenSoundTest : public MainSceneFixture {};

TEST_F(FinalScreenSoundTest, TheFinalScreenPlaysTheWinStingForFirstPlaceAndTheLoseStingOtherwise) {
    struct Row {
        const char* name;
        int place;
        bool win;
    };
    for (const Row row : {Row{"Win", 1, true}, Row{"Loss", 3, false}}) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        CapturePlatform platform;
        Launch(MainSceneOptions{});
        app->SetPlatform(&platform);
        ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) && Session().IsSetUp(); }, 10));
        Core::Meta& session = Session();
        // Past the tutorial, straight into a match.
        session.StartGame();
        session.StartGameAfterTutorial();
        ASSERT_EQ(session.GamePlace(), Model::GamePlace::Game);
        app->RunFrames(30);

        std::size_t shownAt = 0;
        bool shown = false;
        auto mark = session.FinalScreenShown.SubscribeScoped([&] {
            shown = true;
            shownAt = platform.capture.Samples().size() / static_cast<std::size_t>(platform.capture.Channels());
        });
        session.FinishGame(row.place, false);  // as the match controller reports the player's end
        ASSERT_TRUE(RunUntil([&] { return shown; }, 60 * 30));
        app->RunFrames(60);

        // The stings' first notes: the win's C (523 Hz, a square wave), the loss's G (392 Hz, a
        // saw), each for the first 0.15 s. Each is measured over the 0.12 s after the screen came
        // up against the 0.12 s before it, so the engines and the tiles cancel out.
        const std::size_t window = static_cast<std::size_t>(platform.capture.SampleRate() * 0.12);
        const std::size_t before = shownAt > window ? shownAt - window : 0;
        const double winRise = ToneAt(platform.capture, shownAt, window, 523.25) /
                               std::max(ToneAt(platform.capture, before, window, 523.25), 1e-9);
        const double loseRise = ToneAt(platform.capture, shownAt, window, 392.0) /
                                std::max(ToneAt(platform.capture, before, window, 392.0), 1e-9);
        const double sting = row.win ? winRise : loseRise;
        const double other = row.win ? loseRise : winRise;
        // (Measured: the win's note rises some 2,000 times on a win, the loss's some 20 times on a
        // loss, where the engines hum nearer its pitch; the other note stays within ten.)
        EXPECT_GT(sting, 15.0) << "no " << (row.win ? "win" : "lose") << " sting when the screen came up";
        EXPECT_GT(sting, 2.0 * other) << "the other sting played instead (" << other << ")";
        app->SetPlatform(nullptr);
    }
}

}  // namespace
}  // namespace Quorvane::App::Testing
