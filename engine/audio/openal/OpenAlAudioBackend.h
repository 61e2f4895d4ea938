#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace Engine {

/// Sound on OpenAL Soft. The engine's mixer renders the scene's sources (their pitch, volume,
/// one-shots and the listener volume) into a stereo stream, which this backend queues on one
/// streaming OpenAL source, a few short buffers ahead of the device: the game hears what the
/// capture backend records, and OpenAL does the device work (ALSA, PulseAudio, PipeWire, phones).
///
/// Loopback mode opens OpenAL Soft's loopback device instead of a sound card: nothing is heard,
/// and `RenderLoopback` pulls the device's output on demand (tests and CI). Main thread.
class OpenAlAudioBackend final : public AudioBackend {
public:
    static constexpr int SampleRate = 48000;
    static constexpr int BufferFrames = 512;
    /// Buffers queued ahead of the device: about 43 ms of latency at 48 kHz.
    static constexpr int QueuedBuffers = 4;

    explicit OpenAlAudioBackend(bool loopback = false);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    /// False (with the reason in the log) when OpenAL has no device; use NullAudioBackend then.
    bool Init() override;
    void Shutdown() override;
    /// Refills the buffers the device has played with the mix of the scene's sources.
    void Update(Scene& scene, float realDeltaSeconds) override;
    std::string_view Name() const override { return loopback ? "openal-loopback" : "openal"; }

    /// The device's name as OpenAL reports it.
    const std::string& DeviceName() const { return deviceName; }
    /// Loopback only: the next `frames` stereo frames the device plays, interleaved.
    std::vector<float> RenderLoopback(int frames);

private:
    void Queue(unsigned buffer, Scene* scene);

    bool loopback;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    unsigned source = 0;
    std::array<unsigned, QueuedBuffers> buffers{};
    AudioMixer mixer{SampleRate, 2};
    std::vector<float> mixed;
    std::vector<std::int16_t> pcm;
    std::string deviceName;
};

} // namespace Engine
