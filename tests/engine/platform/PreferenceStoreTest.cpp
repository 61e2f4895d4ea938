/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through one store object and
 * reading the same path through a later one. The fixture makes a temporary folder before the test
 * body and removes it afterwards. The failure cases first spoil the path with a small function,
 * then expect the constructor to throw an error that names the file. One test writes from a forked
 * child that kills itself, so what the parent reads back must have come from the file and not from
 * memory.
 */
#include "engine/platform/PreferenceStore.h"

#include <csignal>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/UserPaths.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time apart, and the test name does
        // the same for tests within one run.
        folder = fs::temp_directory_path() /
                 ("quorvane-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a killed run with the same process id may have left, since such a run never
        // reaches TearDown.
        fs::remove_all(folder);
        // A parameterised test's name contains a slash, so its folder is two levels deep and the
        // missing parent must be created too.
        fs::create_directories(folder);
        file = folder / "preferences.sqlite3";
    }
    void TearDown() override {
        // Drops the root that the default-location test configures; it is static state and would
        // otherwise carry over into later tests.
        UserPaths::Reset();
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PreferenceStoreTest, GetSetHasDeleteAndReopen) {
    {
        // The inner block ends this store's life before the same file is opened again below.
        PreferenceStore store(file);
        EXPECT_FALSE(store.Has("PlayerData"));
        EXPECT_EQ(store.Get("PlayerData"), "");
        EXPECT_EQ(store.Get("PlayerData", "fallback"), "fallback");

        store.Set("PlayerData", "{\"a\":1}");
        store.Set("Other", "");
        EXPECT_TRUE(store.Has("PlayerData"));
        EXPECT_TRUE(store.Has("Other"));
        EXPECT_EQ(store.Get("Other", "fallback"), "") << "an empty text is a value, not an absent key";

        store.Set("PlayerData", "{\"a\":2}");
        EXPECT_EQ(store.Get("PlayerData"), "{\"a\":2}");

        // The result tells whether a key was there to remove: true the first time, false once it
        // is gone.
        EXPECT_TRUE(store.Delete("Other"));
        EXPECT_FALSE(store.Delete("Other"));
        EXPECT_FALSE(store.Has("Other"));
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.Get("PlayerData"), "{\"a\":2}");
    EXPECT_FALSE(reopened.Has("Other"));
}

// Keys and values are bound, never spliced into SQL: quotes, SQL and odd bytes come back as given.
TEST_F(PreferenceStoreTest, KeysAndValuesAreKeptByteForByte) {
    PreferenceStore store(file);
    const std::string hostile = "x'); DROP TABLE preferences; --";
    // The length is given because a plain C string would stop at the NUL and leave only "a".
    const std::string withNul("a\0b", 3);
    const std::string unicode = "Björnstar 疾风侠 빠른 바퀴";
    // Two mebibytes, far more than the largest SQLite page holds, so the value has to span many
    // pages.
    const std::string large(2 * 1024 * 1024, 'q');

    store.Set(hostile, hostile);
    store.Set("nul", withNul);
    store.Set(unicode, unicode);
    store.Set("large", large);

    EXPECT_EQ(store.Get(hostile), hostile);
    EXPECT_EQ(store.Get("nul"), withNul);
    EXPECT_EQ(store.Get(unicode), unicode);
    EXPECT_EQ(store.Get("large"), large);
    // Had the quote in the first key ended an SQL literal, the stored key would have been just
    // "x".
    EXPECT_FALSE(store.Has("x"));
}

// A set that returned is on the disk: a child sets values and is killed with SIGKILL at once,
// before any destructor, flush or exit handler can run.
TEST_F(PreferenceStoreTest, SetSurvivesKillRightAfterItReturns) {
    // The store is opened in the child only, because an SQLite connection must not be carried
    // across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(file);
        for (int i = 0; i < 50; ++i) store.Set("key" + std::to_string(i), "value" + std::to_string(i));
        store.Set("PlayerData", "last write");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);  // not reached
    }
    int status = 0;
    // Waiting until the child is gone also means that it no longer holds a lock on the file when
    // the parent opens it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the signal, not exit";
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.Get("PlayerData"), "last write");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(reopened.Get("key" + std::to_string(i)), "value" + std::to_string(i));
}

// The prepare function runs after SetUp, so it can rely on the folder being there, and before the
// store is opened. The reason is a part of the expected message, not the whole of it.
struct OpenFailureCase {
    const char* name;
    void (*prepare)(const fs::path& file);
    const char* reason;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// the struct. The missing-folder case also fixes that the constructor does not create the parent
// folder itself.
const OpenFailureCase OpenFailures[] = {
    {"NotADatabase", [](const fs::path& file) { WriteText(file, std::string(4096, 'x')); }, "not a database"},
    {"FolderMissing", [](const fs::path& file) { fs::remove_all(file.parent_path()); }, "unable to open"},
    {"PathIsAFolder", [](const fs::path& file) { fs::create_directories(file); }, "unable to open"},
    {"OtherTableShape",
     [](const fs::path& file) {
         // Another program's table under our name: it must not be taken for ours.
         sqlite3* db = nullptr;
         // This makes a valid database with the expected table name but a single integer column,
         // so opening gets past the file format and must fail on the columns.
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE preferences (k INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     "another shape"},
};

// Uses WithParamInterface and not TestWithParam, because the latter would bring in a second
// ::testing::Test base beside the fixture's.
class PreferenceStoreOpenFailureTest : public PreferenceStoreTest,
                                       public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(PreferenceStoreOpenFailureTest, IsAClearErrorNamingThePath) {
    GetParam().prepare(file);
    // The message is needed, so the error is caught by hand; an exception of another type escapes
    // and GoogleTest reports it as a failure.
    try {
        PreferenceStore store(file);
        FAIL() << "opening must fail";
    } catch (const PreferenceStoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreOpenFailureTest, ::testing::ValuesIn(OpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ReadOnlyFileIsRefused) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its mode changes.
    PreferenceStore(file).Set("PlayerData", "kept");
    ::chmod(file.c_str(), 0400);
    if (::geteuid() == 0) {
        // The superuser writes through any permission, so the store is rightly writable here.
        PreferenceStore store(file);
        EXPECT_EQ(store.Get("PlayerData"), "kept");
        return;
    }
    EXPECT_THROW(PreferenceStore store(file), PreferenceStoreError);
}

// Neither "root" nor "data" exists beforehand, so the default store can open only if the folders
// are created on the way.
TEST_F(PreferenceStoreTest, OpenDefaultLivesInTheDataFolder) {
    UserPaths::Configure(folder / "root");
    auto store = PreferenceStore::OpenDefault();
    EXPECT_EQ(store->File(), folder / "root" / "data" / PreferenceStore::DefaultFileName);
    store->Set("k", "v");
    EXPECT_TRUE(fs::exists(store->File()));
}

}  // namespace
}  // namespace Engine
