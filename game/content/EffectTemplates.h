#pragma once

#include <string_view>
#include <vector>

namespace Quorvane::Content {

inline constexpr std::string_view GloveTemplate = "Glove";
inline constexpr std::string_view RocketTemplate = "Rocket";
inline constexpr std::string_view JumpEffectTemplate = "JumpEffect";
inline constexpr std::string_view FallOutEffectTemplate = "FallOutEffect";
inline constexpr std::string_view WinEffectTemplate = "WinEffect";
inline constexpr std::string_view RocketSpawnEffectTemplate = "RocketSpawnEffect";

/// Every trail template: the default trail first.
const std::vector<std::string_view>& TrailNames();

/// Registers the trails, the glove, the rocket and the one-shot effects.
void RegisterEffectTemplates();

}  // namespace Quorvane::Content
