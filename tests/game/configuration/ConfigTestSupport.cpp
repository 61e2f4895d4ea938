/*
 * Gives the configuration tests their input: it finds and reads the shipped assets and turns the
 * tuning asset into a loaded config. An edited load goes from the renamed JSON through the edit, a
 * parse and the registration of templates to the resolve step, which needs those templates to
 * exist.
 */
#include "game/configuration/ConfigTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Template.h"

namespace Quorvane::Testing {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QUORVANE_SOURCE_DIR"); dir && *dir) return dir;
    // tests/game/configuration/ConfigTestSupport.cpp -> the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::filesystem::path AssetPath(std::string_view fileName) { return SourceDir() / "assets" / fileName; }

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are; a file that cannot be opened gives an empty text,
    // not an error.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::ordered_json TestGameConfigJson() {
    const std::string text = ReadText(AssetPath("game_config.json"));
    auto json = nlohmann::ordered_json::parse(text);
    for (const auto& reference : Configuration::GameConfigLoader::Parse(text).References) {
        // Only values change here, as from PlayerCar to TestPlayerCar, so the paths found in the
        // original text stay valid.
        auto& value = json[nlohmann::ordered_json::json_pointer(reference.Path)];
        value = "Test" + value.get<std::string>();
    }
    return json;
}

void RegisterTemplatesFor(const Configuration::GameConfigLoader::Parsed& parsed) {
    // Looking the name up first keeps a template that a test has already registered with its own
    // builder.
    for (const auto& reference : parsed.References)
        if (!Engine::TemplateLibrary::Find(reference.Name)) Engine::TemplateLibrary::Make(reference.Name, [](Engine::GameObject&) {});
}

Configuration::GameConfig LoadGameConfig(const nlohmann::ordered_json& json) {
    auto parsed = Configuration::GameConfigLoader::Parse(json.dump());
    RegisterTemplatesFor(parsed);
    return Configuration::GameConfigLoader::Resolve(std::move(parsed), {});
}

Configuration::GameConfig LoadEditedGameConfig(const std::function<void(nlohmann::ordered_json&)>& edit) {
    auto json = TestGameConfigJson();
    edit(json);
    return LoadGameConfig(json);
}

}  // namespace Quorvane::Testing
