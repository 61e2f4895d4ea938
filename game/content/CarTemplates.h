#pragma once

#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quorvane::Content {

inline constexpr std::string_view PlayerCarTemplate = "PlayerCar";
inline constexpr std::string_view BotCarTemplate = "BotCar";
/// The skin a car template carries until its first `Setup` gives it another.
inline constexpr std::string_view PlaceholderSkin = "SkinClassic";

/// Every skin template: the ordinary ones, then the special ones.
const std::vector<std::string_view>& SkinNames();

/// Registers the two car templates and every skin.
void RegisterCarTemplates();

/// Builds the skin named `skinName` into `root` (a CarView with body, wheels and trail points).
/// Returns false for an unknown name.
bool BuildSkin(Engine::GameObject& root, std::string_view skinName);

}  // namespace Quorvane::Content
