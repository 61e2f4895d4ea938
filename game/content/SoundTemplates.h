#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Quorvane::Content {

/// The name of the sound player's template: one object with the effect, voice and engine sources
/// and every clip slot of `SoundManager` filled.
inline constexpr std::string_view SoundManagerTemplate = "SoundManager";

/// Registers the sound player's template.
void RegisterSoundTemplates();

/// The placeholder clip of one named slot ("clickClip", "jumpClip", "winClips0", "engineLoop"...):
/// short synthesised tones and noises, made once and shared. Null for an unknown name.
std::shared_ptr<Engine::AudioClip> PlaceholderClip(std::string_view slot);

}  // namespace Quorvane::Content
