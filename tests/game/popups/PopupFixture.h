#pragma once

// The popups as the player meets them: the real templates made by the screen controller on a
// 1080 x 1920 canvas, tapped through the event system; the profile in a real store on a scratch
// folder; the ad service over the SDK stand-in, whose full-screen ads the test plays step by step.

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Advertisement.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/configuration/GameConfig.h"
#include "game/content/PopupTemplates.h"
#include "game/content/SoundTemplates.h"
#include "game/content/Sprites.h"
#include "game/core/IMeta.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/services/ServicesTestSupport.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::Testing {

/// The session as the popups see it: the profile, its missions and its sound switch, and the
/// booster rules and hand-outs of the game's session (the first gloves and rocket free; a booster
/// counted and saved when given). What the popups give is noted.
class PopupTestMeta final : public Core::IMeta {
public:
    PopupTestMeta(const Configuration::GameConfig& config, Model::Player& player)
        : player(player), missions(config, player), sound(player) {}

    Model::Player& Player() override { return player; }
    Core::Game& Game() override { throw std::logic_error("the popups never ask for the match"); }
    Core::SoundSettings* Sound() override { return &sound; }
    bool IsFirstSessionPerDay() const override { return false; }
    bool IsFirstMissionPopupPerSession() const override { return firstMissionPopup; }
    void SetIsFirstMissionPopupPerSession(bool value) override { firstMissionPopup = value; }
    bool ShouldShowGlovesRewarded() const override { return true; }
    bool ShouldShowRocketRewarded() const override { return true; }
    bool ShowAdForGloves() const override { return player.GlovesCount != 0; }
    bool ShowAdForRocket() const override { return player.RocketCount != 0; }
    Core::MissionController& MissionController() override { return missions; }
    Model::GamePlace GamePlace() const override { return Model::GamePlace::Menu; }
    void StartGame() override {}
    void StartGameAfterTutorial() override {}
    void FinishGame(int, bool) override {}
    void GoToMenu() override {}
    void GivePlayerGlovesBooster(Model::GamePlace place) override {
        ++player.GlovesCount;
        player.Save();
        given.push_back("gloves " + std::string(Model::ToString(place)));
    }
    void GivePlayerRocketBooster(Model::GamePlace place) override {
        ++player.RocketCount;
        player.Save();
        given.push_back("rocket " + std::string(Model::ToString(place)));
    }

    Model::Player& player;
    Core::MissionController missions;
    Core::SoundSettings sound;
    bool firstMissionPopup = true;
    std::vector<std::string> given;
};

/// A display that does nothing by itself: the test plays each step of the ad on screen.
class SteppedAdDisplay final : public Sdk::AdDisplay {
public:
    void Present(std::shared_ptr<Sdk::AdPlayback> ad) override { current = std::move(ad); }
    std::shared_ptr<Sdk::AdPlayback> current;
};

class PopupFixture : public Engine::PointerFixture {
public:
    void SetUp() override {
        PointerFixture::SetUp();
        ResetServices();
        Engine::UrlOpener::SetHandler(nullptr);
        Engine::UrlOpener::ClearRecorded();
        Engine::AudioListener::SetVolume(1.0f);
        Content::RegisterSprites();
        Content::RegisterSoundTemplates();
        Content::RegisterPopupTemplates();

        config = std::make_unique<Configuration::GameConfig>(LoadGameConfig(TestGameConfigJson()));
        folder = std::filesystem::temp_directory_path() /
                 ("quorvane-popups-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<Engine::PreferenceStore>(folder / Engine::PreferenceStore::DefaultFileName);
        player = Model::Player::Load(*config, *store);
        meta = std::make_unique<PopupTestMeta>(*config, *player);

        sound = TheScene().Instantiate(*Engine::TemplateLibrary::Find(Content::SoundManagerTemplate))
                    .GetComponent<Core::SoundManager>();
        Engine::GameObject& screens = Engine::UiBuilder::Fill(canvas->GetGameObject(), "Screens").GetGameObject();
        controller = &screens.AddComponent<UI::Common::ScreenController>();
        controller->canvas = canvas;
        Content::AddPopupTemplates(*controller);
        app->RunFrame();
    }

    void TearDown() override {
        // The scene (and the popups in it) goes before the session and the profile it points at.
        app.reset();
        meta.reset();
        player.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ResetServices();
        Engine::UrlOpener::ClearRecorded();
        Engine::AudioListener::SetVolume(1.0f);
        PointerFixture::TearDown();
    }

    /// Starts the ad service with `display` standing in for the screen and waits for a rewarded
    /// video to load.
    void StartAds() {
        AdsSystems::Advertisement::Configure(TestAccount);
        auto& settings = Sdk::AdMediationSdk::Instance().MutableSettings();
        settings.InitializationSeconds = 0.1f;
        settings.LoadSeconds = 0.1f;
        Sdk::AdMediationSdk::Instance().SetDisplay(display);
        AdsSystems::Advertisement::Init();
        ASSERT_TRUE(app->RunUntil([] { return Sdk::AdMediationSdk::Instance().IsRewardedReady(TestAccount.RewardedAdUnitId); },
                                  300));
    }

    template <typename T>
    T& Open() {
        T* popup = controller->ShowPopup<T>();
        if (popup == nullptr) throw std::logic_error("no popup made");
        return *popup;
    }

    /// Lets the opening (or closing) animation play out.
    void Settle() { app->RunFrames(30); }

    /// Where a button sits on the screen now: the middle of its rectangle.
    static glm::vec2 CentreOf(const Engine::Button& button) {
        const Engine::Rect2D r = button.GetRectTransform()->ScreenBounds();
        return {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f};
    }
    /// A finger down and up on the button, a frame each.
    void TapOn(const Engine::Button& button) { Tap(CentreOf(button)); }
    /// A tap on the dimmed screen beside every panel, near the bottom: a popup's close area.
    void TapBeside() { Tap({540.0f, 60.0f}); }

    /// The profile as a new launch would read it from the store.
    std::unique_ptr<Model::Player> Reloaded() const { return Model::Player::Load(*config, *store); }

    /// The click sound started and still playing on the effects source.
    bool ClickPlaying() const { return sound->globalSource->IsPlaying() && sound->globalSource->Clip() == sound->clickClip; }

    Engine::LogCapture logs{Engine::LogLevel::Info};
    std::unique_ptr<Configuration::GameConfig> config;
    std::filesystem::path folder;
    std::unique_ptr<Engine::PreferenceStore> store;
    std::unique_ptr<Model::Player> player;
    std::unique_ptr<PopupTestMeta> meta;
    Core::SoundManager* sound = nullptr;
    UI::Common::ScreenController* controller = nullptr;
    std::shared_ptr<SteppedAdDisplay> display = std::make_shared<SteppedAdDisplay>();
};

}  // namespace Quorvane::Testing
