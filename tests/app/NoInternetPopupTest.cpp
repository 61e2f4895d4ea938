// The connectivity gate's popup in the running game, against probe servers on loopback: offline,
// play opens it and holds the match; reconnect shows the check, then either the offline view
// again or, once a check succeeds, closes and starts the match, once; closed by hand it drops
// the action.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpTestServers.h"
#include "engine/ui/Button.h"
#include "game/core/Meta.h"
#include "game/core/Player.h"
#include "game/core/Pinger.h"
#include "game/ui/NoInternetConnectionPopup.h"
#include "game/ui/common/ScreenController.h"

namespace Quorvane::App::Testing {
namespace {

class NoInternetPopupTest : public MainSceneFixture {
protected:
    /// Runs frames with game time standing still, a millisecond of real time after each, until
    /// `condition` holds or ten seconds of real time have gone by. The probes answer in real time
    /// from threads of their own: with the game clock stopped, a check's game-time limit cannot
    /// run out first however long the machine takes, so each answer decides its check.
    bool RunUntilAnswered(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Engine::Time::SetTimeScale(0.0f);
        bool held = condition();
        while (!held && std::chrono::steady_clock::now() < giveUp) {
            app->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            held = condition();
        }
        Engine::Time::SetTimeScale(1.0f);
        return held;
    }
    /// No request of any check is still on its way.
    static bool NoCheckRunning() { return Engine::HttpClient::Main().ActiveCount() == 0; }
    UI::NoInternetConnectionPopup* Popup() {
        Engine::GameObject* object = app->GetScene().Find("NoInternetConnectionPopup");
        return object ? object->GetComponent<UI::NoInternetConnectionPopup>() : nullptr;
    }
    /// Probes that answer every request with an error: the device is offline.
    void Offline() { Core::Pinger::SetEchoServers({refused.Url(), refused.Url()}); }
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        MainSceneFixture::TearDown();
    }

    HttpTest::LoopbackServer refused{503};
};

TEST_F(NoInternetPopupTest, OfflinePlayWaitsForAReconnectThatSucceedsAndStartsOnce) {
    Offline();
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 3000));
    Core::Meta& session = Session();
    // The launch's first check has answered no: both probes, then the second one again.
    ASSERT_TRUE(RunUntilAnswered([&] { return refused.Requests() >= 3 && NoCheckRunning(); }));
    EXPECT_FALSE(Core::Pinger::isConnected);

    ASSERT_TRUE(TapButton("playButton"));
    ASSERT_TRUE(RunUntil([&] { return Popup() != nullptr; }, 60));
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu) << "the match started offline";

    // Still offline: the check runs with the loading icon (its answers held back at the probe
    // for as long as this looks), then the offline view comes back.
    refused.Hold();
    ASSERT_TRUE(TapButton("reconnectionButton"));
    EXPECT_TRUE(Popup()->loadingIcon->ActiveInHierarchy());
    EXPECT_FALSE(Popup()->noInternetIcon->ActiveInHierarchy());
    EXPECT_FALSE(Popup()->reconnectionButton->Interactable());
    refused.Release();
    ASSERT_TRUE(RunUntilAnswered([&] { return NoCheckRunning() && (!Popup() || Popup()->reconnectionButton->Interactable()); }));
    ASSERT_NE(Popup(), nullptr) << "a failed check closed the popup";
    EXPECT_FALSE(Popup()->loadingIcon->ActiveInHierarchy());
    EXPECT_TRUE(Popup()->noInternetIcon->ActiveInHierarchy());
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu);

    // Back online: the next reconnect closes the popup and starts the match, once.
    HttpTest::LoopbackServer good(200);
    Core::Pinger::SetEchoServers({good.Url(), good.Url()});
    ASSERT_TRUE(TapButton("reconnectionButton"));
    ASSERT_TRUE(RunUntilAnswered([&] { return Core::Pinger::isConnected; })) << "the reconnect's check never answered";
    ASSERT_TRUE(RunUntil([&] { return session.GamePlace() != Model::GamePlace::Menu; }, 600));
    EXPECT_TRUE(Shown("TutorialScreen")) << "a first launch starts with the tutorial";
    ASSERT_TRUE(RunUntil([&] { return Popup() == nullptr; }, 120)) << "the popup stayed";
    ASSERT_TRUE(TapButton("nextStepButton"));
    ASSERT_TRUE(TapButton("closeAreaButton"));
    app->RunFrames(60);
    EXPECT_EQ(session.SessionMatchesCount(), 1);
    EXPECT_EQ(session.Profile().MatchesCount, 1);
}

TEST_F(NoInternetPopupTest, ClosingThePopupDropsTheHeldAction) {
    Offline();
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunUntil([&] { return Shown("MenuScreen"); }, 3000));
    ASSERT_TRUE(RunUntilAnswered([&] { return refused.Requests() >= 3 && NoCheckRunning(); }));
    Core::Meta& session = Session();
    ASSERT_TRUE(TapButton("playButton"));
    ASSERT_TRUE(RunUntil([&] { return Popup() != nullptr; }, 60));

    // A check that will succeed is on its way (held at the probe) when the player closes the popup.
    HttpTest::LoopbackServer good(200);
    good.Hold();
    Core::Pinger::SetEchoServers({good.Url(), good.Url()});
    ASSERT_TRUE(TapButton("reconnectionButton"));
    ASSERT_TRUE(TapButton("closeButton"));
    good.Release();
    ASSERT_TRUE(RunUntilAnswered([&] { return Core::Pinger::isConnected && NoCheckRunning(); }))
        << "the check never answered";
    ASSERT_TRUE(RunUntil([&] { return Popup() == nullptr; }, 120)) << "the popup stayed";
    app->RunFrames(120);
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu) << "a closed popup started the match";
    EXPECT_TRUE(Shown("MenuScreen"));
}

}  // namespace
}  // namespace Quorvane::App::Testing
