/*
 * Sends ad-revenue events to the cloud analytics SDK once the SDK's dependencies are known to be
 * available. LogPurchase packs its arguments into parameters and hands them to LogEvent, which
 * awaits CheckConnectionAsync and sends the event if the answer is true. Two static flags carry
 * the state between calls: connecting holds callers back while a check runs, and connected lets
 * them skip the check after a success. The provider name has to be set before the check succeeds,
 * because InitializeBackend reads it at that moment.
 */
#include "game/analytics/CloudAnalyticsWrapper.h"

#include <coroutine>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"
#include "game/analytics/CloudAnalyticsKeys.h"
#include "game/configuration/DeploymentSettings.h"

namespace Quorvane::AnalyticsSystems {
namespace {

constexpr std::int64_t SessionTimeoutMilliseconds = 5 * 60 * 1000;

/// Awaits the SDK's dependency check and resumes on the main thread, through the main-thread
/// queue. If the waiting coroutine is destroyed first (the app shuts down), the answer is dropped.
class DependencyCheck {
public:
    DependencyCheck() : shared(std::make_shared<Shared>()) {}
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;
    // The callback shares ownership of the state, so it can still read this flag after the awaiter
    // is gone.
    ~DependencyCheck() { shared->abandoned = true; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        // The handle is stored before the SDK is asked, because the answer may arrive on another
        // thread at any moment.
        shared->waiting = waiting;
        Sdk::CloudAnalyticsSdk::Instance().CheckAndFixDependencies(
            [s = shared](std::optional<Sdk::DependencyStatus> status, std::exception_ptr error) {
                // On the SDK's thread: touch nothing but the queue.
                Engine::Scheduler::Main().Post([s, status, error] {
                    // Once the coroutine is destroyed its handle dangles, so the flag must be read
                    // before resume(). The status and error are stored first because resume() runs
                    // await_resume at once.
                    if (s->abandoned) return;
                    s->status = status;
                    s->error = error;
                    s->waiting.resume();
                });
            });
    }
    // A stored error is rethrown into the try block of CheckConnectionAsync. An answer with
    // neither error nor status counts as UnavailableOther, so it ends as a failed check.
    Sdk::DependencyStatus await_resume() const {
        if (shared->error) std::rethrow_exception(shared->error);
        return shared->status.value_or(Sdk::DependencyStatus::UnavailableOther);
    }

private:
    struct Shared {
        bool abandoned = false;
        std::optional<Sdk::DependencyStatus> status;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<Shared> shared;
};

}  // namespace

void CloudAnalyticsWrapper::Configure(const Configuration::DeploymentSettings& settings) {
    providerName = settings.CloudAnalyticsProvider();
}

void CloudAnalyticsWrapper::Init() { CheckConnectionAsync().Forget(); }

// The provider name is kept, so a later check can set the back-end up again without another
// Configure.
void CloudAnalyticsWrapper::Reset() {
    connecting = false;
    connected = false;
}

Engine::Task<bool> CloudAnalyticsWrapper::CheckConnectionAsync() {
    // One check at a time: whoever comes while one runs waits for its answer.
    co_await Engine::WaitUntil([] { return !connecting; });
    // After a failed check connected is still false, so a caller that waited goes on to start a
    // check of its own.
    if (connected) co_return true;

    // Raised before the check suspends, so that a caller arriving meanwhile waits instead of
    // starting a second one.
    connecting = true;
    std::optional<Sdk::DependencyStatus> status;
    try {
        status = co_await DependencyCheck();
    } catch (const std::exception& e) {
        // A check that ends in an error must still clear the guard, or every later event would
        // wait for it for ever.
        connecting = false;
        connected = false;
        Engine::Log::Error("Could not resolve all cloud analytics dependencies: {}", e.what());
        co_return false;
    }
    // The catch block returns, so status holds a value here.
    connected = *status == Sdk::DependencyStatus::Available;
    connecting = false;
    if (connected)
        InitializeBackend();
    else
        Engine::Log::Error("Could not resolve all cloud analytics dependencies: {}", Sdk::ToString(*status));
    co_return connected;
}

void CloudAnalyticsWrapper::InitializeBackend() {
    auto& sdk = Sdk::CloudAnalyticsSdk::Instance();
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetUserProperty(Sdk::CloudAnalyticsSdk::UserPropertySignUpMethod, providerName);
    sdk.SetSessionTimeoutDuration(SessionTimeoutMilliseconds);
}

// The name and parameters are taken by value: the coroutine frame must own them while the check is
// awaited.
Engine::Task<> CloudAnalyticsWrapper::LogEvent(std::string name, std::vector<Sdk::CloudAnalyticsParameter> parameters) {
    const bool ready = co_await CheckConnectionAsync();
    if (ready) Sdk::CloudAnalyticsSdk::Instance().LogEvent(name, parameters);
    co_await Engine::SwitchToMainThread();
}

// The currency sent is a constant and nothing is converted here, so revenue must already be in
// that currency.
Engine::Task<> CloudAnalyticsWrapper::LogPurchase(std::string adUnitIdentifier, std::string networkName, double revenue,
                                                  std::string countryCode) {
    using Keys = CloudAnalyticsKeys::Parameters;
    std::vector<Sdk::CloudAnalyticsParameter> parameters;
    parameters.emplace_back(std::string(Keys::AdUnitIdentifier), std::move(adUnitIdentifier));
    parameters.emplace_back(std::string(Keys::Currency), std::string(CloudAnalyticsKeys::Value::Currency));
    parameters.emplace_back(std::string(Keys::NetworkName), std::move(networkName));
    parameters.emplace_back(std::string(Keys::Value), revenue);
    parameters.emplace_back(std::string(Keys::Location), std::move(countryCode));
    co_await LogEvent(std::string(Sdk::CloudAnalyticsSdk::EventPurchase), std::move(parameters));
}

}  // namespace Quorvane::AnalyticsSystems
