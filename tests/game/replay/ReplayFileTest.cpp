#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "game/replay/ReplayFile.h"

namespace Quorvane::Replay {
namespace {

/// Two stretches with a bit of everything the format codes differently: regular runs, a frame
/// off the beat, a paused frame, repeated and new turns, taps in steps and frames, every action.
ReplayFile Sample() {
    ReplayFile file;
    file.ConfigHash = 0x1234abcd5678ef00ull;
    file.ConfigOverrides = R"({"fieldSize":7})";
    file.FrameStep = 1.0 / 60.0;
    file.Prelude = {{0.0, false}, {0.25, true}};
    ReplayMatch menu;
    menu.LevelBlock = 0;
    menu.Skin = "CarRed";
    menu.Frames = {{0.0, false}, {1.0 / 60.0, false}};
    menu.Actions = {{2, ActionKind::SetSkin, "CarBlue"}, {2, ActionKind::SetTrail, "TrailStars"}};
    menu.Checks = {{1, 42}};
    file.Matches.push_back(menu);

    ReplayMatch match;
    match.Seed = {1, 2, 3, 4};
    match.LevelBlock = 1;
    match.CurrentLevel = 11;
    match.MatchesCount = 3;
    match.Skin = "CarBlue";
    match.Trail = "TrailStars";
    match.Bots = 5;
    match.TargetSpawnFieldPercent = 0.625f;
    match.Place = 2;
    match.SetupBeforeUpdate = true;
    double now = 10.0;
    for (int i = 0; i < 120; ++i) {
        match.Frames.push_back({now, i == 50});
        now += i == 70 ? 0.031 : file.FrameStep;
    }
    match.Actions = {{3, ActionKind::SetupBots, {}}, {3, ActionKind::GiveGloves, {}}, {3, ActionKind::GiveRocket, {}},
                     {4, ActionKind::Start, {}},     {119, ActionKind::Leave, {}, true}};
    match.StepInputs = {{5, InputKind::Turn, 0.5f},  {6, InputKind::Turn, 0.5f, true}, {7, InputKind::Turn, -1.0f},
                        {7, InputKind::Tap, 0.0f},   {9, InputKind::StopTurn, 0.0f}};
    match.FrameInputs = {{8, InputKind::Tap, 0.0f}};
    match.Checks = {{50, 0xfeedfacecafebeefull}, {100, 7}, {100, 8}};
    file.Matches.push_back(match);
    return file;
}

TEST(ReplayFileTest, EverythingComesBackAsItWasWritten) {
    const ReplayFile file = Sample();
    const std::string bytes = file.Encode();
    EXPECT_EQ(ReplayFile::Decode(bytes), file);
    // Regular frames cost a run, not eight bytes each: the 120 frames of the match fit in far
    // less than their clock readings would.
    EXPECT_LT(bytes.size(), 400u);
}

TEST(ReplayFileTest, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::string good = Sample().Encode();
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a picture", [](std::string) { return std::string("\x89PNG\r\n\x1a\n and so on"); }, "not a Quorvane replay"},
        {"empty", [](std::string) { return std::string(); }, "not a Quorvane replay"},
        {"a later version",
         [](std::string b) {
             b[8] = 2;
             return b;
         },
         "replay format version 2 (this game reads version 1)"},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "the replay ends early"},
        {"cut inside the header", [](std::string b) { return b.substr(0, 10); }, "the replay ends early"},
        {"a byte changed",
         [](std::string b) {
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x10);
             return b;
         },
         "the replay is damaged (its checksum does not match)"},
        {"bytes after its end", [](std::string b) { return b + "xx"; }, "the replay is damaged (bytes after its end)"},
    };
    for (const Case& c : cases) {
        try {
            ReplayFile::Decode(c.damage(good));
            ADD_FAILURE() << c.name << ": was read";
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason) << c.name;
        }
    }
}

/// A payload written by hand, byte by byte as the format lays it out, in a right frame.
struct Payload {
    Payload& U8(std::uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    /// `size` bytes (at most 8) of `v`, the lowest first.
    Payload& Fixed(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    /// A seed of four zero words.
    Payload& NoSeed() { return Fixed(0, 8).Fixed(0, 8).Fixed(0, 8).Fixed(0, 8); }
    Payload& Var(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) U8(static_cast<std::uint8_t>(v | 0x80));
        return U8(static_cast<std::uint8_t>(v));
    }
    Payload& Str(const std::string& s) {
        Var(s.size());
        bytes += s;
        return *this;
    }
    /// The tuning's hash and overrides, the frame length and a prelude of one frame, then
    /// `matches` stretches.
    static Payload Head(std::uint64_t matches) {
        Payload p;
        p.Fixed(0, 8).Str("{}").Fixed(std::bit_cast<std::uint64_t>(1.0 / 60.0), 8);
        p.Var(1).Fixed(0, 8).U8(0);
        p.Var(matches);
        return p;
    }
    /// A stretch without a match up to its frames: no seed, level block 0, level 1, no skin.
    Payload& StretchHead() {
        NoSeed().Fixed(0, 4).Fixed(1, 4).Fixed(0, 4).Str("").Str("");
        return Fixed(0, 4).Fixed(0, 4).Fixed(0, 4).U8(0);
    }
    std::string Framed() const {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        Payload file;
        file.bytes.assign(ReplayFile::Magic, 8);
        file.Fixed(ReplayFile::Version, 4).Fixed(bytes.size(), 4);
        file.bytes += bytes;
        file.Fixed(hash, 8);
        return file.bytes;
    }
    std::string bytes;
};

constexpr std::uint64_t Last64 = ~0ull;

/// A stretch with no frames or actions whose step inputs are taps at the given distances.
std::string TapsAt(std::initializer_list<std::uint64_t> distances) {
    Payload p = Payload::Head(1);
    p.StretchHead().Var(0).Str("").Var(0).Var(distances.size());
    for (const std::uint64_t distance : distances) p.Var(distance).U8(3);
    return p.Var(0).Var(0).Framed();
}

/// Hand-made payloads at the edges of the reader: what it takes must come back the same once
/// written again, what it refuses it refuses with the reason. A distance of 2^64 - 1 once came
/// round to a step behind the one before: the reader took it, the writer could not write it.
TEST(ReplayFileTest, HandMadePayloadsReadOnlyAsTheyCanBeWrittenAgain) {
    struct Case {
        const char* name;
        std::string file;
        const char* reason;  // nullptr: it is read
    };
    Payload frames = Payload::Head(1);
    frames.StretchHead().Var(2);
    {
        Payload run;
        run.U8(1).Fixed(0, 8).U8(0).Var(Last64);  // a frame written out, then a run of 2^64 - 1
        frames.Str(run.bytes).Var(0).Var(0).Var(0).Var(0);
    }
    Payload actions = Payload::Head(1);
    actions.StretchHead().Var(0).Str("").Var(2).Var(5).U8(3).Var(Last64).U8(4).Var(0).Var(0).Var(0);
    Payload checks = Payload::Head(1);
    checks.StretchHead().Var(0).Str("").Var(0).Var(0).Var(0).Var(2).Var(60).Fixed(1, 8).Var(Last64 - 59).Fixed(2, 8);
    Payload longName = Payload::Head(1);
    longName.NoSeed().Fixed(0, 4).Fixed(1, 4).Fixed(0, 4).Var(7).bytes += "CarRed";
    const Case cases[] = {
        {"an empty stretch", [] {
             Payload p = Payload::Head(1);
             p.StretchHead().Var(0).Str("").Var(0).Var(0).Var(0).Var(0);
             return p.Framed();
         }(), nullptr},
        {"taps in steps 391 and 391", TapsAt({391, 0}), nullptr},
        {"a tap in the last step there is", TapsAt({0xffffffffull}), nullptr},
        {"a tap in the step after the last", TapsAt({0x100000000ull}), "the replay is damaged (a step beyond the last)"},
        {"taps at 391, then 2^64 - 1 on (390)", TapsAt({391, Last64}), "the replay is damaged (a step beyond the last)"},
        {"taps at the last step, then one on", TapsAt({0xffffffffull, 1}), "the replay is damaged (a step beyond the last)"},
        {"an action 2^64 - 1 frames after frame 5", actions.Framed(), "the replay is damaged (a step beyond the last)"},
        {"a check 2^64 - 59 steps after step 60", checks.Framed(), "the replay is damaged (a step beyond the last)"},
        {"a run of 2^64 - 1 frames in a stretch of 2", frames.Framed(), "the replay is damaged (its frames do not add up)"},
        {"a skin name a byte past the payload's end", longName.Framed(), "the replay ends early"},
    };
    for (const Case& c : cases) {
        try {
            const ReplayFile file = ReplayFile::Decode(c.file);
            if (c.reason) {
                ADD_FAILURE() << c.name << ": was read";
                continue;
            }
            const std::string again = file.Encode();
            EXPECT_EQ(ReplayFile::Decode(again), file) << c.name;
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.reason ? c.reason : "(read)") << c.name;
        }
    }
}

TEST(ReplayFileTest, StepsThatGoBackAreNotWritten) {
    ReplayFile file = Sample();
    file.Matches.back().Checks = {{100, 7}, {99, 8}};
    try {
        (void)file.Encode();
        ADD_FAILURE() << "a replay whose checks go back was written";
    } catch (const ReplayError& e) {
        EXPECT_EQ(std::string(e.what()), "the replay cannot be written (its steps go back)");
    }
}

TEST(ReplayFileTest, FilesAreWrittenWholeAndRefusedWithTheirName) {
    std::random_device entropy;
    const auto folder = std::filesystem::temp_directory_path() / ("quorvane-replay-test-" + std::to_string(entropy()));
    std::filesystem::create_directories(folder);
    const ReplayFile file = Sample();
    file.Save(folder / "a.qvreplay");
    EXPECT_EQ(ReplayFile::Load(folder / "a.qvreplay"), file);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.qvreplay.part"));

    std::string bytes = file.Encode();
    bytes.resize(bytes.size() - 3);
    if (FILE* out = std::fopen((folder / "b.qvreplay").c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    for (const auto& [name, reason] : {std::pair{"b.qvreplay", "the replay ends early"}, std::pair{"none.qvreplay", "cannot be read"}}) {
        try {
            ReplayFile::Load(folder / name);
            ADD_FAILURE() << name << " was read";
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()), (folder / name).string() + ": " + reason);
        }
    }
    std::filesystem::remove_all(folder);
}

/// A folder of its own under the system's temporary folder, removed at the end.
struct TemporaryFolder {
    TemporaryFolder() {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() / ("quorvane-spool-test-" + std::to_string(entropy()));
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

/// A session's replays written a stretch at a time are the bytes of the whole file encoded at
/// once, with none, one or many stretches before the last, also once the spool has started over
/// on a shorter session than the one before (what the earlier one left past the end is not read).
TEST(ReplayFileTest, ASpooledReplayIsTheWholeFileEncodedAtOnce) {
    TemporaryFolder folder;
    const ReplayFile sample = Sample();
    ReplaySpool spool(folder.path);
    // Nothing of the spool is left in the folder to be cleaned up after a crash.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{40}, std::size_t{2}}) {
        ReplayFile whole = sample;
        whole.Matches.clear();
        spool.Reset(whole);
        for (std::size_t i = 0; i < before; ++i) {
            whole.Matches.push_back(sample.Matches[i % 2]);
            spool.Append(whole.Matches.back());
        }
        whole.Matches.push_back(sample.Matches[1]);
        EXPECT_EQ(spool.Stretches(), before);
        EXPECT_EQ(spool.Encode(whole.Last()), whole.Encode()) << before << " before";
        spool.Save(folder.path / "a.qvreplay", whole.Last());
        EXPECT_EQ(ReplayFile::Load(folder.path / "a.qvreplay"), whole) << before << " before";
    }
    EXPECT_EQ(std::vector(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()).size(), 1u)
        << "only a.qvreplay";
}

TEST(ReplayFileTest, ASpoolWithoutAFolderWritesNoReplayAndSaysWhy) {
    TemporaryFolder folder;
    ReplaySpool spool(folder.path / "gone");
    ReplayFile file = Sample();
    spool.Reset(file);
    spool.Append(file.Matches[0]);
    try {
        spool.Save(folder.path / "a.qvreplay", file.Last());
        ADD_FAILURE() << "a replay without its earlier stretches was written";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("no spool for the session's replays can be made in"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

/// The sample with its first `stretches` stretches (1 or 2): a replay of match 1 or 2 of a session.
ReplayFile SampleOf(std::size_t stretches) {
    ReplayFile file = Sample();
    file.Matches.resize(stretches);
    return file;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void RefuseLinks(const std::filesystem::path&, const std::filesystem::path&, std::error_code& error) {
    error = std::make_error_code(std::errc::operation_not_permitted);
}

struct SameAsCase {
    const char* name;
    LinkFile link;
    SameAs expected;
};

class ReplaySameAsTest : public ::testing::TestWithParam<SameAsCase> {};

/// The game's match ends: each match's file is written, then made the last replay; the numbered
/// files are pruned later. The last replay is the newest match's, whole, whether the folder takes
/// links or only copies.
TEST_P(ReplaySameAsTest, TheLastReplayIsTheNewestMatchsAndOutlivesItsPruning) {
    TemporaryFolder folder;
    const auto last = folder.path / "last.qvreplay";
    for (const std::size_t match : {std::size_t{1}, std::size_t{2}}) {
        const auto numbered = folder.path / ("match-0000" + std::to_string(match) + ".qvreplay");
        SampleOf(match).Save(numbered);
        EXPECT_EQ(SaveSameAs(numbered, last, GetParam().link), GetParam().expected);
        EXPECT_EQ(ReplayFile::Load(last), SampleOf(match)) << "after match " << match;
        EXPECT_EQ(std::filesystem::equivalent(numbered, last), GetParam().expected == SameAs::Linked);
    }
    EXPECT_EQ(Names(folder.path), (std::vector<std::string>{"last.qvreplay", "match-00001.qvreplay", "match-00002.qvreplay"}));
    // The newest match's file written again (the same match number after a profile that was not
    // saved) is a new file: the last replay keeps what it was until it is made again.
    SampleOf(1).Save(folder.path / "match-00002.qvreplay");
    EXPECT_EQ(ReplayFile::Load(last), SampleOf(2));
    std::filesystem::remove(folder.path / "match-00001.qvreplay");
    std::filesystem::remove(folder.path / "match-00002.qvreplay");
    EXPECT_EQ(ReplayFile::Load(last), SampleOf(2)) << "pruned with the numbered files";
}

INSTANTIATE_TEST_SUITE_P(Folders, ReplaySameAsTest,
                         ::testing::Values(SameAsCase{"taking_links", {}, SameAs::Linked},
                                           SameAsCase{"refusing_links", RefuseLinks, SameAs::Copied}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A kill between the steps of a match end leaves the last replay as it was, readable, and the
/// next match end replaces it whole whatever the kill left beside it.
TEST(ReplayFileTest, AKillAtAMatchEndLeavesTheLastReplayReadable) {
    struct Killed {};
    struct KillCase {
        const char* name;
        std::function<void(const std::filesystem::path& folder)> kill;
    };
    const KillCase cases[] = {
        {"after_the_link",
         [](const std::filesystem::path& folder) {
             SampleOf(2).Save(folder / "match-00002.qvreplay");
             const LinkFile linkThenDie = [](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
                 std::filesystem::create_hard_link(from, to, error);
                 ASSERT_FALSE(error) << error.message();
                 throw Killed{};
             };
             EXPECT_THROW(SaveSameAs(folder / "match-00002.qvreplay", folder / "last.qvreplay", linkThenDie), Killed);
             EXPECT_TRUE(std::filesystem::exists(folder / "last.qvreplay.part"));
         }},
        {"in_the_copy",
         [](const std::filesystem::path& folder) {
             SampleOf(2).Save(folder / "match-00002.qvreplay");
             const std::string bytes = SampleOf(2).Encode();
             WriteBytes(folder / "last.qvreplay.part", bytes.substr(0, bytes.size() / 2));
         }},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto last = folder.path / "last.qvreplay";
        SampleOf(1).Save(folder.path / "match-00001.qvreplay");
        SaveSameAs(folder.path / "match-00001.qvreplay", last);
        c.kill(folder.path);
        EXPECT_EQ(ReplayFile::Load(last), SampleOf(1)) << "the previous match's, after the kill";

        // The next launch's match end, with links taken and refused.
        for (const auto& [link, expected] : {std::pair{LinkFile{}, SameAs::Linked}, std::pair{LinkFile{RefuseLinks}, SameAs::Copied}}) {
            SampleOf(2).Save(folder.path / "match-00003.qvreplay");
            EXPECT_EQ(SaveSameAs(folder.path / "match-00003.qvreplay", last, link), expected);
            EXPECT_EQ(ReplayFile::Load(last), SampleOf(2));
            EXPECT_FALSE(std::filesystem::exists(folder.path / "last.qvreplay.part"));
        }
    }
}

/// Neither a link nor a copy can be made: the error names the last replay and it is left as it was.
TEST(ReplayFileTest, ALastReplayThatCannotBeMadeIsLeftAsItWas) {
    TemporaryFolder folder;
    const auto last = folder.path / "last.qvreplay";
    SampleOf(1).Save(folder.path / "match-00001.qvreplay");
    SaveSameAs(folder.path / "match-00001.qvreplay", last);
    try {
        SaveSameAs(folder.path / "match-00002.qvreplay", last, RefuseLinks);
        ADD_FAILURE() << "a last replay was made of no file";
    } catch (const ReplayError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(last.string() + ": cannot write the replay")) << e.what();
    }
    EXPECT_EQ(ReplayFile::Load(last), SampleOf(1));
    EXPECT_EQ(Names(folder.path), (std::vector<std::string>{"last.qvreplay", "match-00001.qvreplay"}));
}

}  // namespace
}  // namespace Quorvane::Replay
