#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Configuration {

/// Reads the tuning asset (assets/game_config.json) in two steps: `Parse` checks the file on its
/// own (every field present, of its kind and in range, no unknown key, the invariants that need
/// no template), and `Resolve` then turns the template names into the templates that the game's
/// content registered in Engine::TemplateLibrary. Every failure is a ConfigError naming the file,
/// the field's JSON path and what was expected.
class GameConfigLoader {
public:
    static constexpr std::string_view FileName = "game_config.json";
    /// The "version" of the asset this build reads.
    static constexpr std::int32_t SupportedVersion = 1;

    /// Looks at one skin template and says what it lacks: "" for a usable skin (one with a car
    /// view that has a body mesh), else a short reason ("the skin has no car view"). Supplied by
    /// the code that knows the car view.
    using SkinCheck = std::function<std::string(const Engine::Template& skin)>;

    /// A template field waiting for its template.
    struct TemplateReference {
        std::string Path;
        std::string Name;
        std::function<void(GameConfig&, Engine::TemplatePtr)> Assign;
    };

    /// What Parse gives: the values, with every template still unset, and the names to resolve.
    struct Parsed {
        std::string FileName;
        GameConfig Config;
        std::vector<TemplateReference> References;
    };

    /// Checks `text` as the asset `fileName` without looking at templates. Throws ConfigError.
    static Parsed Parse(std::string_view text, std::string fileName = std::string(FileName));

    /// Finds every named template (a missing one is a ConfigError naming the field), checks each
    /// skin with `skinCheck` (skipped when empty) and builds the derived lists.
    static GameConfig Resolve(Parsed parsed, const SkinCheck& skinCheck);

    /// Reads, parses and resolves the asset at `file`; messages carry the file's name.
    static GameConfig LoadFile(const std::filesystem::path& file, const SkinCheck& skinCheck);
};

}  // namespace Quorvane::Configuration
