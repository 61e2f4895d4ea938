/*
 * Starts one-shot sounds only while the listener is audible, and drives the engine loop's pitch.
 * Effects and voice both pass through PlayOn; the engine loop skips that gate and goes straight to
 * its own source.
 */
#include "game/core/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace Quorvane::Core {

void SoundManager::PlayOn(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (source == nullptr || !(Engine::AudioListener::Volume() > 0.0f)) return;
    source->SetClip(clip);
    source->Play();
}

void SoundManager::Play(const std::shared_ptr<Engine::AudioClip>& clip) { PlayOn(globalSource.Get(), clip); }

void SoundManager::PlayVoice(const std::shared_ptr<Engine::AudioClip>& clip) { PlayOn(voiceSource.Get(), clip); }

void SoundManager::PlayWin() {
    // With no clips there is no index to draw.
    if (winClips.empty()) return;
    PlayVoice(winClips[static_cast<std::size_t>(Engine::Random::Index(static_cast<int>(winClips.size())))]);
}

void SoundManager::PlayEngine() {
    if (engineSource) engineSource->Play();
}

void SoundManager::StopEngine() {
    if (engineSource) engineSource->Stop();
}

void SoundManager::SetRelativeVelocity(float value) {
    // The clamp keeps the pitch between the two limits: with 0.8 and 1.6, a value of 0.25 gives
    // 1.0 and 1.5 gives 1.6.
    if (engineSource)
        engineSource->SetPitch(enginePitchMin + (enginePitchMax - enginePitchMin) * Engine::Mathf::Clamp01(value));
}

}  // namespace Quorvane::Core
