/*
 * Drives the analytics wrapper against the fake cloud backend and checks what the backend
 * recorded. Each test sets how the dependency check will answer, starts purchase reports as tasks,
 * and pumps frames until they complete. The wrapper is used through static calls and the backend
 * is a single instance, so both hold state that a test builds up step by step. The cases cover
 * reports that arrive during a check, failed checks, a backend that recovers, and the thread on
 * which a report ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "game/analytics/CloudAnalyticsWrapper.h"
#include "game/sdk/CloudAnalyticsSdk.h"
#include "game/services/ServicesTestSupport.h"

namespace Quorvane::AnalyticsSystems {
namespace {

using Sdk::CloudAnalyticsSdk;
using Sdk::DependencyStatus;

class CloudBridgeTest : public Testing::ServicesTest {
protected:
    // Has to run before the first report or Init of a test, because the check answers from these
    // settings. Calling it again changes the answer of later checks.
    void Configure(DependencyStatus status, bool throws = false) {
        CloudAnalyticsSdk::Instance().SetSettings({status, throws, 0.02});
        CloudAnalyticsWrapper::SetProviderName("quorvane");
    }
    Engine::Task<> Purchase(const char* unit) { return CloudAnalyticsWrapper::LogPurchase(unit, "House", 0.5, "FR"); }
    // An empty list counts as done, so callers must put their tasks in the list before they wait
    // on it.
    bool AllDone(const std::vector<Engine::Task<>>& tasks) {
        for (const auto& t : tasks)
            if (!t.IsCompleted()) return false;
        return true;
    }
    CloudAnalyticsSdk& Backend() { return CloudAnalyticsSdk::Instance(); }
};

TEST_F(CloudBridgeTest, TwoReportsDuringTheFirstCheckWaitForItAndTheBackendIsSetUpOnce) {
    Configure(DependencyStatus::Available);
    // Init returns with the check still running, so both reports below arrive in the middle of it.
    CloudAnalyticsWrapper::Init();
    std::vector<Engine::Task<>> reports = {Purchase("u1"), Purchase("u2")};
    EXPECT_TRUE(CloudAnalyticsWrapper::Connecting());
    ASSERT_TRUE(RunPacedUntil([&] { return AllDone(reports); }));

    EXPECT_EQ(Backend().CheckCount(), 1u);
    EXPECT_EQ(Backend().CollectionEnabledCalls(), 1u);
    EXPECT_TRUE(Backend().CollectionEnabled());
    // This is the name that Configure gave to the wrapper, handed on during setup.
    EXPECT_EQ(Backend().UserProperty(CloudAnalyticsSdk::UserPropertySignUpMethod), "quorvane");
    EXPECT_EQ(Backend().SessionTimeoutMilliseconds(), 5 * 60 * 1000);
    ASSERT_EQ(Backend().LoggedEvents().size(), 2u);

    // Connected now: a later report needs no check.
    Engine::Task<> later = Purchase("u3");
    RunFrames(2);
    EXPECT_TRUE(later.IsCompleted());
    EXPECT_EQ(Backend().CheckCount(), 1u);
    EXPECT_EQ(Backend().LoggedEvents().size(), 3u);
}

TEST_F(CloudBridgeTest, APurchaseCarriesItsFiveParametersInOrder) {
    Configure(DependencyStatus::Available);
    Engine::Task<> report = CloudAnalyticsWrapper::LogPurchase("00000000000000aa", "X", 0.25, "DE");
    ASSERT_TRUE(RunPacedUntil([&] { return report.IsCompleted(); }));
    ASSERT_EQ(Backend().LoggedEvents().size(), 1u);
    const auto& event = Backend().LoggedEvents()[0];
    EXPECT_EQ(event.Name, "purchase");
    // The currency is not an argument of LogPurchase; the wrapper adds it. The value 0.25 has an
    // exact binary form, so comparing for equality is sound.
    const std::vector<Sdk::CloudAnalyticsParameter> expected = {
        {"adUnitIdentifier", std::string("00000000000000aa")},
        {"currency", std::string("USD")},
        {"networkName", std::string("X")},
        {"value", 0.25},
        {"location", std::string("DE")},
    };
    EXPECT_EQ(event.Parameters, expected);
}

struct FailureCase {
    const char* name;
    DependencyStatus status;
    bool throws;
    const char* logged;
};

class CloudBridgeFailureTest : public CloudBridgeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CloudBridgeFailureTest, EveryReportChecksAgainAndIsDroppedAndNothingWaitsForEver) {
    // In the throwing case the status is Available, so only the exception can make the check fail.
    Configure(GetParam().status, GetParam().throws);
    CloudAnalyticsWrapper::Init();
    std::vector<Engine::Task<>> reports = {Purchase("u1"), Purchase("u2")};
    ASSERT_TRUE(RunPacedUntil([&] { return AllDone(reports); }));
    // If this stayed set, the third report would wait on a check that has already ended.
    EXPECT_FALSE(CloudAnalyticsWrapper::Connecting()) << "the guard is cleared";
    EXPECT_FALSE(CloudAnalyticsWrapper::Connected());

    Engine::Task<> third = Purchase("u3");
    ASSERT_TRUE(RunPacedUntil([&] { return third.IsCompleted(); }));
    // The first check (from Init) answers both waiting reports; each later report checks anew.
    EXPECT_EQ(Backend().CheckCount(), 4u);
    EXPECT_TRUE(Backend().LoggedEvents().empty());
    EXPECT_EQ(Backend().CollectionEnabledCalls(), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not resolve all cloud analytics dependencies"));
    // The text differs by case: the name of the status, or the message for a check that threw.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CloudBridgeFailureTest,
    ::testing::Values(FailureCase{"status_missing", DependencyStatus::UnavailableMissing, false, "UnavailableMissing"},
                      FailureCase{"check_throws", DependencyStatus::Available, true, "The dependency check failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudBridgeTest, ABackendThatComesUpLaterTakesTheNextReport) {
    // Init is not called here, so the report itself has to start the check.
    Configure(DependencyStatus::UnavailableUpdating);
    Engine::Task<> dropped = Purchase("u1");
    ASSERT_TRUE(RunPacedUntil([&] { return dropped.IsCompleted(); }));
    Configure(DependencyStatus::Available);
    Engine::Task<> logged = Purchase("u2");
    ASSERT_TRUE(RunPacedUntil([&] { return logged.IsCompleted(); }));
    // One event, not two: the report dropped earlier is not kept and sent after the recovery.
    ASSERT_EQ(Backend().LoggedEvents().size(), 1u);
    EXPECT_EQ(std::get<std::string>(Backend().LoggedEvents()[0].Parameters[0].Value), "u2");
}

TEST_F(CloudBridgeTest, AReportFinishesOnTheMainThreadThoughTheCheckAnswersElsewhere) {
    Configure(DependencyStatus::Available);
    bool onMain = false;
    bool finished = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named local that outlives the run.
    auto caller = [&]() -> Engine::Task<> {
        co_await Purchase("u1");
        onMain = Engine::IsMainThread();
        // Set last, because the wait below ends on it and onMain must hold its answer by then.
        finished = true;
    };
    Engine::Task<> running = caller();
    ASSERT_TRUE(RunPacedUntil([&] { return finished; }));
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace Quorvane::AnalyticsSystems
