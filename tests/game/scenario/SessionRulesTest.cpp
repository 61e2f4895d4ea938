// The session controller in the game's main scene, headless on the virtual clock, with the real
// profile store, ad service and analytics stand-ins. The screens are a recorder: they note what
// the session shows and let the test press what a player would (close the tutorial, close an
// offer, leave the final screen).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/Advertisement.h"
#include "game/arena/Arena.h"
#include "game/configuration/GameConfig.h"
#include "game/configuration/LevelInfo.h"
#include "game/content/MainScene.h"
#include "game/core/Game.h"
#include "game/core/IGame.h"
#include "game/core/Meta.h"
#include "game/core/MissionController.h"
#include "game/core/Player.h"
#include "game/core/SessionScreens.h"
#include "game/sdk/AdDisplay.h"
#include "game/sdk/AdMediationSdk.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::Core {
namespace {

using AdsSystems::Advertisement;
using AdsSystems::AdsStatus;
using Model::GamePlace;
using Model::MissionType;

/// What the session showed, in order, and the close actions it handed over.
struct ScreenLog {
    // Entries are appended in call order and never removed by the recorder, so `back()` is the
    // latest screen and `count` tells whether one came up twice.
    std::vector<std::string> shown;
    // Address of the block the menu was given, not a copy. Tests compare it with the address of an
    // element of the config's `Levels()`, so an equal but separate object would not pass. Null
    // until a menu is shown.
    const Configuration::LevelInfo* menuBlock = nullptr;
    const Configuration::LevelInfo* menuNextBlock = nullptr;
    int finalPlace = 0;
    // Stays set after it has been called, which lets a test call the same close twice. Empty until
    // an offer is accepted.
    std::function<void()> offerClose;
    int count(const std::string& name) const { return static_cast<int>(std::count(shown.begin(), shown.end(), name)); }
};

// Answers the session's screen calls without drawing anything. The object belongs to the session,
// which gets it from `MakeScreens`, so it writes into a log owned by the fixture and the test can
// read the results without reaching for the recorder itself.
class RecordingScreens final : public SessionScreens {
public:
    explicit RecordingScreens(ScreenLog& log, bool offersExist) : log(log), offersExist(offersExist) {}
    void ShowMenu(IMeta&, const Configuration::GameConfig&, MoveAroundCamera&, const Configuration::LevelInfo& current,
                  const Configuration::LevelInfo& next) override {
        log.shown.push_back("menu");
        log.menuBlock = &current;
        log.menuNextBlock = &next;
    }
    void ShowGame(IMeta&, const Configuration::GameConfig&, IGame&) override { log.shown.push_back("game"); }
    void ShowTutorial(const Configuration::GameConfig&, IMeta&) override { log.shown.push_back("tutorial"); }
    void ShowFinal(IMeta&, IGame&, const Configuration::GameConfig&, int place,
                   const std::vector<UI::RacerInfo>&) override {
        log.shown.push_back("final");
        log.finalPlace = place;
    }
    // The result tells the session whether an offer is up. On true it has to wait for `close`; on
    // false `close` is dropped uncalled and the session must go on by itself.
    bool ShowGlovesRewardPopup(IMeta&, GamePlace, std::function<void()> close) override {
        return Offer("gloves offer", std::move(close));
    }
    bool ShowRocketRewardPopup(IMeta&, GamePlace, std::function<void()> close) override {
        return Offer("rocket offer", std::move(close));
    }
    bool ShowGDPRPopup(const Configuration::GameConfig&, IMeta&) override {
        log.shown.push_back("consent");
        return true;
    }

private:
    // Shared by both offers. With `offersExist` false it returns before touching the log, so a
    // refused offer leaves neither a name in `shown` nor a close action.
    bool Offer(const char* name, std::function<void()> close) {
        if (!offersExist) return false;
        log.shown.push_back(name);
        log.offerClose = std::move(close);
        return true;
    }
    ScreenLog& log;
    bool offersExist;
};

/// A private folder for the profile store, removed afterwards.
struct Folder {
    Folder() {
        // `mkdtemp` overwrites the six X's in place with a unique suffix, so the pattern has to be
        // a writable string, and `path` is taken from it only after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-session-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        path = pattern;
    }
    ~Folder() {
        // The overload with an error code does not report a failed removal by throwing, which
        // matters because an exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path path;
};

/// The profile as a previous launch left it.
struct Saved {
    // The defaults describe a player who has not played yet: no matches, level 1, nothing owned.
    // Tests name just the fields they care about.
    int matches = 0;
    int level = 1;
    int gloves = 0;
    int rockets = 0;
    // A day of the year, which counts from 1, so 0 equals no real day and the next launch counts
    // as a new day.
    int lastStartDay = 0;
};

class SessionRulesTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        Testing::ServicesTest::SetUp();
        Pinger::DisableGate();
        store = std::make_unique<Engine::PreferenceStore>(folder.Path() / "preferences.sqlite3");
    }
    void TearDown() override {
        // The scene was given raw pointers to the store and the config, so the application goes
        // while both still exist; they are members and outlive this call.
        app.reset();
        Testing::ServicesTest::TearDown();
    }

    void Save(const Saved& saved) {
        // Starts from whatever the store holds and overwrites five fields, so the rest, such as
        // the coins, keep the values that `Load` gave them.
        auto player = Model::Player::Load(arena.config, *store);
        player->MatchesCount = saved.matches;
        player->CurrentLevel = saved.level;
        player->GlovesCount = saved.gloves;
        player->RocketCount = saved.rockets;
        player->lastStartDay = saved.lastStartDay;
        player->Save();
    }

    /// Builds the main scene and runs its first frame (the session starts).
    Meta& Launch(bool offersExist = true, std::function<Common::DateTime()> clock = {}) {
        // The assignment builds the new application before it destroys one still held in `app`.
        // Tests that launch repeatedly therefore reset `app` first.
        app = std::make_unique<Engine::Application>();
        Content::MainSceneSettings settings;
        settings.Config = &arena.config;
        settings.Store = store.get();
        settings.MakeScreens = [this, offersExist] { return std::make_unique<RecordingScreens>(screens, offersExist); };
        Content::BuildMainScene(app->GetScene(), settings);
        Meta& meta = *Content::FindMeta(app->GetScene());
        // Set before the first frame because the session starts in that frame and takes the day
        // from the clock then; a later change would miss the new-day check.
        if (clock) meta.SetClock(std::move(clock));
        app->RunFrame();
        return meta;
    }

    /// From the menu into a match (no tutorial, no offer expected), then out of it in `place`.
    void PlayMatch(Meta& meta, int place) {
        meta.StartGame();
        // A failed ASSERT leaves this helper but not the calling test. It guards against a
        // tutorial or an offer holding the session in `Pregame`, where finishing a match would
        // make no sense.
        ASSERT_EQ(meta.GamePlace(), GamePlace::Game);
        app->RunFrames(3);
        meta.FinishGame(place, false);
    }
    /// Frames until the final screen is up (past the game-over delay and any interstitial).
    bool RunToFinal(Meta& meta) {
        // The limit is 1800 frames, 30 game seconds at 60 frames a second. The result is false if
        // the final screen has not come by then, so callers assert it.
        return app->RunUntil([&] { return meta.GamePlace() == GamePlace::FinalScreen; }, 60 * 30);
    }
    // Expects the final screen to be up. Afterwards the session can take another `PlayMatch`,
    // which lets one launch cover two matches in a row.
    void BackToMenu(Meta& meta) {
        meta.Game().FinishGameForBots();
        meta.GoToMenu();
        app->RunFrame();
    }
    // Counts what the session asked the SDK to show, whether or not the ad was watched to its end.
    // Rewarded requests sit in the same list, hence the filter.
    int InterstitialShows() const {
        int n = 0;
        for (const auto& r : Sdk::AdMediationSdk::Instance().ShowRequests())
            if (r.Format == Sdk::AdFormat::Interstitial) ++n;
        return n;
    }

    // Members are destroyed from the bottom up, so the order matters: the store closes its
    // database before `folder` deletes the directory around it, and the arena with the config goes
    // last.
    Testing::Arena arena;
    Folder folder;
    std::unique_ptr<Engine::PreferenceStore> store;
    ScreenLog screens;
};

TEST_F(SessionRulesTest, FirstLaunchOpensTheMenuThenTheTutorialAndItsCloseStartsMatchOne) {
    Meta& meta = Launch();
    EXPECT_EQ(screens.shown, std::vector<std::string>{"menu"});
    EXPECT_EQ(meta.Profile().CurrentLevel, 1);
    EXPECT_EQ(meta.Profile().SoftMoney(), 100);
    EXPECT_EQ(screens.menuBlock, &arena.config.Levels()[0]);
    EXPECT_FALSE(meta.ShouldShowGlovesRewarded()) << "no gloves button before the first match";

    // On a fresh profile the game screen and the tutorial come up together, but the session stays
    // in `Pregame` and the match count stays 0. The count rises when the cars are released, not
    // when the player presses start.
    meta.StartGame();
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"menu", "game", "tutorial"}));
    EXPECT_EQ(meta.GamePlace(), GamePlace::Pregame);
    EXPECT_EQ(meta.Profile().MatchesCount, 0);
    EXPECT_EQ(meta.Game().Bots().size(), static_cast<std::size_t>(arena.config.BotsCount()));
    app->RunFrames(30);
    EXPECT_FALSE(meta.Match().IsPlaying()) << "the cars stand still behind the tutorial";

    meta.StartGameAfterTutorial();
    EXPECT_EQ(screens.shown.back(), "game");
    EXPECT_EQ(meta.GamePlace(), GamePlace::Game);
    EXPECT_TRUE(meta.Match().IsPlaying());
    EXPECT_EQ(meta.Profile().MatchesCount, 1);
    // Loads a second profile object from the store, so a count raised in memory but not saved
    // would fail here.
    EXPECT_EQ(Model::Player::Load(arena.config, *store)->MatchesCount, 1) << "the count was saved";
    const auto events = Sdk::AnalyticsSdk::Instance().ReportedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().Name, "level_start");
}

TEST_F(SessionRulesTest, TheGlovesOfferComesBeforeTheSecondMatchAndItsCloseStartsIt) {
    // One match played means the next is the second. No gloves are owned, so the gloves offer is
    // due.
    Save({.matches = 1, .level = 2});
    Meta& meta = Launch();
    EXPECT_TRUE(meta.ShouldShowGlovesRewarded());
    meta.StartGame();
    EXPECT_EQ(screens.shown.back(), "gloves offer");
    EXPECT_EQ(meta.GamePlace(), GamePlace::Pregame);
    EXPECT_FALSE(meta.Match().IsPlaying());
    // Calling an empty `std::function` throws, so the test stops here if no close action was
    // handed over.
    ASSERT_TRUE(screens.offerClose);
    screens.offerClose();  // closed without taking the reward
    EXPECT_EQ(meta.GamePlace(), GamePlace::Game);
    EXPECT_EQ(meta.Profile().MatchesCount, 2);
    screens.offerClose();  // a second close of the same offer starts nothing
    EXPECT_EQ(meta.Profile().MatchesCount, 2);
}

TEST_F(SessionRulesTest, AMissingOfferStartsTheMatchAndSaysSo) {
    Save({.matches = 1, .level = 2});
    // The recorder now refuses offers. The profile is the same as in the gloves test, so the
    // refusal is what sends the session straight into the match.
    Meta& meta = Launch(false);
    meta.StartGame();
    EXPECT_EQ(meta.GamePlace(), GamePlace::Game);
    EXPECT_TRUE(log.Contains("The gloves offer is not in this build yet"));
}

TEST_F(SessionRulesTest, TheRocketOfferComesBeforeItsMatchUnlessTheGlovesOfferIsDue) {
    const int rocketMatch = arena.config.RocketBonusStartWithMatch();
    // Keeps the rocket's match clear of the second one, where the gloves offer has its turn.
    ASSERT_GT(rocketMatch, 2);
    // The saved count is one short, so the coming match is the rocket's. If the config said 5, the
    // profile would hold 4 matches and level 5. Gloves are owned and rockets are not, which leaves
    // the rocket offer as the one due.
    Save({.matches = rocketMatch - 1, .level = rocketMatch, .gloves = 1});
    Meta& meta = Launch();
    EXPECT_TRUE(meta.ShouldShowRocketRewarded());
    meta.StartGame();
    EXPECT_EQ(screens.shown.back(), "rocket offer");
}

struct FinishCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold just letters,
    // digits and underscores.
    const char* name;
    int level;
    int place;
    // Whether exactly one `CompleteBlock` report is expected; false means none at all.
    bool completeBlock;
};

class SessionFinishTest : public SessionRulesTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(SessionFinishTest, EveryFinishAdvancesTheLevelAndPaysThePlace) {
    const FinishCase& c = GetParam();
    // Five matches played and one of each booster owned keep the tutorial and the offers away, so
    // `StartGame` leads directly into the match, as `PlayMatch` requires.
    Save({.matches = 5, .level = c.level, .gloves = 1, .rockets = 1});
    Meta& meta = Launch();
    std::vector<MissionType> missions;
    meta.MissionController().ProgressReported.Subscribe([&](MissionType type) { missions.push_back(type); });
    const int coins = meta.Profile().SoftMoney();

    PlayMatch(meta, c.place);
    // The level rises after a loss too. From level 10, place 1 gives level 11 with one win and
    // both mission reports; place 3 also gives level 11, but with one loss and neither report.
    EXPECT_EQ(meta.Profile().CurrentLevel, c.level + 1);
    EXPECT_EQ(meta.Profile().WinCount, c.place == 1 ? 1 : 0);
    EXPECT_EQ(meta.Profile().LooseCount, c.place == 1 ? 0 : 1);
    EXPECT_EQ(meta.Profile().SoftMoney(), coins + arena.config.GetMoneyPrize(c.place));
    EXPECT_EQ(std::count(missions.begin(), missions.end(), MissionType::CompleteBlock), c.completeBlock ? 1 : 0);
    EXPECT_EQ(std::count(missions.begin(), missions.end(), MissionType::CompleteLevels), c.place == 1 ? 1 : 0);
    // Read before the final screen comes up: level and prize must be stored as soon as the match
    // finishes, so quitting during the game-over delay loses nothing.
    const auto stored = Model::Player::Load(arena.config, *store);
    EXPECT_EQ(stored->CurrentLevel, c.level + 1);
    EXPECT_EQ(stored->SoftMoney(), coins + arena.config.GetMoneyPrize(c.place));

    ASSERT_TRUE(RunToFinal(meta));
    EXPECT_EQ(screens.finalPlace, c.place);
    const auto events = Sdk::AnalyticsSdk::Instance().ReportedEvents();
    const auto finish = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.Name == "level_finish"; });
    ASSERT_NE(finish, events.end());
    // The profile has already moved on by now. In the level 10 cases it holds 11, while the event
    // must still say 10.
    EXPECT_EQ(std::get<std::int32_t>(*finish->Parameters.Find("level")), c.level) << "the level played is reported";
}

// With ten levels a block: a win on level 10 enters block 1; a loss there, or a win inside a
// block, completes none.
INSTANTIATE_TEST_SUITE_P(Cases, SessionFinishTest,
                         ::testing::Values(FinishCase{"WinIntoANewBlock", 10, 1, true},
                                           FinishCase{"LossIntoANewBlock", 10, 3, false},
                                           FinishCase{"WinInsideABlock", 4, 1, false},
                                           FinishCase{"LossInsideABlock", 4, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRulesTest, TheInterstitialFollowsMatchNAndTheBannerMatchNPlusOne) {
    const int n = arena.config.CanShowAdAfterGames();
    ASSERT_GE(n, 1);
    // The saved count is one short of N, so the first match played here is match N. With N = 3 the
    // profile starts at 2, match 3 brings the interstitial and match 4 the banner.
    Save({.matches = n - 1, .level = n, .gloves = 1, .rockets = 1});
    Meta& meta = Launch();
    EXPECT_FALSE(Advertisement::CanShowBanner());

    PlayMatch(meta, 3);  // match N
    EXPECT_FALSE(Advertisement::CanShowBanner());
    ASSERT_TRUE(RunToFinal(meta));
    EXPECT_EQ(InterstitialShows(), 1) << "the interstitial is possible after match N";
    EXPECT_EQ(screens.count("final"), 1);

    BackToMenu(meta);
    PlayMatch(meta, 3);  // match N + 1
    EXPECT_TRUE(Advertisement::CanShowBanner());
    EXPECT_TRUE(Sdk::AdMediationSdk::Instance().IsBannerVisible(Advertisement::BANNER_AD_UNIT_ID()));
    EXPECT_EQ(meta.BannersShownAfterMatch(), 1);
}

TEST_F(SessionRulesTest, TheRatingPromptIsDueAfterMatchFourAndThenNoInterstitialRuns) {
    // The saved count of 3 and the word "four" in this test rest on this config value. The next
    // check makes sure an interstitial would be allowed at that match, so that none being shown is
    // the prompt's doing.
    ASSERT_EQ(arena.config.MatchesToFirstShowRateUs(), 4);
    ASSERT_GE(4, arena.config.CanShowAdAfterGames());
    Save({.matches = 3, .level = 4, .gloves = 1, .rockets = 1});
    Meta& meta = Launch();
    app->RunFrames(180);  // the interstitial has loaded: only the prompt keeps it away
    PlayMatch(meta, 2);
    ASSERT_TRUE(RunToFinal(meta));
    EXPECT_EQ(InterstitialShows(), 0);
    EXPECT_TRUE(meta.Profile().IsNeedsToShowRateUs);
    EXPECT_EQ(meta.RatingPromptsDue(), 1);
}

/// Keeps each full-screen ad on screen until the test moves it on.
class HoldingDisplay final : public Sdk::AdDisplay {
public:
    // Calls nothing on the playback, so the SDK hears of no display and no close until the test
    // calls `Displayed` or `Close` itself.
    void Present(std::shared_ptr<Sdk::AdPlayback> playback) override { ad = std::move(playback); }
    std::shared_ptr<Sdk::AdPlayback> ad;
};

TEST_F(SessionRulesTest, AnInterstitialStartedThenWatchedLeadsToOneFinalScreen) {
    Save({.matches = 5, .level = 6, .gloves = 1, .rockets = 1});
    auto display = std::make_shared<HoldingDisplay>();
    // Put in place before the launch, so it is there for the first ad the session asks for.
    Sdk::AdMediationSdk::Instance().SetDisplay(display);
    Meta& meta = Launch();
    app->RunFrames(180);  // the interstitial has loaded
    const int watched = meta.Profile().InterstitialsWatched;
    PlayMatch(meta, 2);
    ASSERT_TRUE(app->RunUntil([&] { return display->ad != nullptr; }, 60 * 10)) << "no interstitial was shown";
    EXPECT_EQ(meta.AfterMatchInterstitialsAsked(), 1);

    display->ad->Displayed();
    app->RunFrames(2);
    EXPECT_EQ(meta.GamePlace(), GamePlace::Game) << "Started is no outcome";
    // The count rises when the ad appears, not when it ends. The check at the end of the test
    // makes sure that the outcome does not add to it again.
    EXPECT_EQ(meta.Profile().InterstitialsWatched, watched + 1);
    // Raises the outcome by hand while the ad is still open, and the final screen must follow
    // within this call, with no frame run. The real close below then brings a late ending, which
    // must open no second final screen.
    Advertisement::OnInterstitial.Raise(AdsStatus::Watched);
    EXPECT_EQ(meta.GamePlace(), GamePlace::FinalScreen);
    display->ad->Close();
    app->RunFrames(30);
    EXPECT_EQ(screens.count("final"), 1);
    EXPECT_EQ(meta.Profile().InterstitialsWatched, watched + 1);
    // The SDK is a single shared instance, so the test takes its own display out again.
    Sdk::AdMediationSdk::Instance().SetDisplay(nullptr);
}

TEST_F(SessionRulesTest, LevelBlocksFollowTheLevelAndTheLastOneWrapsToTheFirst) {
    const auto& levels = arena.config.Levels();
    const int perBlock = arena.config.MaxLevelsInStage();
    const int blocks = static_cast<int>(levels.size());
    struct Row {
        int level;
        int block;
        int next;
    };
    // The rows sit on both sides of the block borders. With 10 levels a block and 3 blocks, levels
    // 1 and 10 give block 0 then 1, level 11 gives 1 then 2, level 30 gives 2 then 0, and level 31
    // is back at 0 then 1. The remainder in the third row covers a config with two blocks, where
    // block 1 is followed by block 0.
    for (const Row row : {Row{1, 0, 1}, Row{perBlock, 0, 1}, Row{perBlock + 1, 1, 2 % blocks},
                          Row{perBlock * blocks, blocks - 1, 0}, Row{perBlock * blocks + 1, 0, 1}}) {
        SCOPED_TRACE(row.level);
        // Ends the previous session before its profile is overwritten, so nothing of it is running
        // when the next row is saved.
        app.reset();
        Save({.matches = 5, .level = row.level, .gloves = 1, .rockets = 1});
        // Clears the block pointers of the previous row; otherwise a launch that showed no menu
        // could pass on old values. The log object itself stays in place for the next recorder to
        // refer to.
        screens = {};
        Meta& meta = Launch();
        EXPECT_EQ(screens.menuBlock, &levels[static_cast<std::size_t>(row.block)]);
        EXPECT_EQ(screens.menuNextBlock, &levels[static_cast<std::size_t>(row.next)]);
        EXPECT_EQ(meta.Match().Environment() != nullptr, true);
    }
}

TEST_F(SessionRulesTest, ANewDayIsADifferentDayOfTheYearWhateverTheYear) {
    // 3 March 2031 is day 31 + 28 + 3 = 62. The rows therefore store 62, 61 and 0, and just the
    // first counts as the same day. The profile keeps no year, so day 62 of another year looks the
    // same.
    const Common::DateTime march3 = Common::DateTime::FromParts(2031, 3, 3, 12, 0, 0, Common::DateTimeKind::Local);
    struct Row {
        const char* name;
        int lastStartDay;
        bool newDay;
    };
    for (const Row row : {Row{"SameDayOfTheYearYearsLater", march3.DayOfYear(), false},
                          Row{"AnotherDay", march3.DayOfYear() - 1, true}, Row{"FirstLaunchEver", 0, true}}) {
        SCOPED_TRACE(row.name);
        app.reset();
        Save({.lastStartDay = row.lastStartDay});
        Meta& meta = Launch(true, [march3] { return march3; });
        EXPECT_EQ(meta.IsFirstSessionPerDay(), row.newDay);
        // The day is written at every one of these launches, also when it is not a new one.
        EXPECT_EQ(Model::Player::Load(arena.config, *store)->lastStartDay, march3.DayOfYear());
    }
}

TEST_F(SessionRulesTest, PlayTimeGrowsInWholePeriodsAndIsStored) {
    Meta& meta = Launch();
    const int period = arena.config.UpdateInGameTimerPeriod();
    // Two periods at 60 frames a second plus half a second of slack, so the second period has
    // surely ended and the third has not. With a period of 5 that is 630 frames, or 10.5 seconds,
    // and 10 are counted.
    app->RunFrames(60 * period * 2 + 30);
    EXPECT_EQ(meta.Profile().SecondsInGame, 2 * period);
    EXPECT_EQ(Model::Player::Load(arena.config, *store)->SecondsInGame, 2 * period);
}

TEST_F(SessionRulesTest, BotsFollowTheLevelAndTheSpawnFractionEasesInOverTheFirstMatches) {
    // The first level beyond the threshold, where the larger number of bots must already apply.
    const int past = arena.config.BotsCountIncreaseAfterLevel() + 1;
    Save({.matches = 5, .level = past, .gloves = 1, .rockets = 1});
    Meta& meta = Launch();
    meta.StartGame();
    EXPECT_EQ(meta.Game().Bots().size(), static_cast<std::size_t>(arena.config.BotsCountAfterIncrease()));

    const auto& c = arena.config;
    // Pins the ends of the easing: the easier value at 0, the normal one once the easing span is
    // reached. Three times the span must give the normal value again, so the easing may not run on
    // past its end.
    EXPECT_FLOAT_EQ(Meta::GetTargetSpawnFieldPercent(c, 0), c.EasierBotsTargetSpawnFieldPercent());
    EXPECT_FLOAT_EQ(Meta::GetTargetSpawnFieldPercent(c, c.LevelsWithEasierBots()), c.TargetSpawnFieldPercent());
    EXPECT_FLOAT_EQ(Meta::GetTargetSpawnFieldPercent(c, c.LevelsWithEasierBots() * 3), c.TargetSpawnFieldPercent());
}

TEST_F(SessionRulesTest, AdsStartAndTheAttributionObjectWakesWhenTheyAreReady) {
    Meta& meta = Launch();
    (void)meta;
    // The object starts inactive, so the search has to include inactive objects.
    Engine::GameObject* attribution = app->GetScene().FindIncludingInactive("Attribution");
    ASSERT_NE(attribution, nullptr);
    EXPECT_FALSE(attribution->ActiveSelf());
    // Allows 120 frames, two game seconds, for the ads to start. The SDK must report itself
    // initialized by the time the object wakes.
    ASSERT_TRUE(app->RunUntil([&] { return attribution->ActiveSelf(); }, 120));
    EXPECT_TRUE(Sdk::AdMediationSdk::Instance().IsInitialized());
}

}  // namespace
}  // namespace Quorvane::Core
