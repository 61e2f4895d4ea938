#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/platform/PreferenceStore.h"
#include "game/configuration/GameConfig.h"
#include "game/core/Game.h"
#include "game/core/IMeta.h"
#include "game/core/MissionController.h"
#include "game/core/MissionType.h"
#include "game/core/Player.h"

namespace Quorvane::Core {
class BotCar;
class Car;
class FollowCamera;
}  // namespace Quorvane::Core

namespace Quorvane::Testing {

/// The tuning asset as shipped, changed by `edit`, loaded with the game's real templates.
Configuration::GameConfig LoadMatchConfig(const std::function<void(nlohmann::ordered_json&)>& edit = {});

/// What the match controller tells the session, recorded; the session side of a match for tests.
class RecordingMeta : public Core::IMeta {
public:
    struct Finish {
        int place;
        bool usedGloves;
    };

    RecordingMeta(const Configuration::GameConfig& config, Model::Player& player)
        : player(player), missions(config, player) {
        missions.ProgressReported.Subscribe([this](Model::MissionType type) { progress.push_back(type); });
    }

    Model::Player& Player() override { return player; }
    Core::Game& Game() override { return *game; }
    Core::SoundSettings* Sound() override { return nullptr; }
    bool IsFirstSessionPerDay() const override { return false; }
    bool IsFirstMissionPopupPerSession() const override { return false; }
    void SetIsFirstMissionPopupPerSession(bool) override {}
    bool ShouldShowGlovesRewarded() const override { return false; }
    bool ShouldShowRocketRewarded() const override { return false; }
    bool ShowAdForGloves() const override { return false; }
    bool ShowAdForRocket() const override { return false; }
    Core::MissionController& MissionController() override { return missions; }
    Model::GamePlace GamePlace() const override { return Model::GamePlace::Game; }
    void StartGame() override {}
    void StartGameAfterTutorial() override {}
    void FinishGame(int place, bool usedGloves) override { finishes.push_back({place, usedGloves}); }
    void GoToMenu() override {}
    void GivePlayerGlovesBooster(Model::GamePlace) override {}
    void GivePlayerRocketBooster(Model::GamePlace) override {}

    int Count(Model::MissionType type) const {
        int n = 0;
        for (auto t : progress) n += t == type ? 1 : 0;
        return n;
    }

    Model::Player& player;
    Core::MissionController missions;
    Core::Game* game = nullptr;
    std::vector<Finish> finishes;
    std::vector<Model::MissionType> progress;
};

/// Forwards the frame and the physics step to the match controller, as the session does.
class MatchTicker : public Engine::Component {
public:
    Core::Game* game = nullptr;
    void Update() override {
        if (game) game->Update();
    }
    void FixedUpdate() override {
        if (game) game->FixedUpdate();
    }
};

/// A headless scene with the real content, physics and tuning, a match controller set up for the
/// first level block, its camera and a recording session.
class MatchTest : public ::testing::Test {
protected:
    MatchTest();
    ~MatchTest() override;

    /// Builds everything with the asset changed by `edit` (call once, first).
    void Build(const std::function<void(nlohmann::ordered_json&)>& edit = {});
    /// SetupBots with `bots` and the full target fraction, then Start.
    void StartMatch(int bots);

    Core::Car& Player() const;
    Core::BotCar& Bot(std::size_t index) const;
    /// Puts `car` beyond the field's edge just above the ground, standing still: it touches the
    /// ground within a step or two and is out.
    void DropOnGround(Core::Car& car, float xOffset = 0.0f);
    /// Frames until `condition` holds, at most `seconds` of game time; returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, double seconds);
    void RunSeconds(double seconds);
    /// The row of the results named `name`, or nullptr.
    const UI::RacerInfo* Row(const std::string& name) const;

    std::filesystem::path dataDir;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Configuration::GameConfig> config;
    std::unique_ptr<Engine::PreferenceStore> store;
    std::unique_ptr<Model::Player> profile;
    std::unique_ptr<RecordingMeta> meta;
    Core::FollowCamera* camera = nullptr;
    std::unique_ptr<Core::Game> game;
};

}  // namespace Quorvane::Testing
