/*
 * Keeps one process-wide volume, clamped when set, that AudioMixer::Mix reads once per buffer.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace Engine {
namespace {
float listenerVolume = 1.0f;
} // namespace

float AudioListener::Volume() { return listenerVolume; }

void AudioListener::SetVolume(float value) { listenerVolume = std::clamp(value, 0.0f, 1.0f); }

} // namespace Engine
