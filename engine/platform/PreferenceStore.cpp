#include "engine/platform/PreferenceStore.h"

#include <string>
#include <utility>

#include <sqlite3.h>

#include "engine/platform/UserPaths.h"

namespace Engine {
namespace {

// Leaves a statement ready for its next use whichever way the caller leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: the text outlives the step that reads it, so SQLite need not copy it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

std::filesystem::path PreferenceStore::DefaultFile() { return UserPaths::DataDir() / DefaultFileName; }

std::unique_ptr<PreferenceStore> PreferenceStore::OpenDefault() {
    std::filesystem::path path = DefaultFile();
    UserPaths::EnsureExists(path.parent_path());
    return std::make_unique<PreferenceStore>(std::move(path));
}

PreferenceStore::PreferenceStore(std::filesystem::path storeFile) : file(std::move(storeFile)) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw PreferenceStoreError("Cannot open the preference store \"" + file.string() + "\": " + reason);
    }
    try {
        sqlite3_extended_result_codes(db, 1);
        // A second copy of the game may hold the lock for a moment; wait rather than fail.
        sqlite3_busy_timeout(db, 5000);
        // SQLite silently falls back to read-only for a write-protected file; a store that cannot
        // keep what the player earns must not look like one that can.
        if (sqlite3_db_readonly(db, "main") == 1) Fail("the file is read-only");
        // The first statement reads the header, so a file that is not a database fails here.
        Execute("PRAGMA journal_mode=WAL");
        // FULL: each commit is synced to the disk before it returns, in either journal mode.
        Execute("PRAGMA synchronous=FULL");
        Execute("CREATE TABLE IF NOT EXISTS preferences ("
                "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
        // Writing the header page proves now, at start-up, that changes can be kept (a folder
        // that refuses the journal files would otherwise only fail at the first save).
        Execute("PRAGMA user_version=1");
        getStatement = Prepare("SELECT value FROM preferences WHERE key = ?1");
        setStatement = Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        deleteStatement = Prepare("DELETE FROM preferences WHERE key = ?1");
    } catch (...) {
        sqlite3_finalize(getStatement);
        sqlite3_finalize(setStatement);
        sqlite3_finalize(deleteStatement);
        sqlite3_close(db);
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    sqlite3_finalize(getStatement);
    sqlite3_finalize(setStatement);
    sqlite3_finalize(deleteStatement);
    sqlite3_close(db);
}

std::string PreferenceStore::Get(std::string_view key, std::string_view defaultValue) const {
    StatementUse use(getStatement);
    if (BindText(getStatement, 1, key) != SQLITE_OK) Fail("cannot read a key");
    const int step = sqlite3_step(getStatement);
    if (step == SQLITE_DONE) return std::string(defaultValue);
    if (step != SQLITE_ROW) Fail("cannot read a key");
    const auto* text = static_cast<const char*>(sqlite3_column_blob(getStatement, 0));
    const int size = sqlite3_column_bytes(getStatement, 0);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void PreferenceStore::Set(std::string_view key, std::string_view value) {
    StatementUse use(setStatement);
    if (BindText(setStatement, 1, key) != SQLITE_OK || BindText(setStatement, 2, value) != SQLITE_OK)
        Fail("cannot write a key");
    if (sqlite3_step(setStatement) != SQLITE_DONE) Fail("cannot write a key");
}

bool PreferenceStore::Has(std::string_view key) const {
    StatementUse use(getStatement);
    if (BindText(getStatement, 1, key) != SQLITE_OK) Fail("cannot read a key");
    const int step = sqlite3_step(getStatement);
    if (step != SQLITE_ROW && step != SQLITE_DONE) Fail("cannot read a key");
    return step == SQLITE_ROW;
}

bool PreferenceStore::Delete(std::string_view key) {
    StatementUse use(deleteStatement);
    if (BindText(deleteStatement, 1, key) != SQLITE_OK) Fail("cannot delete a key");
    if (sqlite3_step(deleteStatement) != SQLITE_DONE) Fail("cannot delete a key");
    return sqlite3_changes(db) > 0;
}

void PreferenceStore::Fail(std::string_view what) const {
    std::string message = "Preference store \"" + file.string() + "\": " + std::string(what);
    if (db && sqlite3_errcode(db) != SQLITE_OK) message += std::string(" (") + sqlite3_errmsg(db) + ")";
    throw PreferenceStoreError(message);
}

sqlite3_stmt* PreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        Fail("the file holds a table of another shape or cannot be read");
    return statement;
}

void PreferenceStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string reason = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw PreferenceStoreError("Cannot open the preference store \"" + file.string() + "\": " + reason);
    }
}

}  // namespace Engine
