// Live tuning: a changed tuning asset is put on the running game checked as at start-up; a broken
// one is refused with its field and the running values stay.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/TuningReloader.h"
#include "game/configuration/AssetValue.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/GameConfigLoader.h"
#include "game/content/Content.h"
#include "game/replay/ReplayWorld.h"

namespace Quorvane::App::Testing {
namespace {

void Write(const std::filesystem::path& file, const nlohmann::ordered_json& json) {
    std::ofstream(file, std::ios::trunc) << json.dump(2);
}

TEST(TuningReloaderTest, ABrokenEditKeepsTheRunningValuesAndAGoodOneTakesTheirPlace) {
    Content::RegisterAll();
    TemporaryFolder folder;
    const auto file = folder.Path() / "game_config.json";
    nlohmann::ordered_json json = Configuration::AssetValue::Parse(
        Configuration::AssetValue::ReadFile(SourceDir() / "assets" / "game_config.json"), "game_config.json");
    Write(file, json);
    Configuration::GameConfig running = Replay::LoadConfig(file, "{}");
    const float yaw = running.Yaw();
    const auto* firstTrail = &running.AllTrails().front();
    const auto* firstLevel = &running.Levels().front();
    TuningReloader reloader(file, running);
    EXPECT_FALSE(reloader.Poll()) << "nothing changed yet";

    struct Edit {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> change;
        const char* reason;
    };
    const Edit broken[] = {
        {"a value out of range", [](nlohmann::ordered_json& j) { j["fieldSize"] = 0; }, "/fieldSize"},
        {"a key of another type", [](nlohmann::ordered_json& j) { j["yaw"] = "fast"; }, "/yaw"},
        {"a key the asset does not have", [](nlohmann::ordered_json& j) { j["yawn"] = 1; }, "/yawn"},
    };
    for (const Edit& edit : broken) {
        SCOPED_TRACE(edit.what);
        nlohmann::ordered_json bad = json;
        edit.change(bad);
        Write(file, bad);
        EXPECT_FALSE(reloader.Reload());
        EXPECT_NE(reloader.LastError().find(edit.reason), std::string::npos) << reloader.LastError();
        EXPECT_NE(reloader.LastError().find("game_config.json"), std::string::npos) << reloader.LastError();
        EXPECT_EQ(running.Yaw(), yaw) << "the running values stay";
    }
    // Not even JSON: refused the same way.
    std::ofstream(file, std::ios::trunc) << "{ \"yaw\": ";
    EXPECT_FALSE(reloader.Reload());
    EXPECT_FALSE(reloader.LastError().empty());
    EXPECT_EQ(running.Yaw(), yaw);

    // A good edit on disk is seen by the watch and taken; the lists stay where they were.
    nlohmann::ordered_json good = json;
    good["yaw"] = yaw + 1.5f;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write(file, good);
    EXPECT_TRUE(reloader.Poll());
    EXPECT_TRUE(reloader.LastError().empty());
    EXPECT_FLOAT_EQ(running.Yaw(), yaw + 1.5f);
    EXPECT_EQ(&running.AllTrails().front(), firstTrail);
    EXPECT_EQ(&running.Levels().front(), firstLevel);
    EXPECT_FALSE(reloader.Poll()) << "the same file is not taken twice";

    // An edit made in the overlay passes the same checks.
    nlohmann::ordered_json edited = reloader.Document();
    edited["maxVelocity"] = -3;
    EXPECT_FALSE(reloader.Apply(edited));
    EXPECT_NE(reloader.LastError().find("/maxVelocity"), std::string::npos) << reloader.LastError();
    EXPECT_EQ(reloader.Document()["maxVelocity"], json["maxVelocity"]);
}

}  // namespace
}  // namespace Quorvane::App::Testing
