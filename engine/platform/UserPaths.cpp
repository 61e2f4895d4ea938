/*
 * Works out the per-user folders from one process-wide setting and the environment, and creates
 * folders on request. The three folder getters go through Resolve, which prefers the root stored
 * by Configure and otherwise takes an XDG variable or a default below HomeDir. Only that root is
 * kept between calls, so the environment is read again whenever it is needed. The getters merely
 * compute a path; a caller that needs the folder on disk passes it to EnsureExists.
 */
#include "engine/platform/UserPaths.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Engine::UserPaths {
namespace {

// Added only below the XDG base folders, which other programs share; a configured root is used
// without it.
constexpr const char* AppFolder = "quorvane";

// Being a function-local static, the root is constructed on first use, whatever the order of
// static initialisation. No lock guards the reference, so Configure and Reset must not run beside
// a getter.
std::optional<std::filesystem::path>& ConfiguredRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

// XDG: a base directory variable counts only when it holds an absolute path.
std::optional<std::filesystem::path> XdgVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path BaseDir(const char* variable, const char* homeRelativeDefault) {
    if (auto fromVariable = XdgVariable(variable)) return *fromVariable;
    return HomeDir() / homeRelativeDefault;
}

// With the root /tmp/q, ConfigDir gives /tmp/q/config and never looks for a home folder, so it
// works for a user without one. With no root and XDG_CONFIG_HOME=/x it gives /x/quorvane.
std::filesystem::path Resolve(const char* dataDirSub, const char* variable,
                              const char* homeRelativeDefault) {
    if (const auto& root = ConfiguredRoot()) return *root / dataDirSub;
    return BaseDir(variable, homeRelativeDefault) / AppFolder;
}

}  // namespace

void Configure(std::optional<std::filesystem::path> dataDir) {
    if (!dataDir) {
        ConfiguredRoot().reset();
        return;
    }
    if (dataDir->empty()) throw std::invalid_argument("The data folder must not be an empty path");
    // Made absolute now, so a later change of the current folder does not move the data. The
    // clean-up is purely textual: "a/../q" becomes "q" without looking at symbolic links.
    ConfiguredRoot() = std::filesystem::absolute(*dataDir).lexically_normal();
}

void Reset() { ConfiguredRoot().reset(); }

std::filesystem::path ConfigDir() { return Resolve("config", "XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DataDir() { return Resolve("data", "XDG_DATA_HOME", ".local/share"); }

std::filesystem::path StateDir() { return Resolve("state", "XDG_STATE_HOME", ".local/state"); }

std::filesystem::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home);

    // The suggested size is only a hint and may be -1, hence the fallback here and the growing
    // buffer below.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // getpwuid_r returns its error instead of setting errno. A user without an entry gives 0 with
    // `found` still null, so both are tested afterwards.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        throw std::runtime_error("Cannot find the home folder: HOME is not set and the user has no "
                                 "entry in the password database");
    }
    // pw_dir points into `buffer`; the path copies the text before the buffer is freed.
    return std::filesystem::path(found->pw_dir);
}

const std::filesystem::path& EnsureExists(const std::filesystem::path& folder) {
    if (folder.empty()) throw std::runtime_error("Cannot create a folder with an empty path");
    // Walk down from the root so that each folder we make gets 0700, which
    // std::filesystem::create_directories cannot ask for.
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // The root itself is never created, and a trailing slash yields an empty last part.
        if (part == partial.root_path() || part == partial.root_name() || part.empty()) continue;
        // EEXIST is also reported for a plain file; the check after the loop catches one at the
        // end of the path. Folders that already exist keep their permissions.
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // Saved at once, because the is_directory call below may change errno.
        const std::error_code mkdirError(errno, std::generic_category());
        // Some file systems report an existing folder with another error (read-only mounts).
        std::error_code ignored;
        if (std::filesystem::is_directory(partial, ignored)) continue;
        throw std::runtime_error("Cannot create the folder \"" + folder.string() + "\": " +
                                 mkdirError.message() + " (at \"" + partial.string() + "\")");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw std::runtime_error("Cannot create the folder \"" + folder.string() +
                                 "\": something other than a folder is in the way");
    }
    return folder;
}

}  // namespace Engine::UserPaths
