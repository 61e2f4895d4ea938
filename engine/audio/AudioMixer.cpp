/*
 * Adds the voices of an AudioWorld's sources into one interleaved buffer. Mix clears the buffer,
 * MixSource adds each source's main voice and one-shots, and only the finished sum is clamped. The
 * read cursors live in the voices, not in the mixer, so two mixers on one world would push the
 * same cursors.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"

namespace Engine {
namespace {

/// One channel of `clip` at a fractional frame, linearly interpolated (wrapping when looping).
float Sample(const AudioClip& clip, double frame, int channel, bool looping) {
    const auto frames = static_cast<std::int64_t>(clip.FrameCount());
    // A mono clip has only channel 0, so both output channels read it.
    const int ch = std::min(channel, clip.Channels() - 1);
    const auto i0 = static_cast<std::int64_t>(std::floor(frame));
    std::int64_t i1 = i0 + 1;
    // The last frame has no successor: a loop blends it into frame 0, otherwise it blends with
    // itself and holds its value.
    if (i1 >= frames) i1 = looping ? 0 : i0;
    const auto s = clip.Samples();
    const auto at = [&](std::int64_t i) { return s[static_cast<std::size_t>(i * clip.Channels() + ch)]; };
    const float t = static_cast<float>(frame - static_cast<double>(i0));
    return at(i0) + (at(i1) - at(i0)) * t;
}

} // namespace

AudioMixer::AudioMixer(int rate, int channelCount)
    : sampleRate(rate > 0 ? rate : 48000), channels(channelCount == 1 ? 1 : 2) {}

void AudioMixer::Mix(AudioWorld& world, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const float listener = AudioListener::Volume();
    for (AudioSource* source : world.Sources()) MixSource(*source, out, listener);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

void AudioMixer::MixSource(AudioSource& source, std::span<float> out, float listenerVolume) {
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    const float baseGain = source.mute ? 0.0f : source.volume * listenerVolume;

    auto render = [&](AudioSource::Voice& v, bool looping) {
        if (!v.active || !v.clip || v.clip->FrameCount() == 0) return;
        const AudioClip& clip = *v.clip;
        if (v.restarted) {
            v.mixCursor = v.positionSeconds * clip.SampleRate();
            v.restarted = false;
        }
        // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output steps 0.5 at pitch 1
        // and 1.0 at pitch 2.
        const double step = static_cast<double>(clip.SampleRate()) / sampleRate * source.pitch;
        const auto length = static_cast<double>(clip.FrameCount());
        const float gain = baseGain * v.volumeScale;
        for (std::size_t f = 0; f < frames; ++f) {
            // Tested before reading, as Sample needs a cursor inside the clip. With length 100, a
            // looping cursor at 100.5 goes on from 0.5; a non-looping voice just stops adding, and
            // AudioSource::Advance is what ends it.
            if (v.mixCursor >= length) {
                if (!looping) return;
                v.mixCursor = std::fmod(v.mixCursor, length);
            }
            // Silent voices still move their cursor, so unmuting lands where the sound has got to.
            if (gain > 0.0f)
                for (int c = 0; c < channels; ++c)
                    out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
                        gain * Sample(clip, v.mixCursor, c, looping);
            v.mixCursor += step;
        }
    };
    // Pausing holds the main voice only; one-shots play on.
    if (!source.paused) render(source.main, source.loop);
    for (AudioSource::Voice& v : source.oneShots) render(v, false);
}

} // namespace Engine
