#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpStalledNameLookup.h"
#include "engine/platform/HttpTestServers.h"
#include "game/configuration/ConfigTestSupport.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/core/Pinger.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::Core {
namespace {

using namespace std::chrono_literals;

/// One of the two probe addresses, as a server on loopback.
struct Probe {
    enum Kind { Ok, OkSlowly, NotFound, Silent, Refusing };

    explicit Probe(Kind k) : kind(k) {}

    Kind kind;
    std::shared_ptr<void> server;
    std::function<int()> requests = [] { return 0; };
    std::string url;

    void Start(const std::string& scheme) {
        switch (kind) {
        case Ok:
        case OkSlowly:
        case NotFound: {
            // "Slowly": nothing is answered before a second request comes, so a refusal at the
            // other address always ends first, however loaded the machine; the fresh request
            // the check then makes releases both answers.
            auto s = std::make_shared<HttpTest::LoopbackServer>(kind == NotFound ? 404 : 200);
            if (kind == OkSlowly) s->AnswerOnceRequestsCome(2);
            requests = [s] { return s->Requests(); };
            url = s->Url("http"); // loopback servers speak plain HTTP, whatever the address's role
            server = s;
            break;
        }
        case Silent: {
            auto s = std::make_shared<HttpTest::SilentServer>();
            url = s->Url(scheme);
            server = s;
            break;
        }
        case Refusing: {
            auto s = std::make_shared<HttpTest::RefusingPort>();
            url = s->Url(scheme);
            server = s;
            break;
        }
        }
    }
};

struct PingCase {
    const char* name;
    Probe::Kind first;
    Probe::Kind second;
    bool answer;
    /// Game seconds the check may take at most, and must take at least.
    double atMostSeconds;
    double atLeastSeconds;
    /// Requests each address must have had (-1: not looked at).
    int firstRequests;
    int secondRequests;
};

class PingerCheckTest : public Testing::ServicesTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingerCheckTest, AnswersFromTheFirstToFinishAndFallsOverToTheOtherAddress) {
    const PingCase& c = GetParam();
    Probe first(c.first);
    Probe second(c.second);
    first.Start("http");
    second.Start("https");
    Pinger::SetEchoServers({first.url, second.url});
    Pinger::isConnected = !c.answer;

    const double startedAt = Engine::Time::GameTime();
    Engine::Task<> check = Pinger::PingUpdate();
    ASSERT_TRUE(RunPacedUntil([&] { return check.IsCompleted(); }, 60 * 15));
    const double took = Engine::Time::GameTime() - startedAt;

    EXPECT_EQ(Pinger::isConnected, c.answer);
    EXPECT_LE(took, c.atMostSeconds);
    EXPECT_GE(took, c.atLeastSeconds);
    if (c.firstRequests >= 0) {
        EXPECT_EQ(first.requests(), c.firstRequests);
    }
    if (c.secondRequests >= 0) {
        EXPECT_EQ(second.requests(), c.secondRequests);
    }
    // Whatever still runs is dropped with the check's own requests once they end.
    RunPacedUntil([] { return Engine::HttpClient::Main().ActiveCount() == 0; }, 60 * 6);
    EXPECT_EQ(Engine::HttpClient::Main().ActiveCount(), 0u) << "every request is aborted and released";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, PingerCheckTest,
    ::testing::Values(
        // The first fast success ends the check; the silent second address is not waited for.
        PingCase{"first_answers_second_silent", Probe::Ok, Probe::Silent, true, 4.0, 0.0, 1, -1},
        PingCase{"first_silent_second_answers", Probe::Silent, Probe::Ok, true, 4.0, 0.0, -1, 1},
        // A fast failure falls over to a fresh request to the other address.
        PingCase{"first_refuses_second_answers", Probe::Refusing, Probe::OkSlowly, true, 4.0, 0.0, -1, 2},
        PingCase{"first_not_found_second_answers", Probe::NotFound, Probe::OkSlowly, true, 4.0, 0.0, 1, 2},
        PingCase{"second_refuses_first_answers", Probe::OkSlowly, Probe::Refusing, true, 4.0, 0.0, 2, -1},
        PingCase{"both_refuse", Probe::Refusing, Probe::Refusing, false, 4.0, 0.0, -1, -1},
        // Both silent: the first pair times out, then the fresh request does: two time-outs.
        PingCase{"both_silent", Probe::Silent, Probe::Silent, false, 10.1, 10.0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class PingerTest : public Testing::ServicesTest {};

TEST_F(PingerTest, TheWorkerChecksAtLaunchAndTenGameSecondsAfterEachCheckEnded) {
    HttpTest::LoopbackServer first(200);
    HttpTest::LoopbackServer second(200);
    Pinger::SetEchoServers({first.Url(), second.Url()});
    Pinger::StartWorker();
    ASSERT_TRUE(RunPacedUntil([] { return Pinger::isConnected; }));
    const double endedAt = Engine::Time::GameTime();
    // The check asked both at once; the slower one may reach its server after the check ended.
    ASSERT_TRUE(RunPacedUntil([&] { return first.Requests() == 1 && second.Requests() == 1; }, 60));
    const int firstCheck = 2;

    ASSERT_TRUE(RunPacedUntil([&] { return first.Requests() + second.Requests() > firstCheck; }, 60 * 15));
    EXPECT_GE(Engine::Time::GameTime(), endedAt + Pinger::UPDATE_TIME);
    Pinger::StartWorker(); // already running: no second loop
    EXPECT_LE(Engine::Time::GameTime(), endedAt + Pinger::UPDATE_TIME + 1.0);
}

TEST_F(PingerTest, TimeOutsCountGameTimeAndStandStillInTheBackground) {
    HttpTest::SilentServer first;
    HttpTest::SilentServer second;
    Pinger::SetEchoServers({first.Url(), second.Url("https")});
    Pinger::isConnected = true;
    Engine::Task<> check = Pinger::PingUpdate();
    App().SetPaused(true);
    RunFrames(60 * 12);
    EXPECT_FALSE(check.IsCompleted()) << "no game time has passed";
    App().SetPaused(false);
    ASSERT_TRUE(RunUntil([&] { return check.IsCompleted(); }, 60 * 11));
    EXPECT_FALSE(Pinger::isConnected);
}

TEST_F(PingerTest, AGatedActionRunsAtOnceOnlineAndWaitsBehindThePopupOffline) {
    int ran = 0;
    std::function<void()> pending;
    Pinger::SetNoInternetPopupOpener([&](std::function<void()> action) { pending = std::move(action); });

    Pinger::isConnected = false; // nothing checked yet: offline
    Pinger::InvokeOrShowNoInternetPopup([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(pending);
    pending(); // the popup's reconnect succeeded
    EXPECT_EQ(ran, 1);

    pending = nullptr;
    Pinger::isConnected = true;
    Pinger::InvokeOrShowNoInternetPopup([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(pending);

    Pinger::SetNoInternetPopupOpener(nullptr);
    Pinger::isConnected = false;
    Pinger::InvokeOrShowNoInternetPopup([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No internet connection"));
}

TEST_F(PingerTest, TheAddressesComeFromTheDeploymentSettingsAndNoneMeansNoGate) {
    auto json = nlohmann::ordered_json::parse(Testing::ReadText(Testing::AssetPath("settings.json")));
    json["connectivity"]["echoServers"] = {"http://127.0.0.1:1/", "https://127.0.0.1:2/"};
    Pinger::Configure(Configuration::DeploymentSettings::Parse(json.dump()));
    EXPECT_TRUE(Pinger::GateEnabled());
    EXPECT_EQ(Pinger::EchoServers()[0], "http://127.0.0.1:1/");
    EXPECT_EQ(Pinger::EchoServers()[1], "https://127.0.0.1:2/");

    // The shipped desktop settings have no probes: every gated action runs at once, and the
    // worker says so once however often it is started.
    Pinger::Configure(Configuration::DeploymentSettings::LoadFile(Testing::AssetPath("settings.json")));
    EXPECT_FALSE(Pinger::GateEnabled());
    int popups = 0;
    Pinger::SetNoInternetPopupOpener([&](std::function<void()>) { ++popups; });
    int ran = 0;
    Pinger::InvokeOrShowNoInternetPopup([&] { ++ran; });
    Pinger::StartWorker();
    Pinger::StartWorker();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(popups, 0);
    int said = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("No connectivity probes are set") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
}

TEST(PingerShutdownTest, QuittingWhileBothProbesHangOnANameLookupDoesNotHangTheExit) {
    Testing::ResetServices();
    StalledNameLookup::Close();
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished; ++i) std::this_thread::sleep_for(10ms);
        StalledNameLookup::Open();
    });

    int blockedAtExit = 0;
    {
        auto app = std::make_unique<Engine::Application>();
        Pinger::SetEchoServers({"http://one.stall.test/", "https://two.stall.test/"});
        Pinger::StartWorker();
        HttpTest::RunPacedUntil(*app, [] { return StalledNameLookup::Blocked() == 2; }, 3000);
        ASSERT_EQ(StalledNameLookup::Blocked(), 2);
        app->RunFrames(60); // the game goes on meanwhile
        app->Quit();
        app.reset();
        blockedAtExit = StalledNameLookup::Blocked();
    }
    finished = true;
    watchdog.join();
    EXPECT_EQ(blockedAtExit, 2) << "the exit waited for a name look-up";
    EXPECT_TRUE(StalledNameLookup::WaitUntilNoneBlocked(5s));
    EXPECT_FALSE(Pinger::isConnected);
    Testing::ResetServices();
}

}  // namespace
}  // namespace Quorvane::Core
