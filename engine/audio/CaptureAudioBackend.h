#pragma once

#include <filesystem>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

/// Mixes what the scene plays into memory, frame by frame, as a device would hear it; can write
/// it out as a 16-bit wave file. For tests and for listening to a headless run.
class CaptureAudioBackend final : public AudioBackend {
public:
    explicit CaptureAudioBackend(int sampleRate = 48000, int channels = 2);

    bool Init() override { return true; }
    void Shutdown() override {}
    void Update(Scene& scene, float realDeltaSeconds) override;
    std::string_view Name() const override { return "capture"; }

    int SampleRate() const { return mixer.SampleRate(); }
    int Channels() const { return mixer.Channels(); }
    /// Everything mixed so far, interleaved.
    const std::vector<float>& Samples() const { return samples; }
    void Clear() { samples.clear(); }
    /// The largest absolute sample from `fromSample` on.
    float Peak(std::size_t fromSample = 0) const;
    /// Writes a 16-bit PCM wave file; false (and an error in the log) when it cannot.
    bool WriteWave(const std::filesystem::path& file) const;

private:
    AudioMixer mixer;
    std::vector<float> samples;
    std::vector<float> block;
    /// Fractional frames left over from earlier updates, so no time is lost to rounding.
    double carryFrames = 0.0;
};

} // namespace Engine
