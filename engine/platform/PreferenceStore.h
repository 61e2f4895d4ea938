#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

/// Raised when the preference store cannot be opened, read or written. The message names the
/// store's file and says what went wrong.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The player's key-value preferences: texts under text keys, kept in one SQLite file.
///
/// Every `Set` and `Delete` is its own transaction, written through to the disk before it
/// returns (write-ahead log with full synchronisation, or a rollback journal when the file system
/// cannot hold a write-ahead log), so a change that returned survives a crash or a power loss
/// right after it. Keys and values only ever reach SQLite as bound parameters.
///
/// Main thread only. Open it once at start-up; failing to open is an exception, never an empty
/// store that would silently replace the player's data.
class PreferenceStore {
public:
    /// The file name of the store inside the user's data folder.
    static constexpr std::string_view DefaultFileName = "preferences.sqlite3";

    /// `DefaultFileName` in `UserPaths::DataDir()`.
    static std::filesystem::path DefaultFile();
    /// Opens (creating when needed) the store at `DefaultFile()`, creating the data folder first.
    /// Throws PreferenceStoreError (or std::runtime_error from the folder) naming the path.
    static std::unique_ptr<PreferenceStore> OpenDefault();

    /// Opens the store at `file`, creating an empty one when there is none. The folder must exist.
    /// Throws PreferenceStoreError naming `file` when it cannot be opened for writing, is not a
    /// database, or holds a table of another shape.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& File() const { return file; }

    /// The text stored under `key`, or `defaultValue` when the key is absent.
    std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores `value` under `key`, replacing what was there. Durable once it returns.
    void Set(std::string_view key, std::string_view value);
    bool Has(std::string_view key) const;
    /// Removes `key`; returns false when it was not there.
    bool Delete(std::string_view key);

private:
    [[noreturn]] void Fail(std::string_view what) const;
    sqlite3_stmt* Prepare(const char* sql);
    void Execute(const char* sql);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
};

}  // namespace Engine
