/*
 * Moves playback along in seconds and decides when each voice ends. Update advances by unscaled
 * frame time, while the mixer reads the same voices through its own cursor, which `restarted`
 * brings back to the position. A source is in its scene's AudioWorld, and so gets mixed, from
 * OnEnable to OnDisable.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    // Setting the same clip again must not interrupt it. A different one resets the main voice,
    // while one-shots carry on.
    if (clip == value) return;
    clip = std::move(value);
    main = Voice{};
    paused = false;
}

void AudioSource::SetVolume(float value) { volume = std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) { pitch = std::max(value, 0.0f); }

void AudioSource::StartVoice(Voice& voice, std::shared_ptr<AudioClip> voiceClip, float volumeScale) {
    voice.clip = std::move(voiceClip);
    voice.positionSeconds = 0.0;
    voice.mixCursor = 0.0;
    voice.volumeScale = volumeScale;
    voice.active = true;
    voice.restarted = true;
    // Start numbers only grow, so the smallest one marks the oldest voice when PlayOneShot needs a
    // slot.
    voice.order = nextOrder++;
}

void AudioSource::Play() {
    if (!clip) return;
    StartVoice(main, clip, 1.0f);
    paused = false;
}

void AudioSource::Stop() {
    main.active = false;
    main.positionSeconds = 0.0;
    paused = false;
    for (Voice& v : oneShots) v = Voice{};
}

void AudioSource::Pause() {
    if (main.active) paused = true;
}

void AudioSource::UnPause() { paused = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    Voice* slot = nullptr;
    for (Voice& v : oneShots)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot)
        slot = &*std::min_element(oneShots.begin(), oneShots.end(),
                                  [](const Voice& a, const Voice& b) { return a.order < b.order; });
    StartVoice(*slot, std::move(oneShot), std::max(volumeScale, 0.0f));
}

int AudioSource::OneShotCount() const {
    return static_cast<int>(std::count_if(oneShots.begin(), oneShots.end(), [](const Voice& v) { return v.active; }));
}

void AudioSource::SetTime(float seconds) {
    if (!clip) return;
    // The end itself is allowed: the next Advance of a playing voice then ends it or, when
    // looping, wraps it to the start.
    main.positionSeconds = std::clamp(static_cast<double>(seconds), 0.0, clip->LengthSeconds());
    main.restarted = true;
}

void AudioSource::Advance(float realSeconds) {
    const double step = static_cast<double>(std::max(realSeconds, 0.0f)) * pitch;
    if (main.active && !paused) {
        const double length = main.clip ? main.clip->LengthSeconds() : 0.0;
        main.positionSeconds += step;
        if (main.positionSeconds >= length) {
            // An empty clip ends even when looping, since fmod by zero would make the position
            // NaN. Otherwise the overshoot is kept: a 1 s clip at 0.9 s moved by 0.25 s lands at
            // 0.15 s.
            if (loop && length > 0.0) {
                main.positionSeconds = std::fmod(main.positionSeconds, length);
            } else {
                main.active = false;
                main.positionSeconds = 0.0;
            }
        }
    }
    for (Voice& v : oneShots) {
        if (!v.active) continue;
        v.positionSeconds += step;
        // Resetting the whole voice frees the slot and drops its hold on the clip.
        if (v.positionSeconds >= v.clip->LengthSeconds()) v = Voice{};
    }
}

void AudioSource::Update() { Advance(Time::UnscaledDeltaTime()); }

void AudioSource::OnEnable() {
    world = &GetScene().System<AudioWorld>();
    world->Join(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // The AudioWorld destructor nulls this pointer, so a source that outlives it skips Leave.
    if (world) world->Leave(*this);
}

} // namespace Engine
