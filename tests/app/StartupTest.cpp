// Start-up stops at a broken tuning asset or settings file with the loader's message (file, field,
// expectation) and a non-zero exit, before any window or profile is touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/Launcher.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"

namespace Quorvane::App::Testing {
namespace {

// A file that cannot be opened reads as an empty string, with no error, so the caller has to
// check: the broken-asset test asserts that the text is not empty before editing it.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the game
// is started on it. An existing file is overwritten.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

/// Runs the executable's start-up with `arguments` and gives its exit code and error output.
int RunGame(std::vector<std::string> arguments, std::string& errors) {
    // Inserted before any pointer is taken, since growing the vector may move its strings.
    arguments.insert(arguments.begin(), "quorvane");
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which therefore must stay unchanged until
    // the run returns.
    for (std::string& a : arguments) argv.push_back(a.data());
    // `argv[argc]` is null, as for a real `main`; the count passed below leaves it out.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    const int code = RunQuorvane(static_cast<int>(arguments.size()), argv.data());
    errors = ::testing::internal::GetCapturedStderr();
    // The runs share one process, so the paths of this one are dropped before the next names its
    // own data folder.
    Engine::UserPaths::Reset();
    return code;
}

/// The preference store somewhere under `folder`, or an empty path.
std::filesystem::path FindStore(const std::filesystem::path& folder) {
    // The whole tree is searched, so the tests need not know the store's subfolder. `folder`
    // itself must exist, or the iterator throws.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == Engine::PreferenceStore::DefaultFileName) return entry.path();
    return {};
}

struct Broken {
    const char* name;
    // Has to be one of the two names the test copies, or nothing gets broken.
    const char* file;
    /// Replaces the first match of `pattern` in the real file.
    const char* pattern;
    // Empty cuts the match out.
    const char* replacement;
    /// What the message must say.
    const char* expected;
};

TEST(StartupTest, ABrokenAssetStopsStartUpWithTheLoadersMessage) {
    // The second case turns the opening `{` into `{{`, which no JSON parser takes, and expects
    // only the file's name. The third pattern takes the trailing comma too, so the rest stays
    // valid JSON and just the field is missing.
    const Broken cases[] = {
        {"a value out of range", "game_config.json", R"("fieldSize": *\d+)", R"("fieldSize": 0)",
         "game_config.json: /fieldSize = 0 (must be from 1 to 100)"},
        {"not JSON", "game_config.json", R"(^\{)", "{{", "game_config.json"},
        {"a settings field missing", "settings.json", R"("storePageLink": *"[^"]*",)", "", "settings.json: /storePageLink"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so a store left by one cannot fail the next.
        TemporaryFolder assets, data;
        for (const char* name : {"game_config.json", "settings.json"}) {
            std::string text = ReadText(SourceDir() / "assets" / name);
            ASSERT_FALSE(text.empty());
            if (std::string(name) == c.file) {
                const std::string broken = std::regex_replace(text, std::regex(c.pattern), c.replacement,
                                                              std::regex_constants::format_first_only);
                // An asset reworded so that the pattern misses would otherwise be started
                // unbroken.
                ASSERT_NE(broken, text) << "the pattern did not match";
                text = broken;
            }
            WriteText(assets.Path() / name, text);
        }

        std::string errors;
        const int code = RunGame({"--headless", "--frames", "10", "--assets", assets.Path().string(), "--data-dir",
                              data.Path().string()},
                             errors);
        EXPECT_NE(code, 0);
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
        EXPECT_TRUE(FindStore(data.Path()).empty()) << "the profile was opened";
    }
}

TEST(StartupTest, TheRealAssetsStartAHeadlessGameThatKeepsItsProfile) {
    TemporaryFolder data;
    std::string errors;
    const int code = RunGame({"--headless", "--autopilot", "--frames", "300", "--seed", "3", "--data-dir",
                          data.Path().string(), "--log-level", "warning"},
                         errors);
    EXPECT_EQ(code, 0) << errors;
    // The match started on the profile kept in the data folder, and was counted there.
    const std::filesystem::path file = FindStore(data.Path());
    ASSERT_FALSE(file.empty());
    Engine::PreferenceStore store(file);
    // Compared as text, so it relies on JSON written without spaces. The folder began empty, so
    // one match counts to 1.
    EXPECT_NE(store.Get("PlayerData").find("\"MatchesCount\":1"), std::string::npos) << store.Get("PlayerData");
}

/// The samples of a 16-bit PCM wave file as the game writes it, with its rate and channels.
struct Wave {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

// Reads fixed offsets of a plain 44-byte header. A short or untagged file gives an empty `Wave`
// with rate 0, which fails the caller's checks.
Wave ReadWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wave;
    // Low byte first, through `unsigned char` so that bytes from 0x80 up do not turn negative:
    // 0x80, 0xBB gives 0xBB80 = 48000.
    auto u16 = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    wave.channels = u16(22);
    wave.rate = static_cast<int>(u32(24));
    const std::uint32_t dataBytes = u32(40);
    // The header's size is capped by the bytes really there, so the copy below cannot run past the
    // end; an odd last byte is dropped.
    wave.samples.resize(std::min<std::size_t>(dataBytes, bytes.size() - 44) / 2);
    std::memcpy(wave.samples.data(), bytes.data() + 44, wave.samples.size() * 2);
    return wave;
}

TEST(StartupTest, AudioOutWritesTheHeadlessGamesMixToAWaveFile) {
    TemporaryFolder data;
    const std::filesystem::path file = data.Path() / "mix.wav";
    std::string errors;
    // Ten seconds of the autopilot's first match: engines, tiles, jumps.
    const int code = RunGame({"--headless", "--autopilot", "--frames", "600", "--seed", "2", "--data-dir",
                              data.Path().string(), "--audio-out", file.string(), "--log-level", "warning"},
                             errors);
    ASSERT_EQ(code, 0) << errors;
    const Wave wave = ReadWave(file);
    EXPECT_EQ(wave.rate, 48000);
    EXPECT_EQ(wave.channels, 2);
    // 600 frames at 60 a second are 10 s, or 960000 samples at 48000 x 2; the tolerance is three
    // frames.
    EXPECT_NEAR(static_cast<double>(wave.samples.size()) / (wave.rate * wave.channels), 10.0, 0.05);
    int peak = 0;
    // Taken as `int`, where -32768 has a positive counterpart.
    for (std::int16_t sample : wave.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 1000) << "the mix is silent";

    // The parent folder does not exist, so the wave file cannot be created.
    const int failed = RunGame({"--headless", "--frames", "10", "--data-dir", data.Path().string(), "--audio-out",
                                (data.Path() / "no-such-folder" / "mix.wav").string(), "--log-level", "warning"},
                               errors);
    EXPECT_EQ(failed, 1);
    EXPECT_NE(errors.find("cannot write the sound"), std::string::npos) << errors;
}

}  // namespace
}  // namespace Quorvane::App::Testing
