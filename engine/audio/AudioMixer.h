#pragma once

#include <span>

namespace Engine {

class AudioWorld;
class AudioSource;

/// Renders the live sources of a scene into interleaved float frames: what an audio device
/// backend submits, and what tests and the wave-file capture listen to. Each source's clip is
/// resampled (linearly) to the output rate times its pitch; mono clips go to both channels. The
/// mix is source volume x one-shot scale x listener volume, summed and clamped to [-1, 1].
///
/// The mixer reads each clip from a cursor of its own that continues from call to call, so
/// consecutive buffers join without clicks; a Play, restart or SetTime moves the cursor to the
/// source's position. Main thread.
class AudioMixer {
public:
    /// `channels` is 1 or 2 (anything else counts as 2).
    explicit AudioMixer(int sampleRate = 48000, int channels = 2);

    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }

    /// Overwrites `out` with `out.size() / Channels()` frames of the world's live sources.
    void Mix(AudioWorld& world, std::span<float> out);

private:
    void MixSource(AudioSource& source, std::span<float> out, float listenerVolume);

    int sampleRate;
    int channels;
};

} // namespace Engine
