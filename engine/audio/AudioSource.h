#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioWorld;
class AudioMixer;

/// Plays clips: one main clip (Play, Stop, Pause, looping) and any number of overlapping
/// one-shots (up to MaxOneShots at once). Sounds are not positioned in space.
///
/// Playback runs on real time (unaffected by the time scale) times the pitch, advanced in Update,
/// so `IsPlaying()` turns false when a non-looping clip has played out, with or without an audio
/// device. Disabling the source (or deactivating its object) stops it; with PlayOnAwake it starts
/// again when it comes back.
class AudioSource : public Component {
public:
    static constexpr int MaxOneShots = 8;

    /// May be null. Changing the clip stops what was playing.
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value);

    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    /// 0 .. 1 (clamped).
    float Volume() const { return volume; }
    void SetVolume(float value);
    /// Playback rate: 2 plays twice as fast and an octave higher. At least 0 (0 holds still).
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    /// Keeps playing, unheard.
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }
    /// Play() whenever the source becomes enabled and active (when it has a clip).
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    /// Plays the clip from the start (restarting it if it plays). Without a clip nothing happens.
    void Play();
    /// Stops the clip (back to the start) and every one-shot.
    void Stop();
    /// Holds the clip where it is; UnPause carries on from there.
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever plays, at Volume() x `volumeScale`. When MaxOneShots
    /// already sound, the oldest is cut off. Null clips are ignored.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    /// The main clip is playing (not paused, not stopped, not played out).
    bool IsPlaying() const { return main.active && !paused; }
    bool IsPaused() const { return main.active && paused; }
    /// One-shots still sounding.
    int OneShotCount() const;
    /// Seconds into the main clip.
    float Time() const { return static_cast<float>(main.positionSeconds); }
    /// Jumps within the main clip (clamped to its length).
    void SetTime(float seconds);

    /// Moves playback on by `realSeconds` x pitch (Update does this with the frame's real time).
    void Advance(float realSeconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class AudioWorld;
    friend class AudioMixer;

    /// One clip playing: where the game thinks it is, and where the mixer reads.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double positionSeconds = 0.0;
        /// Frames into the clip at which the mixer reads next.
        double mixCursor = 0.0;
        float volumeScale = 1.0f;
        bool active = false;
        /// Set by a (re)start: the mixer takes its cursor from the position first.
        bool restarted = true;
        std::uint64_t order = 0;
    };
    void StartVoice(Voice& voice, std::shared_ptr<AudioClip> voiceClip, float volumeScale);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = true;
    bool paused = false;
    Voice main;
    std::array<Voice, MaxOneShots> oneShots;
    std::uint64_t nextOrder = 1;
    AudioWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
