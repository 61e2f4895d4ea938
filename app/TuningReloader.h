#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvane::Configuration {
class GameConfig;
}

namespace Quorvane::App {

/// Live tuning (the developer build's overlay): watches the tuning asset on disk and puts a
/// changed file, or a value edited in the overlay, on the running configuration, checked exactly
/// as at start-up. A broken edit is kept out: the running values stay and `LastError()` names the
/// file, the field and what was expected. The lists of skins, trails, levels and missions stay
/// the running ones (see `GameConfig::TakeValuesFrom`). Main thread only.
class TuningReloader {
public:
    /// `running` is the configuration the game plays with, loaded from `file` with `overrides`
    /// (a JSON object) put over it; it must outlive the reloader.
    TuningReloader(std::filesystem::path file, Configuration::GameConfig& running, std::string overrides = "{}");

    /// Reloads when the file changed since the last look (by time and size); true when the
    /// running values changed.
    bool Poll();
    /// Reads the file now and applies it when it passes; false (and `LastError()`) when not.
    bool Reload();
    /// Applies `document` (the asset as JSON, e.g. with a value edited) when it passes.
    bool Apply(const nlohmann::ordered_json& document);

    /// The asset as last read or applied, for the overlay to show and edit.
    const nlohmann::ordered_json& Document() const { return document; }
    /// Why the last reload or edit was refused; empty after one that passed.
    const std::string& LastError() const { return lastError; }
    int Reloads() const { return reloads; }
    const std::filesystem::path& File() const { return file; }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    std::optional<Stamp> Look() const;

    std::filesystem::path file;
    Configuration::GameConfig& running;
    std::string overrides;
    nlohmann::ordered_json document;
    std::optional<Stamp> seen;
    std::string lastError;
    int reloads = 0;
};

}  // namespace Quorvane::App
