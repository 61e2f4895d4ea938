#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> pcm)
    : name(std::move(clipName)) {
    if (rate <= 0 || (channelCount != 1 && channelCount != 2)) {
        Log::Error("Audio clip \"{}\": {} Hz with {} channels is not playable", name, rate, channelCount);
        return;
    }
    sampleRate = rate;
    channels = channelCount;
    samples = std::move(pcm);
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    // A synthesised sound that overshoots must not wrap or blow up the mix.
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
}

} // namespace Engine
