#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// A sound in memory: float PCM samples in [-1, 1], interleaved by channel (one or two channels).
/// Immutable once made, so sources and the mixer may share it freely.
class AudioClip {
public:
    /// Samples beyond the last whole frame are dropped. A non-positive rate or a channel count
    /// other than 1 or 2 logs an error and makes an empty clip. Samples are clamped to [-1, 1].
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    static std::shared_ptr<AudioClip> Make(std::string name, int sampleRate, int channels, std::vector<float> samples) {
        return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
    }

    const std::string& Name() const { return name; }
    /// Frames per second.
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    /// Interleaved: frame f, channel c is at f * Channels() + c.
    std::span<const float> Samples() const { return samples; }
    /// Samples per channel.
    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }

private:
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

} // namespace Engine
