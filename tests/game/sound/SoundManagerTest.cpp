/*
 * Tests the sound manager built from its template, the singleton slot it registers in, and the
 * mute switch that is saved with the player's profile. The manager tests call its Play methods and
 * then read the clip, pitch and playing state of its audio sources, so nothing has to be heard.
 * Muting goes through the volume of the audio listener, which is shared by the whole process, so
 * the tests must not leave it at zero for the next one.
 */
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "game/arena/Arena.h"
#include "game/common/Singleton.h"
#include "game/content/SoundTemplates.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

namespace Quorvane::Core {
namespace {

using Testing::Arena;

// An arena with one sound manager in its scene. The volume is set to 1 on both ends, so a test
// that mutes neither inherits silence nor passes it on. The sound pointer belongs to the arena's
// scene and is good only as long as the arena lives and the object is not destroyed.
struct SoundScene {
    SoundScene() {
        Engine::AudioListener::SetVolume(1.0f);
        sound = arena.Scene().Instantiate(*Engine::TemplateLibrary::Find(Content::SoundManagerTemplate)).GetComponent<SoundManager>();
    }
    ~SoundScene() { Engine::AudioListener::SetVolume(1.0f); }
    Arena arena;
    SoundManager* sound = nullptr;
};

TEST(SoundManagerTest, TheTemplateFillsEverySlotAndRegistersTheInstance) {
    SoundScene scene;
    SoundManager& s = *scene.sound;
    EXPECT_EQ(SoundManager::Instance(), &s);
    ASSERT_TRUE(s.globalSource);
    ASSERT_TRUE(s.voiceSource);
    ASSERT_TRUE(s.engineSource);
    EXPECT_TRUE(s.engineSource->Loop());
    EXPECT_NE(s.engineSource->Clip(), nullptr);
    // A set of raw pointers, so two slots filled with the same clip would collapse into one entry
    // and bring the count below 14.
    std::set<Engine::AudioClip*> clips;
    for (const auto& clip : {s.clickClip, s.changeCarClip, s.pageFlipClip, s.collectCoinsClip, s.getBoosterClip,
                             s.purchaseCarClip, s.hitClip, s.hitWithGlovesClip, s.jumpClip, s.winScreenClip,
                             s.looseScreenClip, s.drawnClip, s.rocketLaunch, s.rocketExplosion}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->LengthSeconds(), 0.0);
        clips.insert(clip.get());
    }
    EXPECT_EQ(clips.size(), 14u);  // each slot its own sound
    ASSERT_FALSE(s.winClips.empty());
    for (const auto& clip : s.winClips) EXPECT_NE(clip, nullptr);
}

// A new effect replaces the clip in the shared source, so after PlayJump and PlayHit only the hit
// clip is left there.
TEST(SoundManagerTest, EffectsShareOneSourceAndANewOneCutsTheLastOff) {
    SoundScene scene;
    SoundManager& s = *scene.sound;
    s.PlayJump();
    EXPECT_EQ(s.globalSource->Clip(), s.jumpClip);
    EXPECT_TRUE(s.globalSource->IsPlaying());
    s.PlayHit();
    EXPECT_EQ(s.globalSource->Clip(), s.hitClip);
    EXPECT_TRUE(s.globalSource->IsPlaying());
    // The win voice has a source of its own and leaves the effect playing.
    s.PlayWin();
    EXPECT_TRUE(s.voiceSource->IsPlaying());
    EXPECT_EQ(s.globalSource->Clip(), s.hitClip);
    EXPECT_TRUE(s.globalSource->IsPlaying());
}

// A muted effect is refused outright rather than played at zero volume: the source does not even
// receive a clip. The engine loop is started regardless of the volume, with the clip its source
// already has from the template.
TEST(SoundManagerTest, WhileMutedNoEffectStartsButTheEngineLoopDoes) {
    SoundScene scene;
    SoundManager& s = *scene.sound;
    Engine::AudioListener::SetVolume(0.0f);
    s.PlayClick();
    s.PlayWin();
    EXPECT_FALSE(s.globalSource->IsPlaying());
    EXPECT_EQ(s.globalSource->Clip(), nullptr);
    EXPECT_FALSE(s.voiceSource->IsPlaying());
    s.PlayEngine();
    EXPECT_TRUE(s.engineSource->IsPlaying());
    s.StopEngine();
    EXPECT_FALSE(s.engineSource->IsPlaying());
}

TEST(SoundManagerTest, TheEnginePitchFollowsTheRelativeSpeedWithinItsRange) {
    SoundScene scene;
    SoundManager& s = *scene.sound;
    struct Case {
        float relative;
        float pitch;
    };
    // The limits are read from the manager, so the test holds for other pitch values too. Between
    // them the pitch is linear, with 0.5 landing halfway, and speeds outside 0 to 1 are clamped:
    // -1 gives the low end and 4 the high one.
    const float low = s.enginePitchMin;
    const float high = s.enginePitchMax;
    for (Case c : {Case{0.0f, low}, Case{1.0f, high}, Case{0.5f, (low + high) / 2}, Case{-1.0f, low}, Case{4.0f, high}}) {
        s.SetRelativeVelocity(c.relative);
        EXPECT_FLOAT_EQ(s.engineSource->Pitch(), c.pitch) << c.relative;
    }
}

TEST(SoundManagerTest, EveryWinClipCanBeDrawn) {
    SoundScene scene;
    SoundManager& s = *scene.sound;
    std::set<Engine::AudioClip*> heard;
    // Fifty draws make a missed clip very unlikely. With four equally likely clips, for instance,
    // the chance of never hearing a given one is 0.75 to the power of 50, below one in a million.
    // The sizes match only if the list holds no clip twice.
    for (int i = 0; i < 50; ++i) {
        s.PlayWin();
        heard.insert(s.voiceSource->Clip().get());
    }
    EXPECT_EQ(heard.size(), s.winClips.size());
}

TEST(SingletonTest, ASecondInstanceIsAnErrorAndWinsAndDestroyingClearsTheSlot) {
    SoundScene scene;
    SoundManager* first = scene.sound;
    // The capture has to exist before the second manager is made, since the error is logged while
    // that one is being instantiated.
    Engine::LogCapture log;
    auto* second = scene.arena.Scene().Instantiate(*Engine::TemplateLibrary::Find(Content::SoundManagerTemplate)).GetComponent<SoundManager>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is another instance of SoundManager object in the scene."));
    EXPECT_EQ(SoundManager::Instance(), second);
    // The slot is held by the second manager at this point, yet destroying the first empties it:
    // Instance returns null although the second is still in the scene. The frame is run before the
    // check so that the destruction has taken effect.
    scene.arena.Scene().Destroy(first->GetGameObject());
    scene.arena.app.RunFrame();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST(SoundSettingsTest, TheSwitchSetsTheListenerAndKeepsTheChoice) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorvane-sound-" + std::to_string(Engine::Random::NextUInt64()));
    std::filesystem::create_directories(dir);
    {
        // The inner block ends the life of the store and the profiles before the folder is
        // removed, so the database is no longer open when its file is deleted.
        Arena arena;
        Engine::PreferenceStore store(dir / "preferences.sqlite3");
        auto player = Model::Player::Load(arena.config, store);
        player->MuteSound = true;
        // Constructing the settings is enough to apply the profile's flag to the listener; no call
        // to On or Off is needed.
        SoundSettings settings(*player);
        EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
        settings.On();
        EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
        EXPECT_FALSE(player->MuteSound);
        settings.Off();
        EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
        // Kept: a profile loaded again is muted, and a new switch applies it.
        auto reloaded = Model::Player::Load(arena.config, store);
        EXPECT_TRUE(reloaded->MuteSound);
        // The volume is still 0 from Off, so the 1 read below can only come from the constructor
        // of the new settings.
        reloaded->MuteSound = false;
        SoundSettings again(*reloaded);
        EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvane::Core
