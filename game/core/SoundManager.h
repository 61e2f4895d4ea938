#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/common/Singleton.h"

namespace Engine {
class AudioSource;
}

namespace Quorvane::Core {

/// The one sound player of the scene, reached through `SoundManager::Instance()`. Effects share
/// one source, so a new effect cuts off the one still playing; the win voice has its own source
/// so that it overlaps them; the engine loop of the player's car has a third, whose pitch follows
/// the car's speed. While the listener is muted (volume 0) effect requests are not started at all.
/// The sources and clips are set by the template.
class SoundManager : public Common::Singleton<SoundManager> {
public:
    Engine::Ref<Engine::AudioSource> globalSource;
    Engine::Ref<Engine::AudioSource> voiceSource;
    /// Its clip and looping are set by the template.
    Engine::Ref<Engine::AudioSource> engineSource;
    /// Engine pitch at rest and at full speed.
    float enginePitchMin = 0.8f;
    float enginePitchMax = 1.6f;

    std::shared_ptr<Engine::AudioClip> clickClip;
    std::shared_ptr<Engine::AudioClip> changeCarClip;
    std::shared_ptr<Engine::AudioClip> pageFlipClip;
    std::shared_ptr<Engine::AudioClip> collectCoinsClip;
    std::shared_ptr<Engine::AudioClip> getBoosterClip;
    std::shared_ptr<Engine::AudioClip> purchaseCarClip;
    std::shared_ptr<Engine::AudioClip> hitClip;
    std::shared_ptr<Engine::AudioClip> hitWithGlovesClip;
    std::shared_ptr<Engine::AudioClip> jumpClip;
    std::shared_ptr<Engine::AudioClip> winScreenClip;
    std::shared_ptr<Engine::AudioClip> looseScreenClip;
    std::vector<std::shared_ptr<Engine::AudioClip>> winClips;
    std::shared_ptr<Engine::AudioClip> drawnClip;
    std::shared_ptr<Engine::AudioClip> rocketLaunch;
    std::shared_ptr<Engine::AudioClip> rocketExplosion;

    void PlayClick() { Play(clickClip); }
    void PlayChangeCar() { Play(changeCarClip); }
    void FlipPage() { Play(pageFlipClip); }
    void CollectCoins() { Play(collectCoinsClip); }
    void GetBooster() { Play(getBoosterClip); }
    void PurchaseCar() { Play(purchaseCarClip); }
    void PlayHit() { Play(hitClip); }
    void PlayHitWithGloves() { Play(hitWithGlovesClip); }
    void PlayJump() { Play(jumpClip); }
    void PlayWinScreen() { Play(winScreenClip); }
    void PlayLooseScreen() { Play(looseScreenClip); }
    /// One of `winClips`, drawn uniformly, on the voice source.
    void PlayWin();
    void PlayDrawn() { Play(drawnClip); }
    void PlayRocketLaunch() { Play(rocketLaunch); }
    void PlayRocketExploded() { Play(rocketExplosion); }
    /// Starts the engine loop whatever the listener volume (a muted listener keeps it silent).
    void PlayEngine();
    void StopEngine();

    /// Replaces the effect source's clip with `clip` and starts it, unless the listener is muted.
    void Play(const std::shared_ptr<Engine::AudioClip>& clip);
    /// The same on the voice source.
    void PlayVoice(const std::shared_ptr<Engine::AudioClip>& clip);

    /// The player car's speed squared over the top speed squared (the match controller sets it
    /// every frame): the engine pitch runs from `enginePitchMin` at 0 to `enginePitchMax` at 1.
    void SetRelativeVelocity(float value);

private:
    static void PlayOn(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip);
};

}  // namespace Quorvane::Core
