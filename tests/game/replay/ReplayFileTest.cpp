#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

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

}  // namespace
}  // namespace Quorvane::Replay
