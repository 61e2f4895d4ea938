/*
 * Turns each update's real time into whole sample frames, mixes that many and appends them to one
 * growing buffer. Peak and WriteWave read that buffer, which keeps everything until Clear. The
 * part of a frame left over is carried to the next Update, so the length of the recording follows
 * the total time.
 */
#include "engine/audio/CaptureAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {

// Shifting out single bytes gives the same file whatever the byte order of the host.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

} // namespace

CaptureAudioBackend::CaptureAudioBackend(int sampleRate, int channels) : mixer(sampleRate, channels) {}

void CaptureAudioBackend::Update(Scene& scene, float realDeltaSeconds) {
    carryFrames += static_cast<double>(std::max(realDeltaSeconds, 0.0f)) * mixer.SampleRate();
    // The frame time comes in as a float: a thousandth of a frame of slack keeps 0.02 s at 8 kHz
    // from coming out as 159 frames.
    const auto frames = static_cast<std::size_t>(carryFrames + 1e-3);
    // 801.6 frames due gives 801 now and carries 0.6. The slack can leave the carry slightly below
    // zero (159.9995 gives 160 and carries -0.0005), which later updates make up for.
    carryFrames -= static_cast<double>(frames);
    if (frames == 0) return;
    block.resize(frames * static_cast<std::size_t>(mixer.Channels()));
    mixer.Mix(scene.System<AudioWorld>(), block);
    samples.insert(samples.end(), block.begin(), block.end());
}

float CaptureAudioBackend::Peak(std::size_t fromSample) const {
    float peak = 0.0f;
    // Counts single samples, not frames; a start past the end gives 0.
    for (std::size_t i = fromSample; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

bool CaptureAudioBackend::WriteWave(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("Cannot write the wave file {}", file.string());
        return false;
    }
    const auto channels = static_cast<std::uint32_t>(mixer.Channels());
    const auto rate = static_cast<std::uint32_t>(mixer.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk header make 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);                   // format chunk size
    PutLittleEndian(out, 1, 2);                    // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * channels * 2, 4);  // bytes per second
    PutLittleEndian(out, channels * 2, 2);         // bytes per frame
    PutLittleEndian(out, 16, 2);                   // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLittleEndian(out, static_cast<std::uint16_t>(v), 2);
    }
    // Pushes buffered bytes out now, so that a failed write shows in the check below.
    out.flush();
    if (!out) {
        Log::Error("Cannot write the wave file {}", file.string());
        return false;
    }
    return true;
}

} // namespace Engine
