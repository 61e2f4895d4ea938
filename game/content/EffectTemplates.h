#pragma once

#include <string_view>

namespace Quorvane::Content {

inline constexpr std::string_view GloveTemplate = "Glove";
inline constexpr std::string_view RocketTemplate = "Rocket";
inline constexpr std::string_view JumpEffectTemplate = "JumpEffect";
inline constexpr std::string_view FallOutEffectTemplate = "FallOutEffect";
inline constexpr std::string_view WinEffectTemplate = "WinEffect";
inline constexpr std::string_view RocketSpawnEffectTemplate = "RocketSpawnEffect";

/// Registers the glove, the rocket and the one-shot effects.
void RegisterEffectTemplates();

}  // namespace Quorvane::Content
