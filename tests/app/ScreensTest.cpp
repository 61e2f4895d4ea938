// The session's screens in the executable's main scene, headless on the virtual clock, driven
// through taps on their real buttons: the menu's level strip and coin counter, the tutorial's
// two steps, the bots' name plates, and the final screen's skip delay and coin video.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/core/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/Advertisement.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/configuration/LevelInfo.h"
#include "game/core/BotCar.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/core/SoundManager.h"
#include "game/ui/ControllerSessionScreens.h"
#include "game/ui/FinalScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/RacersTable.h"
#include "game/ui/TotalCoins.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/common/RacerPlateView.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::App::Testing {
namespace {

/// Keeps each rewarded video on screen until the test moves it on; an interstitial after the
/// match shows and closes at once.
class HoldingDisplay final : public Sdk::AdDisplay {
public:
    void Present(std::shared_ptr<Sdk::AdPlayback> playback) override {
        if (playback->Format() == Sdk::AdFormat::Rewarded) {
            ad = std::move(playback);
            return;
        }
        playback->Displayed();
        playback->Close();
    }
    std::shared_ptr<Sdk::AdPlayback> ad;
};

class ScreensTest : public MainSceneFixture {
protected:
    template <typename T>
    T* Current() {
        return dynamic_cast<T*>(UI::Common::ScreenController::Instance()->CurrentScreen());
    }

    /// A stored profile, then the game launched on it up to its menu, with the ad account of the
    /// repository's settings (so that videos load).
    void LaunchOn(int level, int matches, int coins = 100) {
        AdsSystems::Advertisement::Configure(
            Configuration::DeploymentSettings::LoadFile(SourceDir() / "assets" / Configuration::DeploymentSettings::FileName));
        {
            auto player = Model::Player::Load(*config, *store);
            player->CurrentLevel = level;
            player->MatchesCount = matches;
            player->SetSoftMoney(coins);
            player->Save();
        }
        Launch(MainSceneOptions{});
        ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 120));
    }

    std::string Label(const Engine::Ref<Engine::Text>& text) { return text ? text->GetText() : "<none>"; }

    /// From the menu of a launch that has played before, through play, to the match.
    void Play() {
        app->RunFrames(30);
        ASSERT_TRUE(TapButton("playButton"));
        // A profile with one match played is offered the gloves first: declined once it has opened.
        if (Shown("GlovesRewardPopup")) {
            app->RunFrames(30);
            ASSERT_TRUE(TapButton("closeButton"));
        }
        ASSERT_TRUE(RunUntil([&] { return Session().GamePlace() == Model::GamePlace::Game; }, 60));
    }

    /// Nobody steers: the player's car drives off the field and the final screen comes.
    UI::FinalScreen& ToFinalScreen() {
        EXPECT_TRUE(RunUntil([&] { return Shown("FinalScreen"); }, 60 * 60));
        return *Current<UI::FinalScreen>();
    }
};

TEST_F(ScreensTest, TheLevelStripShowsTheBlockAndTheLevelsReachedInIt) {
    const int n = config->MaxLevelsInStage();
    ASSERT_EQ(n, 10);
    struct Case {
        int level;
        int block;         // the number shown
        int next;          // the dot in the next colour
        std::size_t icon;  // the block whose icon stands first
    } cases[] = {
        {1, 1, 0, 0},        // first launch: no dot reached
        {8, 1, 7, 0},        // inside a block
        {n, 1, n - 1, 0},    // its last level: every other dot reached
        {n + 1, 2, 0, 1},    // a new block starts afresh
        {4 * n + 3, 5, 2, 0},  // past the last block the sceneries wrap round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDown();
        SetUp();
        LaunchOn(c.level, c.level - 1);
        UI::MenuScreen* menu = Current<UI::MenuScreen>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Label(menu->levelLabel), "LEVEL");
        EXPECT_EQ(Label(menu->currentLevelText), std::to_string(c.block));
        ASSERT_GE(menu->levelsImages.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Engine::Color expected = i == c.next  ? menu->nextLevelColor
                                           : i < c.next ? menu->reachedLevelColor
                                                        : menu->nonReachedLevelColor;
            EXPECT_EQ(menu->levelsImages[static_cast<std::size_t>(i)]->GetColor(), expected) << "dot " << i;
        }
        const auto& levels = config->Levels();
        EXPECT_EQ(menu->currentLevelImage->Sprite(), Engine::SpriteLibrary::Find(levels[c.icon].LevelIcon));
        EXPECT_EQ(menu->nextLevelImage->Sprite(),
                  Engine::SpriteLibrary::Find(levels[(c.icon + 1) % levels.size()].LevelIcon));
    }
}

TEST_F(ScreensTest, TheCoinCounterCountsUpOverItsTimeAndShowsADropAtOnce) {
    LaunchOn(3, 2, 500);
    UI::MenuScreen* menu = Current<UI::MenuScreen>();
    UI::TotalCoins& coins = *menu->totalCoins;
    EXPECT_EQ(coins.ShownAmount(), 500) << "no count-up on entry";
    Model::Player& player = Session().Player();

    // Down: the new total at once.
    player.SetSoftMoney(200);
    EXPECT_EQ(coins.ShownAmount(), 200);
    app->RunFrame();
    EXPECT_EQ(coins.ShownAmount(), 200);

    // Up: climbing frame by frame, never past the total, reaching it after coinsRecountTime.
    player.SetSoftMoney(350);
    const int frames = static_cast<int>(config->CoinsRecountTime() * 60.0f);
    std::vector<int> shown;
    for (int i = 0; i < frames + 3; ++i) {
        app->RunFrame();
        shown.push_back(coins.ShownAmount());
    }
    EXPECT_GT(shown[static_cast<std::size_t>(frames / 2)], 200);
    EXPECT_LT(shown[static_cast<std::size_t>(frames / 2)], 350);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 350);
    // Each change bounces the counter (scale up and back to rest).
    EXPECT_EQ(coins.GetGameObject().GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ScreensTest, AFirstLaunchGoesThroughTheTutorialsTwoStepsIntoMatchOne) {
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 120));
    Core::Meta& session = Session();
    UI::MenuScreen* menu = Current<UI::MenuScreen>();
    EXPECT_EQ(menu->totalCoins->ShownAmount(), 100);
    EXPECT_EQ(Label(menu->currentLevelText), "1");
    EXPECT_FALSE(Shown("glovesButton")) << "no offer before the first match";
    EXPECT_FALSE(Shown("rocketButton"));

    app->RunFrames(30);
    ASSERT_TRUE(TapButton("playButton"));
    UI::TutorialScreen* tutorial = Current<UI::TutorialScreen>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Label(tutorial->description), config->MoveTutorialDescription());
    EXPECT_EQ(Label(tutorial->actionText), config->SwitchTutorialText());
    EXPECT_TRUE(tutorial->moveAnimation->ActiveInHierarchy());
    EXPECT_FALSE(tutorial->jumpAnimation->ActiveInHierarchy());
    EXPECT_FALSE(TapButton("closeAreaButton", 30)) << "the first step cannot be closed";
    EXPECT_EQ(session.Profile().MatchesCount, 0);
    EXPECT_FALSE(session.Match().IsPlaying()) << "the cars stand still under the tutorial";

    ASSERT_TRUE(TapButton("nextStepButton"));
    EXPECT_EQ(tutorial->Step(), 2);
    EXPECT_EQ(Label(tutorial->description), config->JumpTutorialDescription());
    EXPECT_EQ(Label(tutorial->actionText), config->CloseTutorialText());
    EXPECT_FALSE(tutorial->moveAnimation->ActiveInHierarchy());
    EXPECT_TRUE(tutorial->jumpAnimation->ActiveInHierarchy());
    EXPECT_FALSE(TapButton("nextStepButton", 30)) << "a second press of next finds no button";
    EXPECT_EQ(tutorial->Step(), 2);

    ASSERT_TRUE(TapButton("closeAreaButton"));
    UI::GameScreen* game = Current<UI::GameScreen>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(session.Match().IsPlaying());
    EXPECT_EQ(session.Profile().MatchesCount, 1);
    // Set up twice (play, then the tutorial's close): still one plate per bot.
    app->RunFrame();
    EXPECT_EQ(game->BotNames().size(), session.Match().Bots().size());
    EXPECT_EQ(game->namesContainerTransform->GetGameObject().GetTransform().Children().size(),
              session.Match().Bots().size());
}

TEST_F(ScreensTest, TheMenusOffersCarryTheVideoBadgeOnlyWhenTheyCostAVideo) {
    struct Case {
        const char* name;
        int boostersHad;
        bool badge;
    };
    for (const Case c : {Case{"the first ones, free", 0, false}, Case{"later ones, for a video", 1, true}}) {
        SCOPED_TRACE(c.name);
        {
            auto player = Model::Player::Load(*config, *store);
            player->MatchesCount = 10;
            player->GlovesCount = c.boostersHad;
            player->RocketCount = c.boostersHad;
            player->Save();
        }
        Launch(MainSceneOptions{});
        ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 120));
        UI::MenuScreen* menu = Current<UI::MenuScreen>();
        EXPECT_TRUE(menu->glovesButton->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(menu->rocketButton->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(menu->glovesVideoBadge->ActiveInHierarchy(), c.badge);
        EXPECT_EQ(menu->rocketVideoBadge->ActiveInHierarchy(), c.badge);
        app.reset();
        ResetServices();
    }
}

TEST_F(ScreensTest, ABotThatFallsTakesExactlyItsOwnPlateAway) {
    // The autopilot keeps the player's car in play while the bots drop out.
    MainSceneOptions options;
    options.Autopilot = true;
    Launch(options);
    ASSERT_TRUE(RunUntil([&] { return FindSession(app->GetScene()) && Session().GamePlace() == Model::GamePlace::Game; },
                         60 * 10));
    UI::GameScreen* screen = Current<UI::GameScreen>();
    ASSERT_NE(screen, nullptr);
    Core::Game& match = Session().Game();
    std::set<std::string> inPlay;
    for (const auto& bot : match.Bots()) inPlay.insert(bot->BotName());
    ASSERT_EQ(screen->BotNames().size(), inPlay.size());

    // The game screen heard each fall before this handler (it subscribed first).
    int falls = 0;
    std::vector<std::string> wrong;
    auto watch = match.BotFallOut.SubscribeScoped([&](const std::string& name) {
        if (Current<UI::GameScreen>() != screen) return;
        ++falls;
        inPlay.erase(name);
        std::set<std::string> plates;
        for (const auto& [plate, object] : screen->BotNames()) plates.insert(plate);
        if (plates != inPlay) wrong.push_back(name);
    });
    ASSERT_TRUE(RunUntil([&] { return falls >= 2 || !match.IsPlaying(); }, 60 * 120));
    EXPECT_GE(falls, 1) << "no bot fell while the player was in play";
    EXPECT_TRUE(wrong.empty()) << "plates wrong after " << wrong.front();

    // A name without a plate changes nothing.
    const std::size_t before = screen->BotNames().size();
    match.BotFallOut.Raise(std::string("Nobody of that name"));
    EXPECT_EQ(screen->BotNames().size(), before);
}

TEST_F(ScreensTest, TheSkipButtonComesAfterItsDelayUnlessTheVideoWasTapped) {
    for (const bool tapVideo : {false, true}) {
        SCOPED_TRACE(tapVideo ? "video tapped first" : "no tap");
        TearDown();
        SetUp();
        auto display = std::make_shared<HoldingDisplay>();
        Sdk::AdMediationSdk::Instance().SetDisplay(display);
        LaunchOn(2, 1);
        Play();
        UI::FinalScreen& final = ToFinalScreen();
        EXPECT_TRUE(final.showAd->ActiveInHierarchy());
        EXPECT_FALSE(final.continueButtonGO->ActiveInHierarchy());
        const int delay = static_cast<int>(config->SkipAdDelay() * 60.0f);
        if (tapVideo) {
            ASSERT_TRUE(TapButton("showAdButton"));
            EXPECT_FALSE(final.showAd->ActiveInHierarchy()) << "the video is offered once";
            EXPECT_TRUE(final.continueButtonGO->ActiveInHierarchy());
            app->RunFrames(delay + 30);
            EXPECT_FALSE(final.skipAd->ActiveInHierarchy()) << "skip came after the video was tapped";
            EXPECT_FALSE(TapButton("showAdButton", 10));
            ASSERT_TRUE(TapButton("continueButton"));
        } else {
            app->RunFrames(delay - 15);
            EXPECT_FALSE(final.skipAd->ActiveInHierarchy()) << "skip came before its delay";
            app->RunFrames(20);
            EXPECT_TRUE(final.skipAd->ActiveInHierarchy());
            ASSERT_TRUE(TapButton("skipAdButton"));
        }
        // Leaving removes the bots still driving before the menu is set up.
        EXPECT_TRUE(Shown("MenuScreen"));
        EXPECT_TRUE(Session().Match().Bots().empty());
    }
}

TEST_F(ScreensTest, AWatchedVideoPaysOnceAndCountsTheCoinsUp) {
    struct Case {
        const char* name;
        bool reward;
    } cases[] = {{"watched", true}, {"cancelled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto display = std::make_shared<HoldingDisplay>();
        Sdk::AdMediationSdk::Instance().SetDisplay(display);
        LaunchOn(2, 1);
        Play();
        UI::FinalScreen& final = ToFinalScreen();
        Model::Player& player = Session().Player();
        const int paid = player.SoftMoney();
        const int videos = player.BattleRewardedVideosWatched;
        const int place = final.PlayerPlace();
        UI::Common::RacerPlateView* row = final.racersTable->PlayerPlate();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Label(row->coinsText), "+" + std::to_string(config->GetMoneyPrize(place)));

        ASSERT_TRUE(TapButton("showAdButton"));
        ASSERT_TRUE(RunUntil([&] { return display->ad != nullptr; }, 60)) << "no video was shown";
        display->ad->Displayed();
        app->RunFrames(2);
        if (c.reward) display->ad->GrantReward();
        display->ad->Close();
        app->RunFrames(2);

        const int prize = c.reward ? config->RewardedVideoPrize() : 0;
        EXPECT_EQ(player.SoftMoney(), paid + prize);
        EXPECT_EQ(player.BattleRewardedVideosWatched, videos + (c.reward ? 1 : 0));
        EXPECT_EQ(Model::Player::Load(*config, *store)->SoftMoney(), paid + prize) << "the reward was not saved";
        row = final.racersTable->PlayerPlate();
        EXPECT_EQ(Label(row->coinsText), "+" + std::to_string(config->GetMoneyPrize(place) + prize));
        EXPECT_TRUE(final.continueButtonGO->ActiveInHierarchy());
        EXPECT_FALSE(final.showAd->ActiveInHierarchy());
        if (c.reward) {
            // The counter climbs to the new balance instead of jumping there.
            EXPECT_LT(final.totalCoins->ShownAmount(), paid + prize);
            app->RunFrames(static_cast<int>(config->CoinsRecountTime() * 60.0f) + 2);
        }
        EXPECT_EQ(final.totalCoins->ShownAmount(), paid + prize);

        // Another video's outcome is no longer listened for: nothing more is paid.
        Sdk::AdMediationSdk::Instance().SetDisplay(nullptr);
        ASSERT_TRUE(TapButton("continueButton"));
        app->RunFrames(60);
        EXPECT_EQ(player.SoftMoney(), paid + prize);
    }
}

TEST_F(ScreensTest, TheFinalScreenPlaysTheLoseStingOrForAWinTheWinStingWithThePlayerOnTop) {
    LaunchOn(2, 1);
    Play();
    UI::FinalScreen& final = ToFinalScreen();
    Core::SoundManager* sound = Core::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_GT(final.PlayerPlace(), 1) << "nobody steered, yet the player won";
    EXPECT_EQ(sound->globalSource->Clip(), sound->looseScreenClip);
    EXPECT_TRUE(sound->globalSource->IsPlaying());

    // The same screen set up for a win, as the session does for place 1.
    std::vector<UI::RacerInfo> rows{{"Bumper", 2, config->GetMoneyPrize(2)}, {"Player", 1, config->GetMoneyPrize(1)}};
    UI::ControllerSessionScreens().ShowFinal(Session(), Session().Game(), *config, 1, rows);
    app->RunFrame();
    EXPECT_EQ(sound->globalSource->Clip(), sound->winScreenClip);
    const auto table = final.racersTable->Rows();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.front()->IsPlayer()) << "the winner is on top";
    EXPECT_EQ(Label(table.front()->placeText), "#1");
    EXPECT_EQ(table.front()->backgroundImage->GetColor(), table.front()->playerBackgroundColor);
    EXPECT_EQ(Label(final.congratsText), config->GetCongratsText(1));
    // The player's row bounces: its scale leaves 1 within a bounce period and a bounce.
    bool bounced = false;
    for (int i = 0; i < 3 * 60 && !bounced; ++i) {
        app->RunFrame();
        bounced = table.front()->GetGameObject().GetTransform().LocalScale().x > 1.01f;
    }
    EXPECT_TRUE(bounced);
}

}  // namespace
}  // namespace Quorvane::App::Testing
