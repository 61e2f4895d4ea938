/*
 * Keeps the running configuration in step with the tuning asset. Poll compares the file's stamp
 * and calls Reload, which parses the file and hands it to Apply, the one place where running
 * values change. Apply checks a complete new configuration first, so an error at any stage leaves
 * the old values in place and its text in `lastError`.
 */
#include "app/TuningReloader.h"

#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"

namespace Quorvane::App {

TuningReloader::TuningReloader(std::filesystem::path assetFile, Configuration::GameConfig& config, std::string extra)
    : file(std::move(assetFile)), running(config), overrides(std::move(extra)) {
    // Stamped before reading, so a write that comes in between is noticed by the next Poll. A
    // parse error here is only kept, and `document` stays null.
    seen = Look();
    try {
        document = Configuration::AssetValue::Parse(Configuration::AssetValue::ReadFile(file), file.filename().string());
    } catch (const std::exception& e) {
        lastError = e.what();
    }
}

// nullopt stands for a file that cannot be looked at, so vanishing and coming back both count as
// changes.
std::optional<TuningReloader::Stamp> TuningReloader::Look() const {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return Stamp{time, size};
}

bool TuningReloader::Poll() {
    const std::optional<Stamp> now = Look();
    if (now == seen) return false;
    // Stored before the reload, whatever its outcome: a broken file is tried once and not at every
    // poll, and saving it again changes the stamp.
    seen = now;
    return Reload();
}

bool TuningReloader::Reload() {
    nlohmann::ordered_json fresh;
    try {
        fresh = Configuration::AssetValue::Parse(Configuration::AssetValue::ReadFile(file), file.filename().string());
    } catch (const std::exception& e) {
        lastError = e.what();
        Engine::Log::Warning("Tuning not reloaded: {}", lastError);
        return false;
    }
    return Apply(fresh);
}

bool TuningReloader::Apply(const nlohmann::ordered_json& edited) {
    const std::string fileName = file.filename().string();
    try {
        nlohmann::ordered_json json = edited;
        // Overrides win over the file, whole top-level keys at a time. Text that does not parse
        // gives a discarded value instead of an exception, and is then passed over.
        const nlohmann::json extra = nlohmann::json::parse(overrides, nullptr, false);
        if (extra.is_object())
            for (const auto& [key, value] : extra.items()) json[key] = value;
        // Checked as at start-up: every key, every range, every template name.
        Configuration::GameConfig fresh = Configuration::GameConfigLoader::Resolve(
            Configuration::GameConfigLoader::Parse(json.dump(), fileName), Content::CheckSkin);
        running.TakeValuesFrom(std::move(fresh));
    } catch (const std::exception& e) {
        lastError = e.what();
        Engine::Log::Warning("Tuning not applied: {}", lastError);
        return false;
    }
    // Kept without the overrides, so the overlay shows the asset's own values. Nothing is written
    // to disk; a later reload replaces edits with the file's contents.
    document = edited;
    lastError.clear();
    ++reloads;
    Engine::Log::Info("Tuning applied from {} ({} so far)", fileName, reloads);
    return true;
}

}  // namespace Quorvane::App
