#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"

namespace Quorvane::Testing {

/// The repository root (QUORVANE_SOURCE_DIR when the test runner sets it).
std::filesystem::path SourceDir();
/// A file of assets/.
std::filesystem::path AssetPath(std::string_view fileName);
std::string ReadText(const std::filesystem::path& file);

/// The shipped tuning asset with every template name given the prefix "Test", so that the
/// templates these tests register never stand in for the game's own content in the same process.
nlohmann::ordered_json TestGameConfigJson();
/// Registers an empty template for every name the parsed asset refers to that is not registered.
void RegisterTemplatesFor(const Configuration::GameConfigLoader::Parsed& parsed);
/// Parses `json`, registers its templates and resolves it (without a skin check).
Configuration::GameConfig LoadGameConfig(const nlohmann::ordered_json& json);
/// TestGameConfigJson() changed by `edit`, then loaded.
Configuration::GameConfig LoadEditedGameConfig(const std::function<void(nlohmann::ordered_json&)>& edit);

}  // namespace Quorvane::Testing
