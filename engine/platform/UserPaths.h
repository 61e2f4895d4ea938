#pragma once

#include <filesystem>
#include <optional>

/// The user's folders for settings, saved data and logs. On Linux they follow the XDG base
/// directory rules: $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_STATE_HOME, each with "quorvane"
/// appended, defaulting to ~/.config, ~/.local/share and ~/.local/state. A variable that is unset,
/// empty or not an absolute path is ignored. With a data folder from the command line, all three
/// live under it instead. Configure at start-up, before other threads run; the getters only read.
namespace Engine::UserPaths {

/// Sets (or, with nullopt, clears) the one folder that holds everything: DIR/config, DIR/data and
/// DIR/state. A relative DIR is taken from the current folder now. Throws std::invalid_argument
/// for an empty path.
void Configure(std::optional<std::filesystem::path> dataDir);
/// Forgets Configure; tests use it.
void Reset();

/// Settings.
std::filesystem::path ConfigDir();
/// Saved data (the profile store).
std::filesystem::path DataDir();
/// Logs and other state worth keeping between runs but not worth backing up.
std::filesystem::path StateDir();

/// The user's home folder: $HOME when set and not empty, else the password database's entry.
/// Throws std::runtime_error when neither gives one.
std::filesystem::path HomeDir();

/// Creates `folder` and any missing parents (new ones readable by the user only, 0700) and
/// returns it. Throws std::runtime_error naming the folder when it cannot be created or when
/// something other than a folder is in the way.
const std::filesystem::path& EnsureExists(const std::filesystem::path& folder);

}  // namespace Engine::UserPaths
