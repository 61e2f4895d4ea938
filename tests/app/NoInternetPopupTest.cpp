// The connectivity gate's popup in the running game, against probe servers on loopback: offline,
// play opens it and holds the match; reconnect shows the check, then either the offline view
// again or, once a check succeeds, closes and starts the match, once; closed by hand it drops
// the action.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "engine/core/GameObject.h"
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
    /// Frames with a little real time each, so that loopback answers arrive within the checks'
    /// game-time limits.
    bool RunWithRealTime(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            app->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    UI::NoInternetConnectionPopup* Popup() {
        Engine::GameObject* object = app->GetScene().Find("NoInternetConnectionPopup");
        return object ? object->GetComponent<UI::NoInternetConnectionPopup>() : nullptr;
    }
    /// Probes that answer every request with an error, after a moment (so that a check is seen
    /// running): the device is offline.
    void Offline() { Core::Pinger::SetEchoServers({refused.Url(), refused.Url()}); }

    HttpTest::LoopbackServer refused{503, std::chrono::milliseconds(250)};
};

TEST_F(NoInternetPopupTest, OfflinePlayWaitsForAReconnectThatSucceedsAndStartsOnce) {
    Offline();
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunWithRealTime([&] { return Shown("MenuScreen"); }));
    Core::Meta& session = Session();
    // The launch's first check has answered no.
    ASSERT_TRUE(RunWithRealTime([&] { return refused.Requests() >= 2 && !Core::Pinger::isConnected; }));

    ASSERT_TRUE(TapButton("playButton"));
    ASSERT_TRUE(RunWithRealTime([&] { return Popup() != nullptr; }, 60));
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu) << "the match started offline";

    // Still offline: the check runs with the loading icon, then the offline view comes back.
    ASSERT_TRUE(TapButton("reconnectionButton"));
    EXPECT_TRUE(Popup()->loadingIcon->ActiveInHierarchy());
    EXPECT_FALSE(Popup()->noInternetIcon->ActiveInHierarchy());
    EXPECT_FALSE(Popup()->reconnectionButton->Interactable());
    ASSERT_TRUE(RunWithRealTime([&] { return Popup()->reconnectionButton->Interactable(); }));
    EXPECT_FALSE(Popup()->loadingIcon->ActiveInHierarchy());
    EXPECT_TRUE(Popup()->noInternetIcon->ActiveInHierarchy());
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu);

    // Back online: the next reconnect closes the popup and starts the match, once.
    HttpTest::LoopbackServer good(200);
    Core::Pinger::SetEchoServers({good.Url(), good.Url()});
    ASSERT_TRUE(TapButton("reconnectionButton"));
    ASSERT_TRUE(RunWithRealTime([&] { return session.GamePlace() != Model::GamePlace::Menu; }));
    EXPECT_TRUE(Shown("TutorialScreen")) << "a first launch starts with the tutorial";
    ASSERT_TRUE(RunWithRealTime([&] { return Popup() == nullptr; }, 120)) << "the popup stayed";
    ASSERT_TRUE(TapButton("nextStepButton"));
    ASSERT_TRUE(TapButton("closeAreaButton"));
    app->RunFrames(60);
    EXPECT_EQ(session.SessionMatchesCount(), 1);
    EXPECT_EQ(session.Profile().MatchesCount, 1);
}

TEST_F(NoInternetPopupTest, ClosingThePopupDropsTheHeldAction) {
    Offline();
    Launch(MainSceneOptions{});
    ASSERT_TRUE(RunWithRealTime([&] { return Shown("MenuScreen") && refused.Requests() >= 2; }));
    Core::Meta& session = Session();
    ASSERT_TRUE(TapButton("playButton"));
    ASSERT_TRUE(RunWithRealTime([&] { return Popup() != nullptr; }, 60));

    // A check that will succeed is on its way when the player closes the popup.
    HttpTest::LoopbackServer good(200, std::chrono::milliseconds(400));
    Core::Pinger::SetEchoServers({good.Url(), good.Url()});
    ASSERT_TRUE(TapButton("reconnectionButton"));
    ASSERT_TRUE(TapButton("closeButton"));
    ASSERT_TRUE(RunWithRealTime([&] { return Popup() == nullptr && good.Requests() >= 1; }));
    app->RunFrames(120);
    EXPECT_EQ(session.GamePlace(), Model::GamePlace::Menu) << "a closed popup started the match";
    EXPECT_TRUE(Shown("MenuScreen"));
}

}  // namespace
}  // namespace Quorvane::App::Testing
