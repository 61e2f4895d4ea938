/*
 * Checks where the configuration, data and state folders are placed, by changing the environment
 * and comparing the returned paths. A root given to Configure wins over the XDG variables, an
 * absolute XDG variable wins over the home folder, and the user database stands in for a missing
 * HOME. Environment and root belong to the whole process, so the fixture starts from a known state
 * and puts the variables back afterwards. The last tests create real folders under a scratch path.
 */
#include "engine/platform/UserPaths.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A test that changes a further variable must add it here, or its value leaks into later tests.
const char* const Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};

class UserPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to the empty string, so
            // that TearDown can unset it again. The value is copied because the pointer from
            // getenv may not outlive a change to the environment.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", "/home/tester", 1);
        UserPaths::Reset();
        // The path is only chosen and emptied here; a test that needs the folder creates it.
        scratch = fs::temp_directory_path() /
                  ("quorvane-userpaths-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
    }

    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        UserPaths::Reset();
        fs::remove_all(scratch);
    }

    // Gives the nine permission bits, or 0 when the path cannot be read, so a missing folder fails
    // a comparison with 0700.
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 0777u;
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    fs::path scratch;
};

struct XdgCase {
    const char* variable;
    fs::path (*getter)();
    const char* homeDefault;
};

const XdgCase XdgCases[] = {
    {"XDG_CONFIG_HOME", &UserPaths::ConfigDir, "/home/tester/.config/quorvane"},
    {"XDG_DATA_HOME", &UserPaths::DataDir, "/home/tester/.local/share/quorvane"},
    {"XDG_STATE_HOME", &UserPaths::StateDir, "/home/tester/.local/state/quorvane"},
};

TEST_F(UserPathsTest, XdgVariablesAreUsedOnlyWhenAbsolute) {
    struct ValueCase {
        std::optional<std::string> value;
        bool used;
    };
    const ValueCase values[] = {
        {std::nullopt, false},
        {std::string(""), false},
        {std::string("relative/dir"), false},
        {std::string("./here"), false},
        {std::string("/xdg/base"), true},
    };
    // The getter is called after each change of its variable, so a path remembered from an earlier
    // call would fail here. With XDG_DATA_HOME set to "relative/dir", for example, the result must
    // be /home/tester/.local/share/quorvane.
    for (const XdgCase& xdg : XdgCases) {
        for (const ValueCase& v : values) {
            SCOPED_TRACE(std::string(xdg.variable) + "=" + v.value.value_or("(unset)"));
            if (v.value) {
                ::setenv(xdg.variable, v.value->c_str(), 1);
            } else {
                ::unsetenv(xdg.variable);
            }
            const fs::path expected =
                v.used ? fs::path(*v.value) / "quorvane" : fs::path(xdg.homeDefault);
            EXPECT_EQ(xdg.getter(), expected);
        }
        ::unsetenv(xdg.variable);
    }
}

// Three different bases make a getter that reads a neighbour's variable show up.
TEST_F(UserPathsTest, EachFolderReadsItsOwnVariable) {
    ::setenv("XDG_CONFIG_HOME", "/c", 1);
    ::setenv("XDG_DATA_HOME", "/d", 1);
    ::setenv("XDG_STATE_HOME", "/s", 1);
    EXPECT_EQ(UserPaths::ConfigDir(), fs::path("/c/quorvane"));
    EXPECT_EQ(UserPaths::DataDir(), fs::path("/d/quorvane"));
    EXPECT_EQ(UserPaths::StateDir(), fs::path("/s/quorvane"));
}

TEST_F(UserPathsTest, DataDirHoldsEverythingAndOverridesXdg) {
    ::setenv("XDG_CONFIG_HOME", "/c", 1);
    ::setenv("XDG_DATA_HOME", "/d", 1);
    ::setenv("XDG_STATE_HOME", "/s", 1);
    // Under a configured root the folders sit directly inside it, with no "quorvane" level as in
    // the XDG paths.
    UserPaths::Configure(fs::path("/games/run1"));
    EXPECT_EQ(UserPaths::ConfigDir(), fs::path("/games/run1/config"));
    EXPECT_EQ(UserPaths::DataDir(), fs::path("/games/run1/data"));
    EXPECT_EQ(UserPaths::StateDir(), fs::path("/games/run1/state"));

    UserPaths::Reset();
    EXPECT_EQ(UserPaths::DataDir(), fs::path("/d/quorvane"));
    UserPaths::Configure(fs::path("/games/run1"));
    // Passing nullopt has the same effect as Reset: the XDG variables, still set, count again.
    UserPaths::Configure(std::nullopt);
    EXPECT_EQ(UserPaths::ConfigDir(), fs::path("/c/quorvane"));
}

TEST_F(UserPathsTest, RelativeDataDirIsFixedAgainstTheCurrentFolder) {
    // The ".." cancels "saves" in the text of the path, so the data folder is run2/data under the
    // current folder and "saves" need not exist.
    UserPaths::Configure(fs::path("saves/../run2"));
    EXPECT_EQ(UserPaths::DataDir(), (fs::current_path() / "run2" / "data").lexically_normal());
    EXPECT_TRUE(UserPaths::ConfigDir().is_absolute());
    // An empty path is refused and not taken to mean the current folder.
    EXPECT_THROW(UserPaths::Configure(fs::path()), std::invalid_argument);
}

TEST_F(UserPathsTest, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
    ::unsetenv("HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UserPaths::HomeDir(), fs::path(entry->pw_dir));
    EXPECT_EQ(UserPaths::ConfigDir(), fs::path(entry->pw_dir) / ".config" / "quorvane");

    ::setenv("HOME", "", 1);
    // An empty HOME counts as a missing one; used as it stands, it would give a relative path.
    EXPECT_EQ(UserPaths::HomeDir(), fs::path(entry->pw_dir));
}

TEST_F(UserPathsTest, EnsureExistsCreatesPrivateFoldersAndLeavesExistingOnesAlone) {
    // Under this mask an ordinary mkdir gives 0755, so the 0700 expected below must come from
    // EnsureExists and not from the caller's environment.
    const mode_t oldMask = ::umask(022);
    fs::create_directories(scratch);
    // The existing folder gets a mode other than 0700, so that tightening it by mistake would
    // show.
    fs::permissions(scratch, fs::perms(0755));
    const fs::path nested = scratch / "a" / "b" / "c";
    EXPECT_EQ(UserPaths::EnsureExists(nested), nested);
    ::umask(oldMask);

    EXPECT_TRUE(fs::is_directory(nested));
    // The folders made on the way must be private too, not just the last one.
    EXPECT_EQ(Mode(scratch / "a"), 0700u);
    EXPECT_EQ(Mode(nested), 0700u);
    EXPECT_EQ(Mode(scratch), 0755u);
    EXPECT_NO_THROW(UserPaths::EnsureExists(nested));
    // Joining with an empty name adds a trailing slash, and the last component is then empty; such
    // a path must still count as existing.
    EXPECT_NO_THROW(UserPaths::EnsureExists(scratch / "a" / "b" / "c" / ""));
}

TEST_F(UserPathsTest, EnsureExistsNamesTheFolderItCannotCreate) {
    fs::create_directories(scratch);
    const fs::path file = scratch / "taken";
    std::ofstream(file) << "not a folder";

    // Covers a file standing at the target itself and a file standing where a parent folder is
    // needed. ADD_FAILURE lets the loop go on to the second case.
    for (const fs::path& target : {file, file / "inside"}) {
        try {
            UserPaths::EnsureExists(target);
            ADD_FAILURE() << "no error for " << target;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace Engine
